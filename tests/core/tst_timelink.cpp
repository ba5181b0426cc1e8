/*
 * Tests the link that asks a time server over UDP every twentieth tick and sets the local clock
 * from the answer. init builds each case the same way: a fresh test home and console state,
 * settings aimed at loopback, a manual clock standing at 2026-12-09 12:00, and the recording
 * setter installed through scoped overrides, then a simulated server and a link bound by
 * startLink. Tests drive the link with ticks or with answers the server sends unasked, and they
 * observe only the setter's record, the server's counters and the log. Datagrams are handled
 * asynchronously, so helpers follow a doubtful datagram with a good answer of 06:06:06 and wait
 * for it. cleanup destroys the link before the server, and the scoped overrides before the objects
 * they refer to.
 */
#include <QTest>
#include <QThread>
#include <QTimeZone>
#include <QTimer>
#include <functional>

#include "core/consolestate.h"
#include "core/log.h"
#include <QUdpSocket>
#include <vector>

#include "core/settings.h"
#include "core/timelink.h"
#include "platform/clock.h"
#include "platform/clocksetter.h"
#include "platform/failure.h"
#include "testhome.h"
#include "testregistry.h"
#include "tools/timesim/timeserversim.h"

using namespace vek;

namespace {
// No time zone is given, so Qt makes this a local date-time; seconds default to zero.
QDateTime at(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// Keeps every setting asked for; refuses like a PC without the right when told to.
class RecordingClockSetter : public ClockSetter
{
public:
    // The refusal throws before recording, so a refused setting leaves sets unchanged; onSet runs
    // after the push and sees the new size.
    void setLocalTime(const QDateTime &local) override
    {
        if (refuse)
            throw Failure(ErrorKind::PermissionDenied);
        sets.push_back(local);
        if (onSet)
            onSet();
    }
    std::vector<QDateTime> sets;
    // A one-shot hook: the flood test uses it to arm a timer at the first setting, and the hook
    // clears itself.
    std::function<void()> onSet;
    bool refuse = false;
};

const QHostAddress Loopback(QStringLiteral("127.0.0.1"));
} // namespace

class TestTimeLink : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<ScopedClock> m_scopeClock;
    // Held by value so that init can assign a fresh one, which clears sets, refuse and onSet; the
    // scoped setter refers to this object.
    RecordingClockSetter m_setter;
    std::unique_ptr<ScopedClockSetter> m_scopeSetter;
    std::unique_ptr<TimeServerSim> m_server;
    std::unique_ptr<TimeLink> m_link;

    // The server on loopback and the link bound to the server's port + 1.
    void startLink()
    {
        // Port 0 lets the system pick the server's port. A server on 65535 is skipped because the
        // link would need 65536, and up to twenty pairs are tried before giving up.
        for (int attempt = 0; attempt < 20; ++attempt) {
            m_server = std::make_unique<TimeServerSim>();
            QVERIFY(m_server->listen(Loopback, 0));
            if (m_server->port() == 65535)
                continue;
            // The link reads the server's port from this text in configure and derives its own
            // port from it.
            settings().TimeServerPort = QByteArray::number(m_server->port());
            m_link = std::make_unique<TimeLink>();
            m_link->configure();
            try {
                m_link->bind();
                return;
            } catch (const Failure &) {
                // port + 1 taken by someone else: try another pair
            }
        }
        QFAIL("no free pair of ports on loopback");
    }

    // Sends the server's answer unasked and waits until the link has handled it: a good
    // answer of another time follows it, and datagrams on loopback keep their order.
    void deliverThenSentinel(const QByteArray &answer)
    {
        // The raw answer may or may not set the clock, so the wait accepts any growth that ends
        // with the good answer. In the blanks case two settings are added, taking the count from 2
        // to 4.
        const size_t before = m_setter.sets.size();
        m_server->answerRaw(answer);
        QVERIFY(m_server->sendAnswer(Loopback, m_link->localPort()));
        m_server->answerFixedTime(QTime(6, 6, 6));
        QVERIFY(m_server->sendAnswer(Loopback, m_link->localPort()));
        QTRY_VERIFY(m_setter.sets.size() > before && lastSetIsSentinel());
    }

    // A good answer alone, once an earlier datagram is known to be handled.
    void sendSentinel()
    {
        // The exact count of before + 1 holds only when nothing else still pending could set the
        // clock.
        const size_t before = m_setter.sets.size();
        m_server->answerFixedTime(QTime(6, 6, 6));
        QVERIFY(m_server->sendAnswer(Loopback, m_link->localPort()));
        QTRY_COMPARE(m_setter.sets.size(), before + 1);
    }

    bool lastSetIsSentinel() const
    {
        // The good answer is recognised by time of day alone, since its date is whatever the link
        // picked.
        return !m_setter.sets.empty() && m_setter.sets.back().time() == QTime(6, 6, 6);
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        resetConsoleState();
        Settings &s = settings();
        // Asking on ticks is on by default, so the tick tests see requests. TimeNic 1 selects
        // BroadcastNic for binding, and bindingToTheChosenCard switches to 2 and HouseNic.
        s.UseQRNTime = true;
        s.TimeServerIP = "127.0.0.1";
        s.TimeOffset = "+00:00:00";
        s.TimeNic = 1;
        s.BroadcastNic = "127.0.0.1";
        s.HouseNic = "127.0.0.1";
        // Noon is an exact 12-hour tie with midnight, which the nearest-day rule keeps on the same
        // day.
        m_clock = std::make_unique<ManualClock>(at(2026, 12, 9, 12, 0));
        m_scopeClock = std::make_unique<ScopedClock>(*m_clock);
        // Reset before the scoped setter takes it, so no record or refusal carries over from an
        // earlier test.
        m_setter = RecordingClockSetter();
        m_scopeSetter = std::make_unique<ScopedClockSetter>(m_setter);
        startLink();
    }

    void cleanup()
    {
        m_link.reset();
        m_server.reset();
        m_scopeSetter.reset();
        m_scopeClock.reset();
        m_clock.reset();
        m_home.reset();
        resetConsoleState();
    }

    // Times are "HH:MM:SS", and offsets are a sign followed by "HH:MM:SS". Sums wrap around the
    // day: 23:59:30 plus 60 s is 86430 s, and 86430 - 86400 = 30 s, giving 00:00:30. An empty
    // result means the input was rejected.
    void timeCalcOfTheServerTimeAndOffset_data()
    {
        QTest::addColumn<QByteArray>("t");
        QTest::addColumn<QByteArray>("offset");
        QTest::addColumn<QByteArray>("result");
        QTest::newRow("no offset")
            << QByteArray("12:34:56") << QByteArray("+00:00:00") << QByteArray("12:34:56");
        QTest::newRow("over midnight")
            << QByteArray("23:59:30") << QByteArray("+00:01:00") << QByteArray("00:00:30");
        QTest::newRow("back over midnight")
            << QByteArray("00:00:10") << QByteArray("-00:01:00") << QByteArray("23:59:10");
        QTest::newRow("minus to zero")
            << QByteArray("01:02:03") << QByteArray("-01:02:03") << QByteArray("00:00:00");
        QTest::newRow("plus to a day")
            << QByteArray("23:00:00") << QByteArray("+01:00:00") << QByteArray("00:00:00");
        QTest::newRow("largest offset")
            << QByteArray("00:00:00") << QByteArray("+23:59:59") << QByteArray("23:59:59");
        // Malformed texts give nothing.
        const QByteArray none;
        QTest::newRow("offset without sign")
            << QByteArray("12:00:00") << QByteArray("00:01:00") << none;
        QTest::newRow("blank sign") << QByteArray("12:00:00") << QByteArray(" 00:01:00") << none;
        QTest::newRow("other sign") << QByteArray("12:00:00") << QByteArray("*00:01:00") << none;
        QTest::newRow("7 characters") << QByteArray("1:02:03") << QByteArray("+00:00:00") << none;
        QTest::newRow("hour 24") << QByteArray("24:00:00") << QByteArray("+00:00:00") << none;
        QTest::newRow("minute 60") << QByteArray("12:60:00") << QByteArray("+00:00:00") << none;
        QTest::newRow("second 60") << QByteArray("12:00:60") << QByteArray("+00:00:00") << none;
        QTest::newRow("letters") << QByteArray("12:0a:00") << QByteArray("+00:00:00") << none;
        QTest::newRow("blank digit") << QByteArray(" 2:00:00") << QByteArray("+00:00:00") << none;
        QTest::newRow("signed field") << QByteArray("-1:00:00") << QByteArray("+00:00:00") << none;
        QTest::newRow("other separators")
            << QByteArray("12-00-00") << QByteArray("+00:00:00") << none;
        QTest::newRow("offset hour 24")
            << QByteArray("12:00:00") << QByteArray("+24:00:00") << none;
        QTest::newRow("offset minute 60")
            << QByteArray("12:00:00") << QByteArray("-00:60:00") << none;
        QTest::newRow("offset letters")
            << QByteArray("12:00:00") << QByteArray("+0x:00:00") << none;
        QTest::newRow("empty") << QByteArray() << QByteArray() << none;
    }

    void timeCalcOfTheServerTimeAndOffset()
    {
        QFETCH(QByteArray, t);
        QFETCH(QByteArray, offset);
        QFETCH(QByteArray, result);
        QCOMPARE(funTIMECALC(t, offset), result);
    }

    // The new time lands on yesterday, today or tomorrow, whichever is nearest to now. From 12:00,
    // midnight is 12 h away in both directions, and the day is kept. From 12:01, tomorrow's
    // midnight is 11 h 59 min away and wins.
    void aNewTimeOfDayLandsOnTheNearestDay()
    {
        const QDateTime evening = at(2026, 12, 9, 23, 59, 50);
        QCOMPARE(nearestDateTime(evening, QTime(0, 0, 30)), at(2026, 12, 10, 0, 0, 30));
        QCOMPARE(nearestDateTime(evening, QTime(23, 59, 10)), at(2026, 12, 9, 23, 59, 10));
        const QDateTime morning = at(2026, 12, 10, 0, 0, 5);
        QCOMPARE(nearestDateTime(morning, QTime(23, 59, 10)), at(2026, 12, 9, 23, 59, 10));
        // Year ends and a tie at exactly 12 hours, which keeps the day.
        QCOMPARE(nearestDateTime(at(2026, 12, 31, 23, 0), QTime(0, 30)), at(2027, 1, 1, 0, 30));
        QCOMPARE(nearestDateTime(at(2027, 1, 1, 0, 30), QTime(23, 0)), at(2026, 12, 31, 23, 0));
        QCOMPARE(nearestDateTime(at(2026, 12, 9, 12, 0), QTime(0, 0)), at(2026, 12, 9, 0, 0));
        QCOMPARE(nearestDateTime(at(2026, 12, 9, 11, 59), QTime(0, 0)), at(2026, 12, 9, 0, 0));
        QCOMPARE(nearestDateTime(at(2026, 12, 9, 12, 1), QTime(0, 0)), at(2026, 12, 10, 0, 0));
    }

    // The counter goes 1..19 and returns to 0 on the twentieth tick, which is when a request goes
    // out. The answer of 12:00:42 is 42 s from the clock, so it lands on today's date.
    void aRequestEveryTwentiethTickAndItsAnswerSetsTheClock()
    {
        m_server->answerFixedTime(QTime(12, 0, 42));
        for (int i = 0; i < 19; ++i)
            m_link->tick();
        QCOMPARE(m_link->timeTick(), 19);
        m_link->tick();
        QCOMPARE(m_link->timeTick(), 0);
        QTRY_COMPARE(m_server->requests(), 1);
        QTRY_COMPARE(m_setter.sets.size(), size_t(1));
        QCOMPARE(m_setter.sets[0], at(2026, 12, 9, 12, 0, 42));
        QCOMPARE(m_server->ignored(), 0);

        // Switched off: the counter stands and answers are not believed.
        settings().UseQRNTime = false;
        // Switched off, forty ticks leave the counter at 0 and send nothing. The fixed wait is
        // needed because there is no event to wait for; it gives an unasked answer time to be
        // wrongly believed.
        for (int i = 0; i < 40; ++i)
            m_link->tick();
        QCOMPARE(m_link->timeTick(), 0);
        QVERIFY(m_server->sendAnswer(Loopback, m_link->localPort()));
        QTest::qWait(100);
        QCOMPARE(m_server->requests(), 1);
        QCOMPARE(m_setter.sets.size(), size_t(1));
    }

    void theOffsetAndMidnightRule()
    {
        // Late evening: the server's 23:59:30 plus a minute is tomorrow's 00:00:30.
        m_clock->set(at(2026, 12, 9, 23, 59, 50));
        settings().TimeOffset = "+00:01:00";
        m_server->answerFixedTime(QTime(23, 59, 30));
        QVERIFY(m_server->sendAnswer(Loopback, m_link->localPort()));
        QTRY_COMPARE(m_setter.sets.size(), size_t(1));
        QCOMPARE(m_setter.sets[0], at(2026, 12, 10, 0, 0, 30));

        // Just after midnight: a correction back to yesterday evening.
        m_clock->set(at(2026, 12, 10, 0, 0, 5));
        settings().TimeOffset = "-00:01:00";
        m_server->answerFixedTime(QTime(0, 0, 10));
        QVERIFY(m_server->sendAnswer(Loopback, m_link->localPort()));
        QTRY_COMPARE(m_setter.sets.size(), size_t(2));
        QCOMPARE(m_setter.sets[1], at(2026, 12, 9, 23, 59, 10));

        // Blanks around the time are ignored.
        m_clock->set(at(2026, 12, 9, 12, 0));
        settings().TimeOffset = "+00:00:00";
        // The good answer follows, so this one answer adds two settings, taking the count to 4.
        deliverThenSentinel("r 12:00:07 ");
        QCOMPARE(m_setter.sets.size(), size_t(4));
        QCOMPARE(m_setter.sets[2], at(2026, 12, 9, 12, 0, 7));

        // An answer in the hour a spring change skips is the instant the clock face names
        // after the change: 02:30 AST is 03:30 ADT.
        const QTimeZone halifax("America/Halifax");
        // On this date Halifax goes from 02:00 AST (UTC-4) straight to 03:00 ADT (UTC-3). 02:30 at
        // UTC-4 is 06:30 UTC, which reads 03:30 at UTC-3.
        m_clock->set(QDateTime(QDate(2027, 3, 14), QTime(1, 59, 40), halifax));
        m_server->answerFixedTime(QTime(2, 30, 0));
        QVERIFY(m_server->sendAnswer(Loopback, m_link->localPort()));
        QTRY_COMPARE(m_setter.sets.size(), size_t(5));
        QCOMPARE(m_setter.sets[4].toUTC(), QDateTime(QDate(2027, 3, 14), QTime(6, 30), Qt::UTC));
        QCOMPARE(m_setter.sets[4].toTimeZone(halifax).time(), QTime(3, 30));

        // In the first pass of the hour a fall change repeats, 01:30 is the nearer 01:30 ADT,
        // not the 01:30 AST an hour on.
        const QDateTime firstPassUtc(QDate(2027, 11, 7), QTime(4, 20), Qt::UTC);
        m_clock->set(firstPassUtc.toTimeZone(halifax));
        m_server->answerFixedTime(QTime(1, 30, 0));
        QVERIFY(m_server->sendAnswer(Loopback, m_link->localPort()));
        QTRY_COMPARE(m_setter.sets.size(), size_t(6));
        QCOMPARE(m_setter.sets[5].toUTC(), firstPassUtc.addSecs(600));
    }

    void anAnswerEqualToTheClockSetsNothing()
    {
        // The answer matches the clock to the second, so only the good answer's setting is
        // recorded.
        m_clock->set(at(2026, 12, 9, 14, 15, 16));
        deliverThenSentinel("r14:15:16");
        QCOMPARE(m_setter.sets.size(), size_t(1));
        QVERIFY(lastSetIsSentinel());
    }

    void malformedAnswersSetNothing_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("offset");
        const QByteArray plain("+00:00:00");
        QTest::newRow("short time") << QByteArray("r1:02:03") << plain;
        QTest::newRow("hour 24") << QByteArray("r24:00:00") << plain;
        QTest::newRow("minute 60") << QByteArray("r12:60:00") << plain;
        QTest::newRow("second 99") << QByteArray("r12:00:99") << plain;
        QTest::newRow("letters") << QByteArray("r12:0a:00") << plain;
        QTest::newRow("too long") << QByteArray("r12:00:00:00") << plain;
        QTest::newRow("only r") << QByteArray("r") << plain;
        QTest::newRow("no r") << QByteArray("12:00:00") << plain;
        QTest::newRow("capital R") << QByteArray("R12:00:00") << plain;
        QTest::newRow("empty") << QByteArray() << plain;
        // The length is given explicitly so the embedded zero byte stays in the datagram.
        QTest::newRow("binary") << QByteArray("r\x00\x01\xff\xfe:00:00", 10) << plain;
        QTest::newRow("tab around") << QByteArray("r\t12:00:00") << plain;
        QTest::newRow("offset without sign") << QByteArray("r12:00:00") << QByteArray("00:01:00");
        QTest::newRow("offset blank sign") << QByteArray("r12:00:00") << QByteArray(" 00:01:00");
        QTest::newRow("offset minute 75") << QByteArray("r12:00:00") << QByteArray("+00:75:00");
    }

    void malformedAnswersSetNothing()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, offset);
        // The clock at 11:00 differs from every 12:00 answer, so a wrongly accepted answer would
        // show up as a setting.
        m_clock->set(at(2026, 12, 9, 11, 0));
        settings().TimeOffset = offset;
        m_server->answerRaw(answer);
        QVERIFY(m_server->sendAnswer(Loopback, m_link->localPort()));
        // wait for the malformed one to be handled before the sentinel
        QTRY_VERIFY(m_home->readLog().contains("winTime_DataArrival) ignored"));
        settings().TimeOffset = "+00:00:00";
        sendSentinel();
        QCOMPARE(m_setter.sets.size(), size_t(1));
        QVERIFY(lastSetIsSentinel());
    }

    void onlyTheTimeServerIsBelieved()
    {
        TimeServerSim stranger;
        QVERIFY2(stranger.listen(QHostAddress(QStringLiteral("127.0.0.2")), 0),
                 qPrintable(stranger.errorString()));
        stranger.answerFixedTime(QTime(3, 0, 0));
        QVERIFY(stranger.sendAnswer(Loopback, m_link->localPort()));
        QTRY_VERIFY(m_home->readLog().contains("ignored a datagram from 127.0.0.2"));
        sendSentinel();
        QCOMPARE(m_setter.sets.size(), size_t(1));
        QVERIFY(lastSetIsSentinel());

        // A time server address that is no address believes nobody. (A minute later, so
        // the line of this kind is not held back.)
        m_clock->advanceMs(61 * 1000);
        // Not an IP address, so no sender matches it, not even the real server on 127.0.0.1.
        settings().TimeServerIP = "timeserver";
        m_server->answerFixedTime(QTime(4, 0, 0));
        QVERIFY(m_server->sendAnswer(Loopback, m_link->localPort()));
        QTRY_VERIFY(m_home->readLog().contains("ignored a datagram from 127.0.0.1"));
        QCOMPARE(m_setter.sets.size(), size_t(1));
    }

    void aFloodOfStrayDatagramsLogsOneLineOfEachKindAMinute()
    {
        TimeServerSim stranger;
        QVERIFY(stranger.listen(QHostAddress(QStringLiteral("127.0.0.2")), 0));
        stranger.answerFixedTime(QTime(3, 0, 0));
        m_server->answerRaw("no answer");
        // Two kinds of stray datagram, 100 of each: answers from a stranger, and texts from the
        // server that are no time answer.
        for (int i = 0; i < 100; ++i) {
            QVERIFY(stranger.sendAnswer(Loopback, m_link->localPort()));
            QVERIFY(m_server->sendAnswer(Loopback, m_link->localPort()));
        }
        sendSentinel();
        QCOMPARE(m_home->readLog().count("ignored a datagram from 127.0.0.2"), 1);
        QCOMPARE(m_home->readLog().count("no time answer"), 1);

        // After the minute the next line says how many were left out.
        m_clock->advanceMs(60 * 1000);
        m_server->answerRaw("no answer");
        QVERIFY(m_server->sendAnswer(Loopback, m_link->localPort()));
        sendSentinel();
        QCOMPARE(m_home->readLog().count("no time answer"), 2);
        QVERIFY(
            m_home->readLog().contains("no time answer: no answer (99 more like it not logged)"));

        // A clock set back does not silence a kind until it catches up.
        m_clock->advanceMs(-3600 * 1000);
        m_server->answerRaw("no answer");
        QVERIFY(m_server->sendAnswer(Loopback, m_link->localPort()));
        sendSentinel();
        QCOMPARE(m_home->readLog().count("no time answer"), 3);
    }

    void aFloodIsReadInBatchesThatLetTheEventLoopRun()
    {
        constexpr int Flood = 200;
        for (int i = 0; i < Flood; ++i) {
            // Answers run from 01:00:00 upward, one second apart, so their order can be checked at
            // the end.
            m_server->answerFixedTime(QTime(1, 0, 0).addSecs(i));
            QVERIFY(m_server->sendAnswer(Loopback, m_link->localPort()));
        }
        // Loopback delivery is quick but not instant: let every datagram reach the socket
        // before the loop runs. A timer armed while the first datagram is handled runs in
        // the first turn that the reading gives back.
        QThread::msleep(100);
        size_t readWhenTimerRan = 0;
        m_setter.onSet = [&] {
            m_setter.onSet = nullptr;
            // The timer stores the count + 1, so 0 means it never ran. If all 200 were read
            // without returning to the loop, it would record 200, and the check below that it is
            // under 200 would fail.
            QTimer::singleShot(0, this, [&] { readWhenTimerRan = m_setter.sets.size() + 1; });
        };
        QTRY_COMPARE(m_setter.sets.size(), size_t(Flood));
        QVERIFY(readWhenTimerRan > 0);
        QVERIFY2(readWhenTimerRan - 1 < size_t(Flood),
                 QByteArray::number(qulonglong(readWhenTimerRan - 1)).constData());
        // 01:00:00 + 199 s = 01:03:19, which shows the last datagram was handled last.
        QCOMPARE(m_setter.sets.back().time(), QTime(1, 0, 0).addSecs(Flood - 1));
    }

    void aRefusedSettingIsLogged()
    {
        // The refusal surfaces as Failure number 70, which the link logs with the text "Permission
        // denied".
        m_setter.refuse = true;
        m_server->answerFixedTime(QTime(12, 30, 0));
        QVERIFY(m_server->sendAnswer(Loopback, m_link->localPort()));
        QTRY_VERIFY(
            m_home->readLog().contains(" Error winTime_DataArrival) 70 Permission denied\r\n"));
        QVERIFY(m_setter.sets.empty());
        // A flood of answers writes one line a minute, not one each.
        for (int i = 0; i < 50; ++i)
            m_link->winTime_DataArrival("r12:31:00", Loopback);
        QCOMPARE(m_home->readLog().count("Error winTime_DataArrival) 70"), 1);
        // The link goes on working afterwards.
        m_setter.refuse = false;
        // The server still answers 12:30:00, which now differs from the unchanged clock and is
        // set.
        QVERIFY(m_server->sendAnswer(Loopback, m_link->localPort()));
        QTRY_COMPARE(m_setter.sets.size(), size_t(1));
    }

    void bindingToTheChosenCard()
    {
        QVERIFY(m_link->isBound());
        QCOMPARE(int(m_link->localPort()), int(m_server->port()) + 1);
        QCOMPARE(m_link->remoteHost(), QByteArray("127.0.0.1"));
        QCOMPARE(m_link->remotePort(), qint32(m_server->port()));

        // An address the PC does not have, or no address at all: 10049.
        for (const QByteArray &nic : {QByteArray("192.0.2.77"), QByteArray("house card")}) {
            settings().BroadcastNic = nic;
            TimeLink link;
            link.configure();
            try {
                link.bind();
                QFAIL("bound to an address the PC does not have");
            } catch (const Failure &f) {
                QCOMPARE(f.number(), 10049);
            }
        }
        // With the house card chosen, the broadcast card's address does not matter.
        settings().TimeNic = 2;
        settings().HouseNic = "127.0.0.1";
        const quint16 port = m_link->localPort();
        // The old link is destroyed first so its port is free for the new one to take.
        m_link.reset();
        TimeLink house;
        house.configure();
        house.bind();
        QVERIFY(house.isBound());
        QCOMPARE(house.localPort(), port);
    }

    void portsOutOfRangeFailAtStartUp()
    {
        TimeLink link;
        // configure accepts 65535, but the link's port of 65536 fails in bind with number 5.
        settings().TimeServerPort = "65535";
        link.configure();
        try {
            link.bind();
            QFAIL("bound to port 65536");
        } catch (const Failure &f) {
            QCOMPARE(f.number(), 5);
        }
        // Too large for a port number, it fails earlier, in configure, with number 6.
        settings().TimeServerPort = "99999999999";
        try {
            link.configure();
            QFAIL("took an overflowing port");
        } catch (const Failure &f) {
            QCOMPARE(f.number(), 6);
        }
    }

    void anUnboundLinkStillAsks()
    {
        // Started with "M": no bind, the request goes out from a port of the system's
        // choice.
        TimeLink link;
        link.configure();
        QVERIFY(!link.isBound());
        for (int i = 0; i < 20; ++i)
            link.tick();
        QTRY_COMPARE(m_server->requests(), 1);
    }

    void theDryRunWritesToTheDailyLog()
    {
        // The old value is kept and restored at the end so later tests are unaffected.
        const QByteArray old = qgetenv("VEK_CLOCK_DRY_RUN");
        qputenv("VEK_CLOCK_DRY_RUN", "1");
        // Without the scoped override, ClockSetter::current() is chosen from the environment; the
        // check below runs before any answer is sent.
        m_scopeSetter.reset();
        // Never let this test reach the real clock.
        QVERIFY(dynamic_cast<DryRunClockSetter *>(&ClockSetter::current()));
        m_server->answerFixedTime(QTime(12, 30, 0));
        QVERIFY(m_server->sendAnswer(Loopback, m_link->localPort()));
        QTRY_VERIFY(m_home->readLog().contains(
            " Clock not set (dry run): would set 2026-12-09 12:30:00\r\n"));
        // Fifty more answers within the same minute leave a single dry-run line.
        for (int i = 0; i < 50; ++i)
            m_link->winTime_DataArrival("r12:31:00", Loopback);
        QCOMPARE(m_home->readLog().count("Clock not set (dry run)"), 1);
        qputenv("VEK_CLOCK_DRY_RUN", old);
    }

    void aRequestWithoutAServerAddressIsLogged()
    {
        // No address can be made of this, so the twentieth tick logs error 5 from the timer, yet
        // the counter still returns to 0.
        settings().TimeServerIP = "nowhere";
        TimeLink link;
        link.configure();
        for (int i = 0; i < 20; ++i)
            link.tick();
        QVERIFY(m_home->readLog().contains(" Error timeTime_Timer) 5 "));
        QCOMPARE(link.timeTick(), 0);
    }
};

VEK_TEST(TestTimeLink)
#include "tst_timelink.moc"
