/*
 * Tests how the console handles what a head end's server sends. Each test builds a LinkFixture and
 * feeds bytes into a head end's fake socket, through arrive or requestsAfter. It then checks the
 * stored state (events, channels, dashboard counts, status texts, alarms), the requests sent back,
 * and the log. The anonymous-namespace helpers build the payloads: padded keys, EventToString
 * records behind one code byte, four-byte big-endian groups, and poll replies. Time mostly moves
 * by advancing the fixture's clock and calling the link's timer slots directly; only the refresh
 * test waits in real time.
 */
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include "core/eventstore.h"
#include "core/eventtext.h"
#include "core/linkactivity.h"
#include "hslinkfixture.h"
#include "testregistry.h"

using namespace vek;

namespace {

// Pads "KEY" plus the number with 'x' to 32 bytes, e.g. n = 7 gives "KEY7" followed by 28 'x'.
// Distinct numbers give distinct keys, which the event tests rely on to pick slots by key.
QByteArray key32(int n)
{
    return ("KEY" + QByteArray::number(n)).leftJustified(32, 'x');
}

// Every field except key and description is fixed, so two records built here differ only where a
// test wants them to.
EventRec makeEvent(const QByteArray &key, const QByteArray &description)
{
    EventRec r;
    r.InUse = true;
    r.EventKey = key;
    r.HeadEnd = 1;
    r.DestCh = 3;
    r.Status = StatusActive;
    r.EventDate = QDate(2026, 12, 9);
    r.StartTime = "11:00:00";
    r.EndTime = "11:30:00";
    r.Duration = "00:30:00";
    r.Description = description;
    r.StartKey = 2026120939600;
    r.EndKey = 2026120941400;
    return r;
}

// The code byte put in front decides what the receive path does with the record: the tests use
// this one to store or replace by key.
QByteArray change(const EventRec &r)
{
    return "\xb5" + EventToString(r);
}
// Same record layout as change, but the tests use this code byte to delete the slot holding the
// key.
QByteArray removal(const EventRec &r)
{
    return "\xb6" + EventToString(r);
}

// Most significant byte first, e.g. 70000 = 0x00011170 gives the bytes 00 01 11 70, and 0x80000000
// gives 80 00 00 00.
QByteArray dashGroup(quint32 v)
{
    QByteArray g(4, '\0');
    g[0] = static_cast<char>(v >> 24);
    g[1] = static_cast<char>(v >> 16);
    g[2] = static_cast<char>(v >> 8);
    g[3] = static_cast<char>(v);
    return g;
}

// Each int becomes one character after the leading "n", so {1, 0} gives "n\x01\x00"; the reply's
// length is the list's length plus one.
QByteArray pollReply(std::initializer_list<int> bytes)
{
    QByteArray b = "n";
    for (int v : bytes)
        b += chr(v);
    return b;
}

} // namespace

class TestReceivePath : public QObject
{
    Q_OBJECT
private slots:
    // The stored instant is the clock's value at arrival and is not moved later: 7000 ms on, it is
    // exactly 7 s behind now, and head ends 2 and 0 still have none.
    void anArrivalIsNotedAtTheConsoleClocksInstant()
    {
        LinkFixture f;
        QVERIFY(!lastArrival(1).isValid());
        f.sock(1).arrive("1099");
        const QDateTime at = f.clock.now();
        f.clock.advanceMs(7000);
        QCOMPARE(lastArrival(1), at);
        QCOMPARE(lastArrival(1).secsTo(f.clock.now()), 7);
        QVERIFY(!lastArrival(2).isValid());
        QVERIFY(!lastArrival(0).isValid());
    }

    void acknowledgementTestAndMalformedArrivals()
    {
        LinkFixture f;
        // A fresh message leaves four re-sends to go and the re-send timer running until it is
        // acknowledged.
        SendHS(1, "Q", 0);
        QCOMPARE(ResendLeft(1), qint16(4));
        // A header that is not the one just sent is no acknowledgement, so the count and timer
        // stay.
        f.sock(1).arrive("1099");
        QCOMPARE(ResendLeft(1), qint16(4));
        QVERIFY(f.link->resendTimed(1));
        // The first four bytes of the last message sent act as its acknowledgement, ending the
        // re-sends.
        f.sock(1).arrive(LastSent(1).left(4));
        QCOMPARE(ResendLeft(1), qint16(0));
        QVERIFY(!f.link->resendTimed(1));
        QVERIFY(!f.home.readLog().contains("Error"));

        // An empty arrival is the one case here logged as Error 5.
        f.sock(1).arrive("");
        QVERIFY(f.home.readLog().contains(
            "Error(wsHS_DataArrival) Index = 1 Error 5 Invalid procedure call or argument"));
        // Level 9, unit 17: out of range, logged, nothing stored.
        f.arrive(1, "s" + chr(9) + "abc");
        f.arrive(1, "\x8d" + chr(9) + "abc");
        f.arrive(1, "v" + chr(17) + "abc");
        f.arrive(1, "\x97" + chr(17) + "abc");
        // One line a minute for each error a server repeats.
        QCOMPARE(f.home.readLog().count("Error 9 Subscript out of range"), 1);
        // Codes outside the answers are ignored.
        f.arrive(1, "A");
        f.arrive(1, "\xff");
        // Two lines in all: the Error 5 line and the single subscript line, so "A" and 0xff add
        // nothing.
        QCOMPARE(f.home.readLog().count("Error(wsHS_DataArrival)"), 2);
    }

    void pollRepliesAskInRuleOrder()
    {
        LinkFixture f;
        settings().HEListNo[1] = 10; // bit 1 of b(6)
        f.settle(1);
        using L = QList<QByteArray>;
        // With no bit set, nothing is requested.
        QCOMPARE(f.requestsAfter(1, pollReply({0, 0, 0, 0, 0, 0})), L{});
        QCOMPARE(f.requestsAfter(1, pollReply({1, 0, 0, 0, 0, 0, 1, 1})), L{chr(19) + chr(0)});
        QCOMPARE(f.requestsAfter(1, pollReply({2, 0x05, 0, 0, 0, 0})), L{")" + chr(3)});
        QCOMPARE(f.requestsAfter(1, pollReply({2, 0, 0x80, 0, 0, 0})), L{"3" + chr(8)});
        QCOMPARE(f.requestsAfter(1, pollReply({0, 0, 0, 1, 0, 0})), L{chr(21) + chr(1)});
        // One reply can ask for several things; the list is their order of sending.
        QCOMPARE(f.requestsAfter(1, pollReply({0, 0, 0, 2, 0, 2, 1, 1})), (L{chr(14), "G", "R"}));
        QCOMPARE(f.requestsAfter(1, pollReply({0, 0, 0, 0, 0, 2, 1, 1, 0, 0, 0x02})),
                 (L{chr(14), "G", "3" + chr(10)}));
        // Only bit 0 of b(6) is set, not this head end's bit 1, so nothing is asked.
        QCOMPARE(f.requestsAfter(1, pollReply({0, 0, 0, 0, 0, 1})), L{});

        settings().HEListNo[1] = 25; // bit 0 of b(10), present only from 11 characters
        // The tenth byte after "n" carries the bit, so a reply of that length asks "R".
        QCOMPARE(f.requestsAfter(1, pollReply({0, 0, 0, 0, 0, 0, 0, 0, 0, 1})), L{"R"});
        // Nine bytes leave b(10) absent, which asks nothing rather than failing.
        QCOMPARE(f.requestsAfter(1, pollReply({0, 0, 0, 0, 0, 0, 0, 0, 0})), L{});

        settings().HEListNo[1] = 0;
        // List number 0 matches no bit even with every bit set.
        QCOMPARE(f.requestsAfter(1, pollReply({0, 0, 0, 0, 0xff, 0xff, 0, 0, 0xff, 0xff})), L{});
        settings().HEListNo[1] = 40;
        // List 40 logs Error 9, yet the request for chr(14) still goes.
        QCOMPARE(f.requestsAfter(1, pollReply({0, 0, 0, 0, 0xff, 0xff, 1})), L{chr(14)});
        QVERIFY(f.home.readLog().contains("Error(wsHS_DataArrival) Index = 1 Error 9"));
    }

    void channelDownloadRunsThroughTimeZoneAndMinutes()
    {
        LinkFixture f;
        settings().HEChannels[1] = 2;
        f.settle(1);
        using L = QList<QByteArray>;
        // Fields are split on character 206, not on a printable separator.
        const QByteArray sep = chr(206);
        auto record = [&](const QByteArray &name) {
            return name + sep + "7" + sep + "1" + sep + "4" + sep + "SRC" + sep + "0" + sep + "2" +
                   sep + "DST" + sep + "0" + sep + "9" + sep + "False" + sep + "True";
        };
        // Each record asks for the record after it, numbered one higher, until the last one leads
        // on to "=".
        QCOMPARE(f.requestsAfter(1, "w" + chr(0) + record("ZERO")), L{chr(19) + chr(1)});
        QCOMPARE(f.requestsAfter(1, "w" + chr(1) + record("ONE")), L{chr(19) + chr(2)});
        QCOMPARE(f.requestsAfter(1, "w" + chr(2) + record("TWO")), L{chr(19) + chr(3)});
        QCOMPARE(f.requestsAfter(1, "w" + chr(3) + record("THREE")), L{"="});
        QCOMPARE(Channel(1, 2).ChanName, QByteArray("TWO"));
        // Record 3 lies past HEChannels = 2, so channel 3 keeps no name, though LastBlock still
        // notes 3 and the chain moves on.
        QVERIFY(Channel(1, 3).ChanName.isEmpty());
        QCOMPARE(LastBlock(1), qint16(3));
        // After the channel records the chain asks for the time zone, then, after ">", for the
        // minutes; the minutes answer ends it.
        QCOMPARE(f.requestsAfter(1, "\xa1" + chr(4)), L{">"});
        QCOMPARE(HETimeZone(1), qint16(4));
        QCOMPARE(f.requestsAfter(1, "\xa2" + chr(45)), L{});
        QCOMPARE(LessThanMinutes(), qint16(45));

        // A zone index past the twelve clocks keeps the old zone; the chain goes on.
        QCOMPARE(f.requestsAfter(1, "\xa1" + chr(12)), L{">"});
        QCOMPARE(HETimeZone(1), qint16(4));
        QVERIFY(f.home.readLog().contains("Time zone 12 of head end 1 is not a zone clock"));

        // The last record a character can number still leads on.
        settings().HEChannels[1] = 256;
        // Record 254 asks for 255. Record 255, the last a byte can number, asks "=" instead of
        // wrapping to 0.
        QCOMPARE(f.requestsAfter(1, "w" + chr(254) + record("A")), L{chr(19) + chr(255)});
        QCOMPARE(f.requestsAfter(1, "w" + chr(255) + record("B")), L{"="});
        QCOMPARE(Channel(1, 255).ChanName, QByteArray("B"));

        // A refused record stores nothing and asks for no next record.
        QCOMPARE(f.requestsAfter(1, "w" + chr(1) + "NEW" + sep + "8" + sep + "1" + sep + "4" + sep +
                                        "S" + sep + "0" + sep + "2" + sep + "D" + sep + "0" + sep +
                                        "9" + sep + "maybe" + sep + "1"),
                 L{});
        // The field "maybe", where the others carry "False", makes the record fail with Error 13;
        // channel 1 keeps "ONE".
        QCOMPARE(Channel(1, 1).ChanName, QByteArray("ONE"));
        QVERIFY(f.home.readLog().contains("Error(wsHS_DataArrival) Index = 1 Error 13"));
    }

    void fiftyEventsStoredReplacedAndDeletedByKey()
    {
        LinkFixture f;
        f.settle(1);
        // Each stored event asks for the next change with "\n".
        for (int i = 0; i < 50; ++i) {
            const QList<QByteArray> asked =
                f.requestsAfter(1, change(makeEvent(key32(i), "Show " + QByteArray::number(i))));
            QCOMPARE(asked.size(), 1);
            QCOMPARE(asked.first(), QByteArray("\n"));
        }
        for (int i = 0; i < 50; ++i)
            QCOMPARE(Events().at(1, i).EventKey, key32(i));
        QCOMPARE(Events().at(1, 7).HeadEnd, quint8(1));

        // A known key is replaced in its slot; no new slot is taken, so slot 50 stays free.
        f.arrive(1, change(makeEvent(key32(10), "Replaced")));
        QCOMPARE(Events().at(1, 10).Description, QByteArray("Replaced"));
        QVERIFY(!Events().at(1, 50).InUse);

        for (int i : {20, 5, 33})
            f.arrive(1, removal(makeEvent(key32(i), "")));
        QVERIFY(!Events().at(1, 5).InUse);
        QVERIFY(!Events().at(1, 20).InUse);
        // A new key takes the lowest free slot: 5 first, then 20, which leaves 33 as the first
        // free one.
        f.arrive(1, change(makeEvent(key32(99), "New")));
        QCOMPARE(Events().at(1, 5).EventKey, key32(99));
        f.arrive(1, change(makeEvent(key32(98), "New")));
        QCOMPARE(Events().at(1, 20).EventKey, key32(98));
        QCOMPARE(findEventSlot(1, key32(33)), -1);
        QCOMPARE(firstFreeEventSlot(1), 33);

        // Deleting a key nobody holds only asks for the next change.
        f.link->timeUPDATE().stop();
        f.link->timeDashBoard().stop();
        // Timers stopped and flags cleared first, so the checks below show that the unknown key
        // started no refresh.
        UpdatePending(1) = false;
        DashPending(1) = false;
        QCOMPARE(f.requestsAfter(1, removal(makeEvent(key32(77), ""))), QList<QByteArray>{"\n"});
        QVERIFY(!UpdatePending(1));
        QVERIFY(!DashPending(1));
        QVERIFY(!f.link->timeUPDATE().isActive());
        QVERIFY(!f.link->timeDashBoard().isActive());
    }

    void aSplitEventWaitsForItsRest()
    {
        LinkFixture f;
        f.settle(1);
        const QByteArray whole = f.answer(1, change(makeEvent(key32(1), "Split")));
        // 150 bytes stop inside the record, so it is kept as a part and nothing is stored yet.
        f.sock(1).arrive(whole.left(150));
        QVERIFY(hasPartialEvent(1));
        QVERIFY(!Events().at(1, 0).InUse);
        f.sock(1).arrive(whole.mid(150));
        QVERIFY(!hasPartialEvent(1));
        QCOMPARE(Events().at(1, 0).Description, QByteArray("Split"));

        // A rest that never comes: after the wait the part is an error, nothing stored.
        f.pump(1);
        const QByteArray other = f.answer(1, change(makeEvent(key32(2), "Cut")));
        f.sock(1).arrive(other.left(100));
        // Calling the wait timer's slot by hand stands for the wait running out.
        f.link->timeEventWait_Timer(1);
        QVERIFY(!hasPartialEvent(1));
        QVERIFY(!Events().at(1, 1).InUse);
        QVERIFY(f.home.readLog().contains("Error(wsHS_DataArrival) Index = 1 Error 9"));

        // A new answer after a part: the part is handled as it is, the answer normally.
        f.pump(1);
        f.sock(1).arrive(f.answer(1, change(makeEvent(key32(3), "Cut"))).left(100));
        f.sock(1).arrive(f.answer(1, change(makeEvent(key32(4), "Next"))));
        // The cut events 2 and 3 stored nothing, so key 4 takes slot 1, the first free one after
        // key 1.
        QCOMPARE(Events().at(1, 1).EventKey, key32(4));
    }

    void refreshesAtOnceThenEveryTwoSecondsAndAsksForTheDashboard()
    {
        LinkFixture f({1, 2});
        f.settle(1);
        f.arrive(1, change(makeEvent(key32(1), "a")));
        // The first change of a quiet spell marks all eight views at once and starts both the
        // update and the dashboard timers.
        for (int view = 1; view <= 8; ++view)
            QVERIFY(GridDirty(view, 1));
        QVERIFY(!UpdatePending(1));
        QVERIFY(f.link->timeUPDATE().isActive());
        QVERIFY(f.link->timeDashBoard().isActive());
        QVERIFY(DashPending(1));

        GridDirty(3, 1) = false;
        f.clock.advanceMs(500);
        // This change, 500 ms after the first, falls inside the refresh wait: it only sets
        // UpdatePending, and the views stay as they are until the timer slot runs.
        f.arrive(1, change(makeEvent(key32(2), "b")));
        QVERIFY(!GridDirty(3, 1));
        QVERIFY(UpdatePending(1));
        f.link->timeUPDATE_Timer();
        QVERIFY(GridDirty(3, 1));
        QVERIFY(!UpdatePending(1));
        QVERIFY(!f.link->timeUPDATE().isActive());

        f.pump(1);
        f.sock(1).sent.clear();
        // Only head end 1 had a change pending, so only it is asked for the dashboard counts, with
        // body chr(30).
        f.link->timeDashBoard_Timer();
        QVERIFY(!DashPending(1));
        QVERIFY(!f.link->timeDashBoard().isActive());
        QCOMPARE(f.sock(1).sent.size(), 1);
        QCOMPARE(f.sock(1).sent.first().mid(4), chr(30));
        QVERIFY(f.sock(2).sent.isEmpty() || !f.sock(2).sent.last().endsWith(chr(30)));

        // A new day asks each connected head end for its counts of today again.
        f.sock(2).connected = false;
        refreshForNewDay();
        QVERIFY(DashPending(1));
        QVERIFY(!DashPending(2));
        QVERIFY(f.link->timeDashBoard().isActive());
        DashPending(1) = false;

        // The refresh comes a second after the burst's last change, not its first.
        // The event loop does not run between the two changes, so the first one's second
        // cannot end before the second change comes; a busy machine can only make the
        // refresh later.
        f.arrive(1, change(makeEvent(key32(3), "c")));
        QVERIFY(UpdatePending(1));
        QThread::msleep(600);
        f.arrive(1, change(makeEvent(key32(4), "d")));
        QElapsedTimer sinceLast;
        sinceLast.start();
        // Timed from the second change: with the wait counted from the first, it would end about
        // 400 ms after the second (1000 − 600), well under the 900 ms bound.
        QTRY_VERIFY_WITH_TIMEOUT(!UpdatePending(1), 20000);
        QVERIFY2(sinceLast.elapsed() >= 900, QByteArray::number(sinceLast.elapsed()));
    }

    void dashboardCountsInWireOrder()
    {
        LinkFixture f;
        f.settle(1);
        QByteArray p;
        // Ten groups in wire order: Spare, Completed2, Completed, Total, Interrupted, LessThan,
        // OnAir, OnHold, Problem, Upcoming.
        for (quint32 v : {70000u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u})
            p += dashGroup(v);
        // This code stores the all-time counts and asks chr(31) for today's; today's code below
        // ends the chain.
        QCOMPARE(f.requestsAfter(1, "\x82" + p), QList<QByteArray>{chr(31)});
        const DashBoardRec &all = DashBoardAll(1);
        QCOMPARE(all.Spare, 0); // beyond 32767
        QCOMPARE(all.Completed2, 2);
        QCOMPARE(all.Completed, 3);
        QCOMPARE(all.Total, 4);
        QCOMPARE(all.Interrupted, 5);
        QCOMPARE(all.LessThan, 6);
        QCOMPARE(all.OnAir, 7);
        QCOMPARE(all.OnHold, 8);
        QCOMPARE(all.Problem, 9);
        QCOMPARE(all.Upcoming, 10);

        // Offset 12 is the fourth group, Total; 0x80000000 is out of range and stored as 0, like
        // 70000 above.
        p.replace(12, 4, dashGroup(0x80000000u));
        QCOMPARE(f.requestsAfter(1, "\x83" + p), QList<QByteArray>{});
        QCOMPARE(DashBoardToday(1).Total, 0);
        QCOMPARE(DashBoardToday(1).Upcoming, 10);
        // Too short: not stored, the second request still goes.
        QCOMPARE(f.requestsAfter(1, "\x82" + p.left(39)), QList<QByteArray>{chr(31)});
        QCOMPARE(DashBoardAll(1).Total, 4);
    }

    void alarmsGoToTheWindowOnceUntilCleared()
    {
        LinkFixture f({1, 2});
        f.settle(1);
        // Trailing NULs are dropped before the texts are compared, so the second arrival repeats
        // the first and opens no window.
        f.arrive(1, "r" + QByteArray("Fan failure\0\0", 13));
        f.arrive(1, "r" + QByteArray("Fan failure"));
        QCOMPARE(f.ui.alarms.size(), 1);
        QCOMPARE(f.ui.alarms.first().first, 1);
        QCOMPARE(f.ui.alarms.first().second, QByteArray("(HeadEnd1) Fan failure"));
        QVERIFY(AlarmFlag());
        // Text starting "ESNI" is shown without the head end prefix. The lower-case form is
        // another text, so it is shown too, with the prefix.
        f.arrive(1, "r" + QByteArray("ESNI link down"));
        f.arrive(1, "r" + QByteArray("esni link down"));
        QCOMPARE(f.ui.alarms.at(1).second, QByteArray("ESNI link down"));
        QCOMPARE(f.ui.alarms.at(2).second, QByteArray("(HeadEnd1) esni link down"));
        settings().HEAlarm[2] = false;
        // With HEAlarm off for head end 2, its alarms are dropped.
        f.arrive(2, "r" + QByteArray("Ignored"));
        QCOMPARE(f.ui.alarms.size(), 3);

        // The window's OK: the report goes to the head end with a header, and the same
        // text opens a new window afterwards.
        f.pump(1);
        const QByteArray report =
            "Operator cleared alarm.  Alarm = (HeadEnd1) Fan failure from IP " +
            f.link->localAddress(1).toLatin1();
        SendHS(1, "d" + report, 0);
        QCOMPARE(f.sock(1).sent.last().mid(4), "d" + report);
        QVERIFY(report.endsWith("10.20.30.40"));
        // Clearing both the text and the last alarm is what lets the same text open a fourth
        // window.
        AlarmText().clear();
        LastAlarm().clear();
        f.sock(1).arrive(LastSent(1).left(4));
        f.arrive(1, "r" + QByteArray("esni link down"));
        QCOMPARE(f.ui.alarms.size(), 4);
    }

    void aFullHeadEndLogsTheEventItCannotStore()
    {
        LinkFixture f;
        f.settle(1);
        // Every slot is filled with a key from 100000 up, so no free slot remains.
        for (int slot = 0; slot < EventTable::Slots; ++slot) {
            EventRec r = Events().at(1, slot);
            r.InUse = true;
            r.EventKey = key32(100000 + slot);
            writeEventSlot(1, slot, r);
        }
        f.arrive(1, change(makeEvent(key32(1), "x")));
        QVERIFY(f.home.readLog().contains("Event " + key32(1) +
                                          " of head end 1 not stored: all 10001 event slots"));
        // A server that keeps sending new events gets one line a minute.
        for (int i = 2; i < 50; ++i)
            f.arrive(1, change(makeEvent(key32(i), "x")));
        QCOMPARE(f.home.readLog().count("not stored: all 10001"), 1);
        f.clock.advanceMs(60 * 1000);
        // After a minute, the next refusal logs the 48 held back in between, for keys 2 to 49.
        f.arrive(1, change(makeEvent(key32(50), "x")));
        QVERIFY(f.home.readLog().contains("Event " + key32(50) +
                                          " of head end 1 not stored: all 10001 event slots are "
                                          "in use (48 more like it not logged)"));
        // 109999 is slot 9999's own key, so replacing it still works on a full table.
        f.arrive(1, change(makeEvent(key32(109999), "x")));
        QCOMPARE(Events().at(1, 9999).Description, QByteArray("x"));
    }

    void backupAutomationStoresAndSwitches()
    {
        LinkFixture f;
        f.settle(1);
        ChannelEntry &e = Channel(1, 6);
        e.ChanName = "CNN";
        e.ChanLevel = 3;
        e.ChanCol = 12;
        // Name and source are matched and read after trimming spaces and ignoring case. With the
        // second byte 2, the source is only stored and nothing is sent.
        f.arrive(1, "\xab" + chr(1) + chr(2) + "00" + " cnn    " + "  7 ");
        QCOMPARE(e.ChanBackupSrc, qint16(7));
        QVERIFY(f.pump(1).isEmpty());
        // With the second byte 3, the take body carries level 3, source 5 and column 12 as two-,
        // three- and three-digit fields.
        QCOMPARE(f.requestsAfter(1, "\xab" + chr(1) + chr(3) + "00" + "cnn     " + "5   "),
                 QList<QByteArray>{chr(16) + "03005012"});
        QVERIFY(f.home.readLog().contains(
            "ZEL Automation sent channel to backup source.  Details: 03005012"));
        // With the first byte 2, nothing is stored; the source stays 5.
        f.arrive(1, "\xab" + chr(2) + chr(3) + "00" + "cnn     " + "9   ");
        QCOMPARE(e.ChanBackupSrc, qint16(5));

        // A source a take message cannot carry is stored all the same; nothing switches.
        QVERIFY(
            f.requestsAfter(1, "\xab" + chr(1) + chr(3) + "00" + "cnn     " + "1234").isEmpty());
        QCOMPARE(e.ChanBackupSrc, qint16(1234));
        QVERIFY(f.home.readLog().contains("backup source 1234 for CNN of head end 1 is out of "
                                          "range; nothing switched"));
        f.arrive(1, "\xab" + chr(1) + chr(2) + "00" + "cnn     " + "-5  ");
        QCOMPARE(e.ChanBackupSrc, qint16(-5));
    }

    void statusPartsBeyondTheCapAreDroppedAndTheChainGoesOn()
    {
        LinkFixture f;
        f.settle(1);
        const QByteArray part(40000, 'x');
        // A first part asks chr(42) with its level; each following part asks chr(43).
        QCOMPARE(f.requestsAfter(1, chr(141) + chr(3) + part), QList<QByteArray>{chr(42) + chr(3)});
        for (int i = 0; i < 20; ++i)
            QCOMPARE(f.requestsAfter(1, chr(142) + chr(3) + part),
                     QList<QByteArray>{chr(43) + chr(3)});
        // Parts are appended only up to MaxStatusText; the rest is cut.
        QCOMPARE(RTRBuffer(1, 3).size(), MaxStatusText);
        QVERIFY(RTRBuffer(1, 3).startsWith(part));
        for (int i = 0; i < 20; ++i)
            f.arrive(1, chr(152) + chr(16) + part);
        QCOMPARE(TMXBuffer(1, 16).size(), MaxStatusText);
        // One message longer than the cap is cut the same way.
        f.arrive(1, "s" + chr(2) + QByteArray(100000, 'y'));
        QCOMPARE(RTRBuffer(1, 2).size(), MaxStatusText);
        // One line per head end and minute, whichever text overflowed.
        const QByteArray log = f.home.readLog();
        QCOMPARE(log.count("characters; the rest is dropped"), 1);
        QVERIFY(log.contains("Extended router status of level 3 of head end 1 is longer than "
                             "65536 characters; the rest is dropped"));

        // A server that sends parts without ever acknowledging: each asks for the next
        // part, but one request of a kind waits at a time.
        for (int i = 0; i < 200; ++i) {
            // The header "9999" matches nothing sent, so none of these acknowledges anything.
            f.sock(1).arrive("9999" + chr(142) + chr(4) + "p");
            f.sock(1).arrive("9999" + chr(152) + chr(4) + "q");
            f.sock(1).arrive("9999" + change(makeEvent(key32(i), "x")));
        }
        // At most one request of each kind waits, so the queue stays at three or fewer.
        QVERIFY2(sendQueueSize(1) <= 3, QByteArray::number(sendQueueSize(1)).constData());

        // A new first part starts the text again.
        f.arrive(1, chr(141) + chr(3) + "ab");
        QCOMPARE(RTRBuffer(1, 3), QByteArray("ab"));
        f.clock.advanceMs(60 * 1000);
        // 39 held back within the minute: 19 extended-status parts and 19 TMX parts past the first
        // overflow of each, plus the one long "s" message.
        f.arrive(1, "v" + chr(1) + QByteArray(70000, 'z'));
        QVERIFY(f.home.readLog().contains("TMX status of unit 1 of head end 1 is longer than "
                                          "65536 characters; the rest is dropped (39 more like "
                                          "it not logged)"));
    }
};

VEK_TEST(TestReceivePath)
#include "tst_receivepath.moc"
