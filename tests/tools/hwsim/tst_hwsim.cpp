/*
 * Drives the hardware simulator HwSim as a console would. A fixed scenario is loaded and HwSim
 * listens on one TCP port per head end. The Client helper sends messages that start with a
 * four-byte header, and each answer must echo that header before its body. Time comes from a
 * ManualClock installed with ScopedClock in init. The tests move that clock and call tick, or use
 * command("advance ..."), so event statuses change on demand. command strings also inject alarms,
 * takes, events and misbehaviour, and the trace records every byte in and out.
 */
#include <QCoreApplication>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <algorithm>
#include <memory>

#include "core/eventtext.h"
#include "platform/clock.h"
#include "testregistry.h"
#include "tools/hwsim/hwsim.h"

using namespace vek;
using namespace vek::sim;

namespace {

// The event start times are offsets from the clock when the scenario loads, which is Start. EVT1
// runs 12:45 to 13:15, EVT2 runs 11:50 to 12:20, and EVT3 runs 09:00 to 10:00. Head end 1 uses
// list 3, the list a Client asks as by default.
const QByteArray Scenario = R"(# two head ends
headend 1 name="North" list=3 zone=4 minutes=30
channel 1 1 name=CH3 num=3 level=1 def=3 src="CBC" out=3 dest="CH 3" backup=103
channel 1 2 name=CH4 num=4 level=1 def=4 src="CTV" out=4 dest="CH 4" backup=104
channel 1 3 name=SUB num=50 level=1 def=50 src="Sports" out=50 dest="Sub" hidden=1
channel 1 4 name=INS num=60 level=81 def=7 src="Local" out=2 dest="Insert"
channel 1 5 name=DIG num=70 level=12 def=2 src="Dig" out=1 dest="Dig"
event 1 key=EVT1 dest=1 src=3 start=+45m dur=30m desc="Hockey" group=2
event 1 key=EVT2 dest=2 src=3 start=-10m dur=30m desc="News"
event 1 key=EVT3 dest=2 src=3 start=-3h dur=1h desc="Old"
headend 2 name="South" list=1
channel 2 1 name=A num=1 level=0 def=1 src="A" out=1 dest="A"
)";

// The ManualClock in init is set to this instant, so the relative starts in Scenario resolve
// against noon on this date.
const QDateTime Start(QDate(2026, 3, 10), QTime(12, 0, 0));

// Pads a key with '0' characters up to 32, the full key length the simulator echoes. "EVT1"
// becomes "EVT1" followed by 28 zeros. Keys are expected to be at most 32 characters long.
QByteArray key32(const QByteArray &k)
{
    return k + QByteArray(32 - k.size(), '0');
}

// Reads the big-endian 32-bit counter at position index. For example, the bytes 00 00 00 03 at
// offset 12 give counter 3 as 3. The array must hold at least index*4+4 bytes.
quint32 counter(const QByteArray &p, int index)
{
    const QByteArray b = p.mid(index * 4, 4);
    return quint32(quint8(b[0])) << 24 | quint32(quint8(b[1])) << 16 | quint32(quint8(b[2])) << 8 |
           quint8(b[3]);
}

// A bare console end of the link: one header per message, as the console builds it.
class Client
{
public:
    // Connects synchronously and waits up to two seconds. listNo is sent as the third header byte,
    // and its default of 3 matches head end 1's list in the scenario.
    explicit Client(quint16 port, int listNo = 3) : m_listNo(listNo)
    {
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        m_connected = m_socket.waitForConnected(2000);
    }

    bool connected() const { return m_connected; }
    QTcpSocket &socket() { return m_socket; }
    const QByteArray &lastHeader() const { return m_header; }

    // Sends one message; returns what arrived (empty after waitMs without an answer).
    QByteArray send(const QByteArray &body, int waitMs = 2000, int atLeast = 1)
    {
        // The sequence digit cycles 1 to 9 and then 0, so consecutive headers differ and a stale
        // echo can be told apart.
        m_seq = (m_seq + 1) % 10;
        // The header is "10", the list number as a raw byte and the sequence digit. The first
        // message on list 3 is '1','0',0x03,'1'.
        m_header = QByteArray("10") + char(m_listNo) + char('0' + m_seq);
        m_socket.write(m_header + body);
        m_socket.flush();
        QByteArray got;
        // Silence is a valid outcome here: the caller checks for an empty result.
        [[maybe_unused]] const bool answered = QTest::qWaitFor(
            [&] {
                got += m_socket.readAll();
                return got.size() >= atLeast;
            },
            waitMs);
        // A final read picks up any bytes that arrived with the last chunk, for example the second
        // copy of an answer sent twice.
        return got + m_socket.readAll();
    }

    // The answer's body, after checking that it echoes the header.
    QByteArray ask(const QByteArray &body)
    {
        const QByteArray got = send(body);
        // Any answer whose first four bytes differ from the header just sent is refused. The empty
        // body then makes the caller's index checks fail.
        if (got.left(4) != m_header) {
            qWarning() << "header not echoed:" << escapeBytes(got);
            return {};
        }
        return got.mid(4);
    }

private:
    QTcpSocket m_socket;
    int m_listNo;
    int m_seq = 0;
    bool m_connected = false;
    QByteArray m_header;
};

} // namespace

class TestHwSim : public QObject
{
    Q_OBJECT

private:
    // The simulator reads time through the scoped clock. cleanup resets these in reverse order, so
    // the simulator is gone before its clock is uninstalled and destroyed.
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<ScopedClock> m_scope;
    std::unique_ptr<HwSim> m_sim;

    // Loads Scenario, only warning on a parse error, and listens for both head ends. It returns
    // head end 1's port, or 0 when either listen fails, in which case a Client never connects.
    quint16 start()
    {
        m_sim = std::make_unique<HwSim>();
        QString error;
        if (!m_sim->loadScenarioText(Scenario, &error))
            qWarning() << error;
        if (!m_sim->listen(1) || !m_sim->listen(2))
            return 0;
        return m_sim->port(1);
    }

    // Fetches event changes with "R" until the poll reply no longer flags list 3.
    QList<QByteArray> drainEvents(Client &c)
    {
        QList<QByteArray> answers;
        for (int i = 0; i < 20; ++i) {
            const QByteArray poll = c.ask("\n");
            if (poll.size() < 13 || !(quint8(poll[5]) & 0x04))
                break;
            answers.append(c.ask("R"));
        }
        return answers;
    }

private slots:
    // Every test function starts from the same instant with its own freshly installed clock.
    void init()
    {
        m_clock = std::make_unique<ManualClock>(Start);
        m_scope = std::make_unique<ScopedClock>(*m_clock);
    }

    void cleanup()
    {
        m_sim.reset();
        m_scope.reset();
        m_clock.reset();
    }

    // Lists 1 to 16 use bytes 5 and 6 and lists 17 to 32 use bytes 9 and 10, each at bit (n-1) mod
    // 8. List 3 gives bit 2, 0x04 in byte 5. List 10 gives bit 1, 0x02 in byte 6. List 20 gives
    // bit 3, 0x08 in byte 9. List 32 gives bit 7, 0x80 in byte 10.
    void pollReplyFlagsWhatANewConsoleNeeds()
    {
        Client c(start());
        QVERIFY(c.connected());
        const QByteArray p = c.ask("\n");
        QCOMPARE(p.size(), 13);
        QCOMPARE(quint8(p[0]), 110);
        QCOMPARE(quint8(p[1]), 1);    // channel table
        QCOMPARE(quint8(p[2]), 0x01); // router level 1
        QCOMPARE(quint8(p[3]), 0x01); // TMX unit 1
        QCOMPARE(quint8(p[4]), 1);    // channel status (device code 12)
        QCOMPARE(quint8(p[5]), 0x04); // list 3 has event changes
        QCOMPARE(quint8(p[6]), 0);
        QCOMPARE(quint8(p[7]), 0); // no alarm
        QCOMPARE(quint8(p[8]), 0); // no backup record

        // The list number comes from the console's header: list 10 is bit 1 of b6.
        Client other(m_sim->port(1), 10);
        const QByteArray q = other.ask("\n");
        QCOMPARE(quint8(q[5]), 0);
        QCOMPARE(quint8(q[6]), 0x02);
        // Lists 17..32 live in b9 and b10; list 0 has no bit at all.
        Client list20(m_sim->port(1), 20);
        QCOMPARE(quint8(list20.ask("\n")[9]), 0x08);
        Client list32(m_sim->port(1), 32);
        QCOMPARE(quint8(list32.ask("\n")[10]), 0x80);
        Client list0(m_sim->port(1), 0);
        const QByteArray none = list0.ask("\n");
        QCOMPARE(none.mid(5, 2) + none.mid(9, 2), QByteArray(4, '\0'));

        // TMX units 9..16 are flagged in b11.
        QCOMPARE(m_sim->command("take 1 90 3 1"), QByteArray());
        QCOMPARE(quint8(c.ask("\n")[11]), 0x02);
    }

    void answersZoneMinutesAndDashboard()
    {
        Client c(start());
        // Each answer is a type byte followed by one value byte: 0x04 matches zone=4 and 0x1e is
        // 30, matching minutes=30, both from head end 1 of the scenario.
        QCOMPARE(c.ask("="), QByteArray("\xa1\x04", 2));
        QCOMPARE(c.ask(">"), QByteArray("\xa2\x1e", 2));

        // EVT1 active (45 min ahead), EVT2 on air, EVT3 done.
        const QByteArray all = c.ask(QByteArray(1, char(30)));
        QCOMPARE(all.size(), 41);
        QCOMPARE(quint8(all[0]), 130);
        const QByteArray p = all.mid(1);
        QCOMPARE(counter(p, 0), 0u); // spare
        QCOMPARE(counter(p, 2), 1u); // completed
        QCOMPARE(counter(p, 3), 3u); // total
        QCOMPARE(counter(p, 6), 1u); // on air
        QCOMPARE(counter(p, 9), 1u); // upcoming
        const QByteArray today = c.ask(QByteArray(1, char(31)));
        QCOMPARE(quint8(today[0]), 131);
        QCOMPARE(counter(today.mid(1), 3), 3u);
    }

    void downloadsChannelRecords()
    {
        Client c(start());
        // Request 0x13 with a record number gets type 119, the number echoed and then 17 fields
        // separated by byte 206. Record 0 lies outside the scenario's channels, so its field 1 is
        // "0".
        const QByteArray r0 = c.ask(QByteArray("\x13\x00", 2));
        QCOMPARE(quint8(r0[0]), 119);
        QCOMPARE(quint8(r0[1]), 0);
        const QList<QByteArray> empty = r0.mid(2).split(char(206));
        QCOMPARE(empty.size(), 17);
        QCOMPARE(empty[1], QByteArray("0")); // unused entry

        const QByteArray r1 = c.ask(QByteArray("\x13\x01", 2));
        QCOMPARE(quint8(r1[1]), 1);
        const QList<QByteArray> f = r1.mid(2).split(char(206));
        QCOMPARE(f.size(), 17);
        // Fields are read by position: 0 is the name, 2 the level, 4 the source, 6 the output, 7
        // the destination, 9 the backup and 10 the hidden flag, sent as the text "False" or
        // "True".
        QCOMPARE(f[0], QByteArray("CH3"));
        QCOMPARE(f[2], QByteArray("1"));
        QCOMPARE(f[4], QByteArray("CBC"));
        QCOMPARE(f[6], QByteArray("3"));
        QCOMPARE(f[7], QByteArray("CH 3"));
        QCOMPARE(f[9], QByteArray("103"));
        QCOMPARE(f[10], QByteArray("False"));
        const QList<QByteArray> hidden = c.ask(QByteArray("\x13\x03", 2)).mid(2).split(char(206));
        QCOMPARE(hidden[10], QByteArray("True"));

        // Asking for record 0 started the download: the flag is down until a change.
        QCOMPARE(quint8(c.ask("\n")[1]), 0);
        QCOMPARE(m_sim->command("channel 1 2 src=\"CTV 2\""), QByteArray());
        QCOMPARE(quint8(c.ask("\n")[1]), 1);
        QCOMPARE(c.ask(QByteArray("\x13\x02", 2)).mid(2).split(char(206))[4], QByteArray("CTV 2"));
    }

    void storesEventAndEchoesItWithFullKey()
    {
        Client c(start());
        Client other(m_sim->port(1));
        // The second console drains first, so its later drains count only what this test adds or
        // removes.
        drainEvents(other);

        EventRec e = *m_sim->event(1, "EVT1");
        // The 16-character key is sent short, and the echo and the stored event carry it padded to
        // 32 characters.
        e.EventKey = "2603101230000000";
        e.Description = "Added";
        const QByteArray a = c.ask("Q" + EventToString(e));
        QCOMPARE(quint8(a[0]), 181);
        const EventRec back = ParseEvent(a.mid(1));
        QCOMPARE(back.EventKey, key32("2603101230000000"));
        QCOMPARE(back.EventKey.size(), 32);
        QCOMPARE(back.Description, QByteArray("Added"));
        QVERIFY(m_sim->event(1, key32("2603101230000000")));

        // The other console learns of it through its list bit and "R".
        const QList<QByteArray> seen = drainEvents(other);
        QCOMPARE(seen.size(), 1);
        QCOMPARE(quint8(seen[0][0]), 181);
        QCOMPARE(ParseEvent(seen[0].mid(1)).EventKey, key32("2603101230000000"));

        // Delete by the stored key: answered with 182, and the other console hears of it.
        const QByteArray d = c.ask('\x0c' + key32("2603101230000000"));
        QCOMPARE(quint8(d[0]), 182);
        QCOMPARE(ParseEvent(d.mid(1)).EventKey, key32("2603101230000000"));
        QVERIFY(!m_sim->event(1, key32("2603101230000000")));
        const QList<QByteArray> gone = drainEvents(other);
        QCOMPARE(gone.size(), 1);
        QCOMPARE(quint8(gone[0][0]), 182);

        // An unknown key is still answered 182 and changes nothing.
        const int before = int(m_sim->events(1).size());
        QCOMPARE(quint8(c.ask('\x0c' + key32("NOSUCH"))[0]), 182);
        QCOMPARE(int(m_sim->events(1).size()), before);
        QVERIFY(drainEvents(other).isEmpty());
    }

    void newConsoleFetchesEveryEventThenGetsPollReply()
    {
        Client c(start());
        const QList<QByteArray> answers = drainEvents(c);
        // A new console sees every event on its list as waiting, so the three scenario events
        // arrive as three 181 answers in any order. That is why the keys are sorted before
        // comparing.
        QCOMPARE(answers.size(), 3);
        QStringList keys;
        for (const QByteArray &a : answers) {
            QCOMPARE(quint8(a[0]), 181);
            keys << QString::fromLatin1(ParseEvent(a.mid(1)).EventKey.left(4));
        }
        keys.sort();
        QCOMPARE(keys, QStringList({"EVT1", "EVT2", "EVT3"}));
        // "R" with nothing waiting: a poll reply, never an event the console cannot parse.
        QCOMPARE(quint8(c.ask("R")[0]), 110);

        // A churn of every event: the Active one goes on hold, the others get a comment.
        QVERIFY(m_sim->command("churn 100").isEmpty());
        const QList<QByteArray> churned = drainEvents(c);
        QCOMPARE(churned.size(), 3);
        for (const QByteArray &a : churned) {
            const EventRec e = ParseEvent(a.mid(1));
            if (e.EventKey.startsWith("EVT1"))
                QCOMPARE(int(e.Status), int(StatusOnHold));
            else
                QCOMPARE(e.Comments, QByteArray("Changed 1"));
        }
    }

    void badEventTextIsAnsweredWithPollReply()
    {
        Client c(start());
        const int before = int(m_sim->events(1).size());
        // Event text that cannot be parsed gets a plain poll reply, type 110, and the event count
        // stays the same.
        QCOMPARE(quint8(c.ask("Qnot an event\t")[0]), 110);
        QCOMPARE(int(m_sim->events(1).size()), before);
    }

    void statusesAdvanceWithTime()
    {
        Client c(start());
        drainEvents(c);
        QCOMPARE(m_sim->event(1, "EVT1")->Status, quint8(StatusActive));
        QCOMPARE(m_sim->event(1, "EVT2")->Status, quint8(StatusOnAir));
        QCOMPARE(m_sim->event(1, "EVT3")->Status, quint8(StatusDone));
        // At noon EVT2 is on air, so level 1 output 4 carries input 50, the Sports source.
        QCOMPARE(m_sim->routerInput(1, 1, 4), 50); // EVT2 switched CH4 to Sports

        // At 12:20, EVT1 is 25 minutes away, inside the 30-minute threshold, so it becomes "less
        // than". EVT2 ends and its output returns to its default input 4. These two status changes
        // are what the drain counts.
        m_clock->advanceMs(20 * 60 * 1000); // 12:20, EVT1 at 12:45, EVT2 ended 12:20
        m_sim->tick();
        QCOMPARE(m_sim->event(1, "EVT1")->Status, quint8(StatusLessThan));
        const EventRec done = *m_sim->event(1, "EVT2");
        QCOMPARE(done.Status, quint8(StatusDone));
        QCOMPARE(done.ActualEnd, QByteArray("12:20:00"));
        QCOMPARE(m_sim->routerInput(1, 1, 4), 4); // back to its default
        QCOMPARE(drainEvents(c).size(), 2);

        m_clock->advanceMs(25 * 60 * 1000); // 12:45
        m_sim->tick();
        const EventRec onAir = *m_sim->event(1, "EVT1");
        QCOMPARE(onAir.Status, quint8(StatusOnAir));
        QCOMPARE(onAir.ActualStart, QByteArray("12:45:00"));
        QCOMPARE(m_sim->routerInput(1, 1, 3), 50);

        // The poll flags level 1 and the extended status chain carries the new input.
        const QByteArray poll = c.ask("\n");
        QCOMPARE(quint8(poll[2]), 0x01);
        QByteArray text;
        // Requests 41 to 45 with level 1 get types 141 to 145, each carrying a fifth of the chain.
        // The 100 bytes hold outputs 1 to 50, two big-endian bytes each, so output 3 is at offsets
        // 4 and 5.
        for (int part = 0; part < 5; ++part) {
            const QByteArray a = c.ask(QByteArray(1, char(41 + part)) + char(1));
            QCOMPARE(quint8(a[0]), 141 + part);
            QCOMPARE(quint8(a[1]), 1);
            text += a.mid(2);
        }
        QCOMPARE(text.size(), 100); // outputs 1..50, two characters each
        QCOMPARE(quint8(text[4]) * 256 + quint8(text[5]), 50);
        QCOMPARE(quint8(c.ask("\n")[2]), 0);
        // The flag drops as soon as the chain starts, so a change during it flags again.
        m_sim->command("take 1 2 7 1");
        QCOMPARE(quint8(c.ask("\n")[2]), 0x02);
        c.ask(QByteArray(")\x02"));
        QCOMPARE(quint8(c.ask("\n")[2]), 0);

        // 30 more minutes bring the clock to 13:15, EVT1's end, so it finishes and output 3
        // returns to input 3.
        m_sim->command("advance 30m"); // the demo's way of moving time
        QCOMPARE(m_sim->event(1, "EVT1")->Status, quint8(StatusDone));
        QCOMPARE(m_sim->routerInput(1, 1, 3), 3);
    }

    void minutesThresholdDrivesLessThanStatus()
    {
        start();
        // EVT1 starts at 12:45: exactly 30 minutes ahead is not yet "less than".
        m_clock->set(Start.addSecs(15 * 60));
        m_sim->tick();
        QCOMPARE(m_sim->event(1, "EVT1")->Status, quint8(StatusActive));
        // Half a second later 1799.5 seconds are left: whole seconds cut towards zero.
        m_clock->set(Start.addMSecs(15 * 60 * 1000 + 500));
        m_sim->tick();
        QCOMPARE(m_sim->event(1, "EVT1")->Status, quint8(StatusLessThan));
        m_clock->set(Start.addSecs(15 * 60 + 1));
        m_sim->tick();
        QCOMPARE(m_sim->event(1, "EVT1")->Status, quint8(StatusLessThan));
        // Winding the clock back returns the event to Active, so the status follows the clock in
        // both directions.
        m_clock->set(Start);
        m_sim->tick();
        QCOMPARE(m_sim->event(1, "EVT1")->Status, quint8(StatusActive));
        // Changing the threshold to 60 minutes re-judges the events at once, without a tick. The
        // ">" answer then carries 0x3c, which is 60.
        QCOMPARE(m_sim->command("minutes 1 60"), QByteArray());
        QCOMPARE(m_sim->event(1, "EVT1")->Status, quint8(StatusLessThan));
        Client c(m_sim->port(1));
        QCOMPARE(c.ask(">"), QByteArray("\xa2\x3c", 2));
    }

    // Across midnight the "less than" test still counts real minutes; two days ahead is
    // never less than the minutes a server can report.
    void lessThanAcrossMidnightAndFarAhead()
    {
        // Only the simulator is needed here, so start's port is ignored.
        start();
        QCOMPARE(m_sim->command("minutes 1 255"), QByteArray());
        // Dates in event commands are written day/month/year. From 23:50, NEXT is 20 minutes
        // ahead, EDGE is 250 minutes ahead, within 255, and LATER is 1450 minutes ahead.
        m_clock->set(QDateTime(QDate(2026, 3, 10), QTime(23, 50, 0)));
        QCOMPARE(
            m_sim->command("event 1 key=NEXT dest=1 src=3 start=00:10:00 date=11/03/2026 dur=30m"),
            QByteArray());
        QCOMPARE(
            m_sim->command("event 1 key=LATER dest=1 src=3 start=00:00:00 date=12/03/2026 dur=30m"),
            QByteArray());
        QCOMPARE(
            m_sim->command("event 1 key=EDGE dest=1 src=3 start=04:00:00 date=11/03/2026 dur=30m"),
            QByteArray());
        m_sim->tick();
        QCOMPARE(m_sim->event(1, "NEXT")->Status, quint8(StatusLessThan));
        QCOMPARE(m_sim->event(1, "EDGE")->Status, quint8(StatusLessThan)); // 250 minutes ahead
        QCOMPARE(m_sim->event(1, "LATER")->Status, quint8(StatusActive));
        // At 20:00 the next day, LATER at midnight is 240 minutes away and so falls within 255.
        m_clock->set(QDateTime(QDate(2026, 3, 11), QTime(20, 0, 0)));
        m_sim->tick();
        QCOMPARE(m_sim->event(1, "LATER")->Status, quint8(StatusLessThan));

        // On daylight-saving days a start is counted from its own instant, not from the
        // day's midnight: 20 minutes after the spring change, 45 minutes after the fall one.
        QCOMPARE(m_sim->command("minutes 1 30"), QByteArray());
        const QTimeZone halifax("America/Halifax");
        m_clock->set(QDateTime(QDate(2027, 3, 14), QTime(3, 10, 0), halifax));
        QCOMPARE(m_sim->command(
                     "event 1 key=SPRING dest=1 src=3 start=03:30:00 date=14/03/2027 dur=30m"),
                 QByteArray());
        m_clock->set(QDateTime(QDate(2027, 11, 7), QTime(3, 0, 0), halifax));
        QCOMPARE(
            m_sim->command("event 1 key=FALL dest=1 src=3 start=03:45:00 date=07/11/2027 dur=30m"),
            QByteArray());
        m_clock->set(QDateTime(QDate(2027, 3, 14), QTime(3, 10, 0), halifax));
        m_sim->tick();
        QCOMPARE(m_sim->event(1, "SPRING")->Status, quint8(StatusLessThan));
        m_clock->set(QDateTime(QDate(2027, 11, 7), QTime(3, 0, 0), halifax));
        m_sim->tick();
        QCOMPARE(m_sim->event(1, "FALL")->Status, quint8(StatusActive));
    }

    // The trace kept in memory is bounded; the trace file still gets every line.
    void traceInMemoryIsBounded()
    {
        QTemporaryDir dir;
        Client c(start());
        // The trace file is set only once the connection is up, so the test waits for the
        // simulator to count it.
        QVERIFY(QTest::qWaitFor([&] { return m_sim->connectionCount(1) == 1; }, 2000));
        QVERIFY(m_sim->setTraceFile(dir.filePath("trace.txt")));
        m_sim->clearTrace();
        m_sim->setTraceLimit(4);
        // Five questions produce ten trace lines, one in and one out each. The file gets all ten,
        // while memory keeps at most the limit of four.
        for (int i = 0; i < 5; ++i)
            c.ask("=");
        QVERIFY(m_sim->trace().size() <= 4);
        QVERIFY(m_sim->trace().size() >= 2);
        QCOMPARE(m_sim->trace().last().direction, QByteArray("out"));
        QFile file(dir.filePath("trace.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().count('\n'), 10);
        // After the limit is set to 0, the in-memory trace is still expected to stay at four lines
        // or fewer.
        m_sim->setTraceLimit(0);
        c.ask("=");
        QVERIFY(m_sim->trace().size() <= 4);
    }

    void subNowAndDefaultNowRequests()
    {
        Client c(start());
        EventRec e = *m_sim->event(1, "EVT1");
        // SubNow puts the event on air at once and comes back cleared in the echo. Output 3 then
        // carries input 50.
        e.SubNow = true;
        const EventRec sub = ParseEvent(c.ask("Q" + EventToString(e)).mid(1));
        QCOMPARE(sub.Status, quint8(StatusOnAir));
        QVERIFY(!sub.SubNow);
        QCOMPARE(m_sim->routerInput(1, 1, 3), 50);

        e = sub;
        // DefNow ends the event and returns output 3 to its default input 3.
        e.DefNow = true;
        const EventRec def = ParseEvent(c.ask("Q" + EventToString(e)).mid(1));
        QCOMPARE(def.Status, quint8(StatusDone));
        QCOMPARE(m_sim->routerInput(1, 1, 3), 3);

        // An operator's abort of an on-air event returns the channel too.
        e = *m_sim->event(1, "EVT2");
        e.Status = StatusAbort;
        QCOMPARE(ParseEvent(c.ask("Q" + EventToString(e)).mid(1)).Status, quint8(StatusAbort));
        QCOMPARE(m_sim->routerInput(1, 1, 4), 4);
    }

    void groupCommandsChangeMembers()
    {
        Client c(start());
        // Each group command is a character followed by the group number 2, to which EVT1 belongs.
        // '[' holds the group (answer 191), ']' puts it on air (193), '_' interrupts it and
        // returns the output to its default, and '`' resumes it.
        QCOMPARE(quint8(c.ask(QByteArray("[\x02"))[0]), 191);
        QCOMPARE(m_sim->event(1, "EVT1")->Status, quint8(StatusOnHold));
        QCOMPARE(quint8(c.ask(QByteArray("]\x02"))[0]), 193);
        QCOMPARE(m_sim->event(1, "EVT1")->Status, quint8(StatusOnAir));
        c.ask(QByteArray("_\x02"));
        QCOMPARE(m_sim->event(1, "EVT1")->Status, quint8(StatusOnHoldOnAir));
        QCOMPARE(m_sim->event(1, "EVT1")->Interrupted, quint8(1));
        QCOMPARE(m_sim->routerInput(1, 1, 3), 3);
        c.ask(QByteArray("`\x02"));
        QCOMPARE(m_sim->event(1, "EVT1")->Status, quint8(StatusOnAir));
        QCOMPARE(m_sim->routerInput(1, 1, 3), 50);
    }

    void takesMoveTheRouterAndStatusMessagesReportIt()
    {
        Client c(start());
        // The take text reads as level 01, input 050 and output 003, which is why output 3 then
        // carries input 50.
        QCOMPARE(quint8(c.ask("\x10"
                              "01050003")[0]),
                 116);
        QCOMPARE(m_sim->routerInput(1, 1, 3), 50);
        // 0x0f with a level gets type 115, the level, and then one byte per output starting at
        // offset 2, so output 3 is at offset 4.
        const QByteArray plain = c.ask(QByteArray("\x0f\x01", 2));
        QCOMPARE(quint8(plain[0]), 115);
        QCOMPARE(quint8(plain[1]), 1);
        QCOMPARE(quint8(plain.at(2 + 2)), 50); // output 3

        // Send home: every item back to its default input.
        QCOMPARE(quint8(c.ask("\x11/01003003/01004004")[0]), 117);
        QCOMPARE(m_sim->routerInput(1, 1, 3), 3);
        // An unused entry (output 0) between two items is passed over, not the end.
        c.ask("\x10"
              "01050003");
        c.ask("\x10"
              "01060004");
        c.ask("\x11/01003003/00000000/01004004");
        QCOMPARE(m_sim->routerInput(1, 1, 3), 3);
        QCOMPARE(m_sim->routerInput(1, 1, 4), 4);
        // The ESNI re-send and the output commands are answered and traced.
        QCOMPARE(quint8(c.ask("X")[0]), 188);
        // The re-send request is answered 188 and leaves a note in the trace just before its
        // outgoing line.
        QCOMPARE(m_sim->trace().at(m_sim->trace().size() - 2).bytes,
                 QByteArray("re-send of all events to ESNI asked"));
        QCOMPARE(quint8(c.ask("e01006004")[0]), 201);

        // TMX unit 1 (code 81): plain and the four-part extended chain.
        c.ask("\x10"
              "81009002");
        // Code 81 is TMX unit 1. The plain answer puts output 2 at offset 3, and the four extended
        // parts, types 151 to 154, carry two outputs of two bytes each, so output 2's low byte is
        // at offset 3.
        QCOMPARE(quint8(c.ask(QByteArray("\x12\x01", 2)).at(2 + 1)), 9);
        QByteArray tmx;
        for (int part = 0; part < 4; ++part) {
            const QByteArray a = c.ask(QByteArray(1, char('3' + part)) + char(1));
            QCOMPARE(quint8(a[0]), 151 + part);
            tmx += a.mid(2);
        }
        QCOMPARE(tmx.size(), 4);
        QCOMPARE(quint8(tmx[3]), 9);

        // Channel status digits: device code 12 at digit 3, default source 2 -> "1".
        QByteArray status = c.ask(QByteArray("\x15\x01", 2));
        QCOMPARE(quint8(status[0]), 121);
        QCOMPARE(status.size(), 66);
        QCOMPARE(status[1 + 2], '1');
        c.ask("\x10"
              "012005001"); // take on device code 12, source 5
        status = c.ask(QByteArray("\x15\x01", 2));
        QCOMPARE(status[1 + 2], '4');

        // A take it cannot read changes nothing and is still answered.
        QCOMPARE(quint8(c.ask("\x10"
                              "0x")[0]),
                 116);
        QVERIFY(std::any_of(m_sim->trace().begin(), m_sim->trace().end(), [](const TraceLine &t) {
            return t.text().contains(" note take not understood: 0x");
        }));
    }

    void alarmAndBackupAutomation()
    {
        Client c(start());
        // The double blank in the alarm text is kept exactly in the answer to 0x0e.
        QCOMPARE(m_sim->command("alarm 1 Router  fault on CH3"), QByteArray());
        QCOMPARE(m_sim->command("backup 1 ch3 103 switch"), QByteArray());
        QByteArray poll = c.ask("\n");
        QCOMPARE(quint8(poll[7]), 1);
        QCOMPARE(quint8(poll[8]), 1);
        QCOMPARE(c.ask("\x0e"), QByteArray("\x72Router  fault on CH3"));
        QCOMPARE(c.ask("G"), QByteArray("\xab\x01\x03"
                                        "00CH3     0103"));
        // Reading the alarm and the backup record clears poll bytes 7 and 8. With nothing waiting,
        // the alarm answer is its type byte alone and the record is all zeros.
        poll = c.ask("\n");
        QCOMPARE(quint8(poll[7]), 0);
        QCOMPARE(quint8(poll[8]), 0);
        // Nothing waiting: an empty alarm and a record the console passes over.
        QCOMPARE(c.ask("\x0e"), QByteArray("\x72"));
        QCOMPARE(c.ask("G"), QByteArray("\xab\x00\x00", 3));
    }

    void misbehavesOnCommand()
    {
        Client c(start());
        // "silent 1 1" swallows one answer. The short 200 ms wait returns empty, and the next
        // question is answered as usual.
        QCOMPARE(m_sim->command("silent 1 1"), QByteArray());
        QVERIFY(c.send("\n", 200).isEmpty());
        QCOMPARE(quint8(c.ask("\n")[0]), 110); // one answer only was swallowed

        // "badheader" keeps the first three header bytes but alters the sequence byte, so ask
        // would refuse the answer. That is why send is used here.
        m_sim->command("badheader 1 1");
        QByteArray got = c.send("\n");
        QCOMPARE(got.left(3), c.lastHeader().left(3));
        QVERIFY(got[3] != c.lastHeader()[3]);
        QCOMPARE(quint8(got[4]), 110);

        m_sim->command("twice 1 1");
        // Waiting for 12 bytes, two copies of a four-byte header and a two-byte body, keeps send
        // from returning after the first copy.
        got = c.send("=", 20000, 2 * 6);
        QCOMPARE(got, (c.lastHeader() + "\xa1\x04").repeated(2));

        m_sim->command("malformed 1 1");
        got = c.send("\n");
        // The malformed poll reply keeps its header but only three body bytes instead of 13.
        QCOMPARE(got.size(), 4 + 3); // a poll reply cut short
        QCOMPARE(got.left(4), c.lastHeader());

        // Without a count, silence lasts until "normal 1".
        m_sim->command("silent 1");
        QVERIFY(c.send("\n", 100).isEmpty());
        QVERIFY(c.send("\n", 100).isEmpty());
        m_sim->command("normal 1");
        QCOMPARE(quint8(c.ask("\n")[0]), 110);

        QCOMPARE(m_sim->connectionCount(1), 1);
        QCOMPARE(m_sim->command("close 1"), QByteArray());
        QVERIFY(QTest::qWaitFor(
            [&] { return c.socket().state() == QAbstractSocket::UnconnectedState; }, 2000));
        QCOMPARE(m_sim->connectionCount(1), 0);

        // Raw bytes on demand, e.g. an unsolicited status message.
        Client d(m_sim->port(1));
        QVERIFY(QTest::qWaitFor([&] { return m_sim->connectionCount(1) == 1; }, 2000));
        // Escapes in the send command are turned into raw bytes, so five bytes arrive with no
        // header and no question asked.
        QCOMPARE(m_sim->command("send 1 \\x73\\x01abc"), QByteArray());
        QVERIFY(QTest::qWaitFor([&] { return d.socket().bytesAvailable() >= 5; }, 2000));
        QCOMPARE(d.socket().readAll(), QByteArray("\x73\x01"
                                                  "abc"));
    }

    void shortMessagesAndBadCommandsAreReported()
    {
        Client c(start());
        // Two bytes are shorter than the four-byte header. The simulator traces that and sends
        // nothing back, which is why only the trace is awaited, for up to 20 seconds.
        QVERIFY(c.socket().write("1\x03") == 2);
        QTRY_VERIFY_WITH_TIMEOUT(m_sim->trace().last().text().contains("shorter than its header"),
                                 20000);
        QVERIFY(!c.socket().waitForReadyRead(0));
        QCOMPARE(c.socket().bytesAvailable(), 0);

        QVERIFY(m_sim->command("explode 1").contains("unknown command"));
        QVERIFY(m_sim->command("bogus").contains("unknown command"));
        QVERIFY(m_sim->command("advance soon").contains("usage"));
        QVERIFY(m_sim->command("churn 0").contains("usage"));
        QVERIFY(m_sim->command("alarm 9 x").contains("not in the scenario"));
        QVERIFY(m_sim->command("take 1 9 1 1").contains("level"));
        QVERIFY(m_sim->command("silent 1 0").contains("count"));
        QVERIFY(m_sim->command("event 1 dest=99 src=1").contains("dest"));
        QVERIFY(m_sim->command("event 1 dest=1 src=3 colour=red").contains("colour"));
        QVERIFY(m_sim->command("event 1 dest=1 src=3 start=noon").contains("start"));

        HwSim other;
        QString error;
        QVERIFY(!other.loadScenarioText("headend 1\nchannel 1 1 level=x\n", &error));
        QVERIFY2(error.startsWith("line 2:"), qPrintable(error));
        QVERIFY(!other.loadScenario("/nonexistent/file.scn", &error));
    }

    void traceRecordsBothDirections()
    {
        QTemporaryDir dir;
        Client c(start());
        QVERIFY(QTest::qWaitFor([&] { return m_sim->connectionCount(1) == 1; }, 2000));
        QVERIFY(m_sim->setTraceFile(dir.filePath("trace.txt")));
        m_sim->clearTrace();
        c.ask("=");
        QList<QByteArray> lines;
        for (const TraceLine &t : m_sim->trace())
            lines << t.text();
        QCOMPARE(lines.size(), 2);
        // The trace prints the raw list byte as the escape "\x03", with the printable header bytes
        // around it.
        const QByteArray in = c.lastHeader().left(2) + "\\x03" + c.lastHeader().mid(3) + "=";
        QVERIFY2(lines[0].endsWith(" HE1 in " + in), lines[0].constData());
        QVERIFY2(lines[1].endsWith(" HE1 out " + c.lastHeader().left(2) + "\\x03" +
                                   c.lastHeader().mid(3) + "\\xA1\\x04"),
                 lines[1].constData());
        bool ok = false;
        // The first space-separated field of a trace line must parse as a whole number.
        lines[0].split(' ').first().toLongLong(&ok);
        QVERIFY(ok);

        QFile file(dir.filePath("trace.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), lines.join('\n') + '\n');

        // escapeBytes writes non-printable bytes as upper-case \xHH and doubles a backslash.
        // unescapeBytes reverses this, and an escape with only one hex digit is left as literal
        // text.
        const QByteArray all = QByteArray::fromRawData("\x00\x01\\ A\xff\xce", 7);
        QCOMPARE(escapeBytes(all), QByteArray("\\x00\\x01\\\\ A\\xFF\\xCE"));
        QCOMPARE(unescapeBytes(escapeBytes(all)), all);
        QCOMPARE(unescapeBytes("a\\x4"), QByteArray("a\\x4")); // unfinished escape kept
    }

    // The program: ports on stdout, commands on stdin, the trace in a file.
    void programRunsScenarioAndReadsCommands()
    {
        const QString program = QCoreApplication::applicationDirPath() + "/vek-hwsim";
        if (!QFileInfo::exists(program))
            QSKIP("vek-hwsim is not built");
        QTemporaryDir dir;
        const QString scenario = dir.filePath("t.scn");
        QFile file(scenario);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Scenario);
        file.close();

        QProcess process;
        // Port 0 for head end 1 lets the system pick a free port, which the program prints as its
        // first line, "HE1 port N". The number starts at character 9.
        process.start(program, {"--scenario", scenario, "--port", "1=0", "--trace",
                                dir.filePath("t.trace"), "--quiet", "--poll-times"});
        QVERIFY(process.waitForStarted(5000));
        QVERIFY(QTest::qWaitFor([&] { return process.canReadLine(); }, 5000));
        const QByteArray first = process.readLine().trimmed();
        QVERIFY2(first.startsWith("HE1 port "), first.constData());
        const quint16 port = quint16(first.mid(9).toUInt());
        QVERIFY(port > 0);

        process.write("alarm 1 Fire in the hall\n");
        Client c(port);
        QVERIFY(c.connected());
        // Commands on stdin are handled while the program runs, so polling continues until alarm
        // flag byte 7 is set.
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QByteArray poll = c.ask("\n");
                return poll.size() > 7 && poll[7] == 1;
            },
            5000));
        QCOMPARE(c.ask("\x0e"), QByteArray("\x72"
                                           "Fire in the hall"));
        // The first poll, stamped once.
        QByteArray out;
        QVERIFY(QTest::qWaitFor(
            [&] {
                out += process.readAllStandardOutput();
                return out.contains("HE1 poll ");
            },
            2000));
        // With --poll-times, the first poll is written to stdout once, not once per poll.
        QCOMPARE(out.count("HE1 poll "), 1);

        process.write("quit\n");
        QVERIFY(process.waitForFinished(5000));
        QCOMPARE(process.exitCode(), 0);
        QFile trace(dir.filePath("t.trace"));
        QVERIFY(trace.open(QIODevice::ReadOnly));
        // The alarm answer's type byte 0x72 is the printable 'r', so the trace shows it as is,
        // before the text.
        QVERIFY(trace.readAll().contains(" HE1 out " + c.lastHeader().left(2) + "\\x03" +
                                         c.lastHeader().mid(3) + "rFire in the hall"));
    }
};

// Registers the class so the test program's shared main runs it with the other classes.
VEK_TEST(TestHwSim)
#include "tst_hwsim.moc"
