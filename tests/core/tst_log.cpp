/*
 * Tests WriteLog and logError: daily log files named from the clock's date, the fallback to
 * standard error when a line cannot be written, and the marker line that later reports such a gap.
 * A sink can also take the lines in place of the file. CapturedStderr points descriptor 2 at a
 * temporary file for its lifetime so the tests can read what went there. TestHome supplies the
 * data folder, and ManualClock fixes the time stamps.
 */
#include <QTemporaryFile>
#include <QTest>
#include <cstdio>
#include <unistd.h>

#include "core/log.h"
#include "platform/clock.h"
#include "platform/failure.h"
#include "platform/text.h"
#include "testhome.h"
#include "testregistry.h"

using namespace vek;

namespace {
// What the code writes to standard error while the object lives.
class CapturedStderr
{
public:
    // Flushes stdio first so earlier buffered output reaches the real stderr. It then keeps a
    // duplicate of descriptor 2 for restoring and points descriptor 2 at the temporary file.
    CapturedStderr()
    {
        m_file.open();
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        dup2(m_file.handle(), STDERR_FILENO);
    }
    ~CapturedStderr() { restore(); }
    // Restores stderr before reading, because the flush in restore moves any buffered output into
    // the file. After that, later calls and the destructor find nothing to restore.
    QByteArray text()
    {
        restore();
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    void restore()
    {
        // m_saved below zero marks the redirect as already undone, so a second call has no effect.
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};
} // namespace

class TestLog : public QObject
{
    Q_OBJECT
private slots:
    void linesGoToTheFileOfTheirDay()
    {
        TestHome home;
        ManualClock clock(QDateTime(QDate(2026, 12, 8), QTime(23, 59, 59)));
        ScopedClock scope(clock);
        WriteLog("Program Started");
        clock.advanceMs(1000);
        WriteLog("after midnight");
        // The clock has crossed midnight, so this line and the one before go to the file of 9
        // December, named yyyymmdd.ENG. logError appends the failure's code and text after its
        // prefix.
        logError("Error timeUPDATE_Timer)", Failure(ErrorKind::Overflow));

        // Each line starts with the system locale's short date and the time, and ends with CRLF.
        const QByteArray first = home.read(QStringLiteral("20261208.ENG"));
        const QByteArray second = home.read(QStringLiteral("20261209.ENG"));
        QVERIFY(first.endsWith(" 23:59:59 Program Started\r\n"));
        QCOMPARE(first.count('\n'), 1);
        QVERIFY(first.startsWith(
            QLocale::system().toString(QDate(2026, 12, 8), QLocale::ShortFormat).toLatin1() + ' '));
        QVERIFY(second.contains(" 00:00:00 after midnight\r\n"));
        QVERIFY(second.endsWith(" 00:00:00 Error timeUPDATE_Timer) 6 Overflow\r\n"));
    }

    void anUnwritableLogGoesToStandardErrorWithItsCause()
    {
        CapturedStderr err;
        {
            KeepDataFolder keep;
            // A data folder that does not exist makes the log file impossible to open. The line
            // then goes to stderr with the path and the system's error text, and it ends in a
            // plain newline.
            qputenv("VEK_HOME", "/nonexistent/folder");
            WriteLog("not lost");
        }
        const QByteArray text = err.text();
        QVERIFY2(text.contains("cannot write /nonexistent/folder/"), text.constData());
        QVERIFY2(text.contains("No such file or directory"), text.constData());
        QVERIFY(text.endsWith(" not lost\n"));
    }

    void aLineIsWrittenWholeOrNotAtAll()
    {
        TestHome home;
        ManualClock clock(QDateTime(QDate(2026, 12, 9), QTime(10, 0, 0)));
        ScopedClock use(clock);
        // Long enough that the limit leaves room for what goes to standard error.
        WriteLog("first " + QByteArray(600, 'x'));
        const QByteArray before = home.readLog();
        QByteArray stderrText;
        {
            // Room for part of the next line only, as on a disk that fills up.
            FileSizeLimit limit(rlim_t(before.size() + 10));
            CapturedStderr err;
            WriteLog("a line much longer than the room that is left");
            stderrText = err.text();
        }
        // The refused line leaves no partial text in the file.
        QCOMPARE(home.readLog(), before);
        // Five seconds pass, so the next line's stamp differs from the 10:00:00 the gap marker
        // reports.
        clock.advanceMs(5000);
        QVERIFY2(stderrText.contains("(File too large): "), stderrText.constData());
        QVERIFY(stderrText.endsWith(" a line much longer than the room that is left\n"));
        WriteLog("next");
        const QByteArray after = home.readLog();
        // The gap is marked before the next line.
        QCOMPARE(after.count("\r\n"), 3);
        QVERIFY2(after.contains(" Log: 1 line(s) could not be written here since " +
                                shortDate(QDate(2026, 12, 9)) + " 10:00:00 ("),
                 after.constData());
        QVERIFY(after.contains(" 10:00:00 (File too large); they went to standard error\r\n"));
        QVERIFY(after.endsWith(" next\r\n"));
        WriteLog("then");
        // The marker is written once; a further line adds no second one.
        QCOMPARE(home.readLog().count(" Log: "), 1);
    }

    void aSinkTakesTheLinesInsteadOfTheFile()
    {
        TestHome home;
        QList<QByteArray> lines;
        // While a sink is set, lines go only to it, and it receives "caught" exactly as passed,
        // with no time stamp.
        setLogSink([&](const QByteArray &t) { lines.append(t); });
        WriteLog("caught");
        // An empty function removes the sink, and writing returns to the log file.
        setLogSink({});
        WriteLog("filed");
        QCOMPARE(lines, QList<QByteArray>{"caught"});
        QVERIFY(home.readLog().contains(" filed\r\n"));
        QVERIFY(!home.readLog().contains("caught"));
    }
};

VEK_TEST(TestLog)
#include "tst_log.moc"
