/*
 * Tests of the watched folder's tick, which loads settled files of the enabled formats into the
 * head ends' queues, deletes them, and logs what fails. Each test builds an MsFixture whose manual
 * clock drives the folder. It drops files with chosen modification times, advances the clock and
 * calls tick, which returns true only on the ticks that load something. The helpers date files by
 * that clock, turn on every format and head ends 1 to 3, and read back the description field of
 * the messages drained for a head end.
 */
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "mediastats/watchedfolder.h"
#include "msfixture.h"
#include "samples.h"
#include "testregistry.h"

using namespace vek;
using namespace samples;

namespace {

// Writes a file of the watched folder and dates its last change.
void drop(MsFixture &f, const QString &name, const QByteArray &bytes, const QDateTime &changed)
{
    // The file is reopened only to set its modification time to the given moment of the fixture
    // clock.
    const QString path = f.write(name, bytes);
    QFile file(path);
    // A failed QVERIFY returns from this helper only, though the test is already marked failed.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(changed, QFileDevice::FileModificationTime));
}

// A file of the folder by the raw bytes of its name, last changed a minute ago.
QByteArray dropRaw(MsFixture &f, const QByteArray &name, const QByteArray &bytes)
{
    // The name is joined as raw bytes and opened with the POSIX call so that bytes outside the
    // local encoding reach the disk unchanged, which a name passed through QString could not
    // carry.
    const QByteArray path = QFile::encodeName(f.home.path(QString())) + '/' + name;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // QVERIFY returns from its enclosing function, which must return void; the lambda gives it one
    // inside this helper that returns a value.
    [&] {
        QVERIFY(fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size());
    }();
    ::close(fd);
    // UTIME_OMIT leaves the access time as it is; the second entry sets the modification time to a
    // whole second 60 s before the fixture clock.
    const timespec old[2] = {{0, UTIME_OMIT}, {f.clock.now().addSecs(-60).toSecsSinceEpoch(), 0}};
    ::utimensat(AT_FDCWD, path.constData(), old, 0);
    // Returned as bytes so a test can check the file with ::access under the same raw name.
    return path;
}

// One CSV row with the given description, its other fields keeping CsvRow's defaults.
QByteArray csvOf(const QByteArray &description)
{
    CsvRow r;
    r.description = description;
    return csvFile({r.line()});
}

// The fixture with every format watched and head ends 1 to 3 on line, their links up.
void watchAll(MsFixture &f)
{
    Settings &s = settings();
    s.AutoLoadVEK = s.AutoLoadDBF = s.AutoLoadCSV = s.AutoLoadVE2 = true;
    for (int he = 1; he <= 3; ++he) {
        // HEOnLine is indexed by head end number, from 1.
        s.HEOnLine[size_t(he)] = true;
        f.linkUp(he);
    }
}

// Empties the head end's queue and keeps the tab-separated field at index 8 of each message;
// value() gives an empty array for a message with fewer fields.
QList<QByteArray> descriptions(int he)
{
    QList<QByteArray> out;
    for (const QByteArray &m : MsFixture::drain(he))
        out += m.split('\t').value(8);
    return out;
}

} // namespace

class TestWatchedFolder : public QObject
{
    Q_OBJECT
private slots:
    void aFileLoadsOnceItHasSettledAndIsDeleted()
    {
        MsFixture f;
        watchAll(f);
        WatchedFolder folder;
        // Already there, unchanged since before the watch began: the first tick loads it.
        drop(f, "early.csv", csvOf("Early"), f.clock.now().addSecs(-30));
        // The file's time is 90 s behind the clock at this tick, so the first tick loads and
        // deletes it.
        f.clock.advanceMs(60000);
        QVERIFY(folder.tick());
        QCOMPARE(descriptions(1), QList<QByteArray>({"Early"}));
        QVERIFY(!QFile::exists(f.home.path("early.csv")));

        // Dropped since the last tick: seen once, loaded at the next tick.
        drop(f, "late.csv", csvOf("Late"), f.clock.now().addSecs(5));
        f.clock.advanceMs(10000);
        QVERIFY(!folder.tick());
        QVERIFY(descriptions(1).isEmpty());
        f.clock.advanceMs(10000);
        QVERIFY(folder.tick());
        QCOMPARE(descriptions(1), QList<QByteArray>({"Late"}));
    }

    void aFileThatGrowsWaitsUntilItStops()
    {
        MsFixture f;
        watchAll(f);
        WatchedFolder folder;
        CsvRow r;
        const QByteArray whole = csvFile({r.line(), r.line()});
        drop(f, "copy.csv", whole.left(whole.size() / 2), f.clock.now().addSecs(1));
        f.clock.advanceMs(10000);
        QVERIFY(!folder.tick());
        // The whole file, larger and with a new time, starts the wait again.
        drop(f, "copy.csv", whole, f.clock.now().addSecs(3));
        f.clock.advanceMs(10000);
        QVERIFY(!folder.tick()); // changed since the last tick
        // Unchanged now, but changed a second ago by the clock: still not settled.
        drop(f, "copy.csv", whole, f.clock.now().addSecs(9));
        f.clock.advanceMs(10000);
        QVERIFY(!folder.tick());
        // Now 11 s past its time and unchanged across a tick, it loads; its two rows give two
        // messages.
        f.clock.advanceMs(10000);
        QVERIFY(folder.tick());
        QCOMPARE(MsFixture::drain(1).size(), 2);
    }

    void oneFilePerFormatInTheirOrderAndFailuresLoggedOnce()
    {
        MsFixture f;
        watchAll(f);
        const QDateTime old = f.clock.now().addSecs(-60);
        // The extension matches whatever its case: a.CSV loads as a CSV.
        drop(f, "a.CSV", csvOf("A"), old);
        drop(f, "b.csv", csvOf("B"), old);
        drop(f, "c.ve2", csvOf("C"), old);
        const QByteArray table =
            dbfFile(dbfFields(), {{{"3", "20240305", "", "9:30", "10:00", "Table", "T", "7", "SUB1",
                                    "8", "ESPN", "1000", ""}}});
        // The copy keeps the table's size; only the two zeroed bytes differ.
        QByteArray broken = table;
        broken[10] = broken[11] = '\0'; // no record length
        drop(f, "bad.dbf", broken, old);
        drop(f, "z.vek", vekRow("05/03/2024", "12:30", "13:00", "V", "SUB1", "ESPN", "1000", 139),
             old);
        WatchedFolder folder;
        f.clock.advanceMs(60000);
        // One file per format per tick: a.CSV loads, and b.csv waits for the next tick.
        QVERIFY(folder.tick());
        // VEK first, the bad table stays, then one CSV and one VE2.
        QCOMPARE(descriptions(1), QList<QByteArray>({"V", "A", "C"}));
        QVERIFY(QFile::exists(f.home.path("bad.dbf")));
        QVERIFY(QFile::exists(f.home.path("b.csv")));
        f.clock.advanceMs(60000);
        QVERIFY(folder.tick());
        QCOMPARE(descriptions(1), QList<QByteArray>({"B"}));
        f.clock.advanceMs(10000);
        // The bad table is not retried, so this tick loads nothing and its failure stays logged
        // once.
        QVERIFY(!folder.tick());
        QCOMPARE(f.home.readLog().count("MediaStats Auto Load bad.dbf not loaded: Error 321 "
                                        "Invalid file format"),
                 1);
        // Not read again while its size and time stay the same.
        drop(f, "bad.dbf", table, old);
        f.clock.advanceMs(10000);
        QVERIFY(!folder.tick());
        QVERIFY(QFile::exists(f.home.path("bad.dbf")));
        // Changed, it is news again.
        drop(f, "bad.dbf", QByteArray(21, 'x'), f.clock.now().addSecs(-60));
        f.clock.advanceMs(10000);
        QVERIFY(!folder.tick());
        QCOMPARE(f.home.readLog().count("bad.dbf not loaded"), 2);
    }

    void aFileThatCannotBeDeletedIsImportedOnce()
    {
        MsFixture f;
        watchAll(f);
        WatchedFolder folder;
        // The remover is the folder's delete step; returning false makes every delete fail, so the
        // file stays.
        folder.setRemover([](const QByteArray &) { return false; });
        drop(f, "kept.csv", csvOf("Kept"), f.clock.now().addSecs(-60));
        // Only the first of five ticks loads; the undeletable file is never loaded again.
        for (int i = 0; i < 5; ++i) {
            f.clock.advanceMs(10000);
            QCOMPARE(folder.tick(), i == 0);
        }
        QCOMPARE(descriptions(1), QList<QByteArray>({"Kept"}));
        QCOMPARE(f.home.readLog().count("kept.csv loaded but could not be deleted"), 1);
    }

    void namesInAnyEncodingLoadAndAnUnlistableFolderIsLoggedOnce()
    {
        MsFixture f;
        watchAll(f);
        WatchedFolder folder;
        // A Latin-1 name, as a Windows share gives it: reached, loaded, deleted.
        const QByteArray latin = dropRaw(f, "caf\xe9 latin.csv", csvOf("Latin"));
        dropRaw(f,
                "b\xe9"
                "d.dbf",
                QByteArray(20, 'x'));
        // A name with CR LF inside it; failing to load, it must still give one log line.
        dropRaw(f, "a\r\n9 Dec 2026 22:00:00 New User:Admin\r\nb.dbf", QByteArray(20, 'x'));
        f.clock.advanceMs(60000);
        QVERIFY(folder.tick());
        QCOMPARE(descriptions(1), QList<QByteArray>({"Latin"}));
        // ::access on the raw path fails once the file is deleted.
        QVERIFY(::access(latin.constData(), F_OK) != 0);
        // The name's line breaks are no line breaks of the log.
        QCOMPARE(f.home.readLog().count('\n'), 2);
        // CR and LF in the name are written as <13> and <10>.
        QVERIFY(f.home.readLog().contains(
            "Auto Load a<13><10>9 Dec 2026 22:00:00 New User:Admin<13><10>b.dbf not loaded"));
        // The Latin-1 byte is logged as it stands.
        QVERIFY(f.home.readLog().contains("MediaStats Auto Load b\xe9"
                                          "d.dbf not loaded"));

        const QByteArray kept = settings().AutoLoadPath;
        // A subfolder that does not exist yet.
        settings().AutoLoadPath = kept + "/gone";
        // Three failed listings give one log line, not three.
        for (int i = 0; i < 3; ++i) {
            f.clock.advanceMs(10000);
            QVERIFY(!folder.tick());
        }
        // Once the subfolder exists, the next listing succeeds and logs once; the tick after adds
        // nothing.
        QVERIFY(QDir(f.home.path(QString())).mkdir(QStringLiteral("gone")));
        f.clock.advanceMs(10000);
        folder.tick();
        f.clock.advanceMs(10000);
        folder.tick();
        const QByteArray log = f.home.readLog();
        QCOMPARE(log.count("MediaStats Auto Load cannot list the folder "), 1);
        // The message names the folder with a trailing slash and the system's error text; log
        // lines end in CR LF.
        QVERIFY(log.contains("gone/ (No such file or directory)\r\n"));
        QCOMPARE(log.count("MediaStats Auto Load can list the folder "), 1);
        QVERIFY(log.contains("gone/ again\r\n"));
    }

    void noFolderNoFlagsAndOffLineHeadEndsLoadNothing()
    {
        MsFixture f;
        watchAll(f);
        settings().HEOnLine[3] = false;
        const QDateTime old = f.clock.now().addSecs(-60);
        CsvRow r;
        // The row carries C.O. 2000; in the end it reaches head end 2, and head end 3, off line,
        // gets nothing.
        r.co = "2000";
        drop(f, "two.csv", csvFile({r.line()}), old);
        WatchedFolder folder;
        // With CSV unticked, the settled file is not loaded.
        settings().AutoLoadCSV = false;
        f.clock.advanceMs(10000);
        QVERIFY(!folder.tick());
        settings().AutoLoadCSV = true;
        // An empty path is no folder, not the working directory.
        settings().AutoLoadPath = "  ";
        const QString cwd = QDir::currentPath();
        // The working directory is the watched folder itself, so a blank path taken as the current
        // directory would load the file.
        QVERIFY(QDir::setCurrent(f.home.path(QString())));
        f.clock.advanceMs(10000);
        const bool loaded = folder.tick();
        // Restored before the checks, since a failing QVERIFY returns at once and would leave the
        // working directory changed.
        QDir::setCurrent(cwd);
        QVERIFY(!loaded);
        QVERIFY(QFile::exists(f.home.path("two.csv")));

        // With a real path set, the same file, waiting since before, loads at this tick.
        settings().AutoLoadPath = f.home.path(QString()).toLatin1();
        f.clock.advanceMs(10000);
        QVERIFY(folder.tick());
        QCOMPARE(MsFixture::drain(2).size(), 1);
        QVERIFY(MsFixture::drain(3).isEmpty());
    }
};

VEK_TEST(TestWatchedFolder)
#include "tst_watchedfolder.moc"
