// Hostile head ends and a flood of stray time datagrams beside a well-behaved head end,
// over real loopback sockets: memory and the log stay bounded and the good head end is
// still polled on time.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>
#include <algorithm>
#include <array>
#include <memory>

#include "allsent.h"
#include "core/consolecore.h"
#include "core/consolestate.h"
#include "core/consolewindows.h"
#include "core/eventtable.h"
#include "core/eventtext.h"
#include "core/hslink.h"
#include "core/hssocket.h"
#include "core/log.h"
#include "core/receivepath.h"
#include "core/receivestate.h"
#include "core/sendpath.h"
#include "core/settings.h"
#include "core/timelink.h"
#include "core/winqueue.h"
#include "core/zoneclocks.h"
#include "delayproxy.h"
#include "platform/clocksetter.h"
#include "platform/failure.h"
#include "quietwindows.h"
#include "testhome.h"
#include "testregistry.h"
#include "tools/hwsim/hwsim.h"

using namespace vek;

#if defined(__SANITIZE_ADDRESS__)
// A flood keeps freeing memory; with the sanitizer's default quarantine of 256 MB the
// resident size would measure the quarantine rather than the console. A small one keeps
// the bound below about the console's own memory.
constexpr qint64 QuarantineMb = 32;
extern "C" const char *__asan_default_options()
{
    return "quarantine_size_mb=32";
}
#endif

namespace {

// Head ends 1 to 3 on line at the loopback ports given (index 0 unused), polled fast, and
// the time server on loopback too.
void configureLoopback(const std::array<quint16, 4> &ports)
{
    Settings &s = settings();
    for (int he = 1; he <= 3; ++he) {
        s.HEOnLine[he] = true;
        s.HEName[he] = "HE" + QByteArray::number(he);
        s.HEMainIP[he] = "127.0.0.1";
        s.HEPort[he] = QByteArray::number(ports[size_t(he)]);
        s.HEListNo[he] = 1;
        s.HERetryMS[he] = 50;
        s.HEChannels[he] = 4;
    }
    s.UseQRNTime = true;
    s.TimeServerIP = "127.0.0.1";
    s.TimeOffset = "+00:00:00";
    s.TimeNic = 1;
    s.BroadcastNic = "127.0.0.1";
    for (QDateTime &z : ZoneTimes())
        z = Clock::localNow();
}

QByteArray chr(int code)
{
    return QByteArray(1, static_cast<char>(static_cast<unsigned char>(code)));
}

// A head end that answers every message and keeps sending on its own: either endless
// parts of router and TMX status, or random bytes.
class HostilePeer : public QObject
{
public:
    enum Mode { EndlessStatus, RandomBytes };

    explicit HostilePeer(Mode mode) : m_mode(mode), m_rng(mode + 11)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *c = m_server.nextPendingConnection()) {
                m_peers.append(c);
                connect(c, &QTcpSocket::readyRead, this, [this, c] {
                    m_header = c->readAll().left(4);
                    c->write(m_header + body());
                });
            }
        });
        connect(&m_push, &QTimer::timeout, this, [this] {
            for (QTcpSocket *c : m_peers) {
                // Only while the console keeps up: the test is about the console, not
                // about filling the loopback buffers.
                if (c->bytesToWrite() < 256 * 1024)
                    c->write(m_header + body());
            }
        });
        m_push.start(2);
    }
    quint16 port() const { return m_server.serverPort(); }

private:
    QByteArray body()
    {
        if (m_mode == EndlessStatus) {
            m_flip = !m_flip;
            return m_flip ? chr(142) + chr(3) + QByteArray(4000, 'r')
                          : chr(152) + chr(5) + QByteArray(4000, 't');
        }
        QByteArray b(static_cast<qsizetype>(m_rng.bounded(3000)), '\0');
        for (char &ch : b)
            ch = static_cast<char>(m_rng.bounded(256));
        return b;
    }

    Mode m_mode;
    QRandomGenerator m_rng;
    bool m_flip = false;
    // Unasked messages carry the header of the last message the console sent.
    QByteArray m_header = "1000";
    QTcpServer m_server;
    QList<QTcpSocket *> m_peers;
    QTimer m_push;
};

qint64 residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

void runFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Binds the console's time link to a free pair of loopback ports.
bool bindTimeLink(ConsoleCore &core)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        settings().TimeServerPort =
            QByteArray::number(40000 + QRandomGenerator::global()->bounded(20000));
        try {
            core.timeLink().configure();
            core.timeLink().bind();
            return true;
        } catch (const Failure &) {
        }
    }
    return false;
}

// The longest gap between the polls a head end received from trace line `from` on, and
// how many there were.
std::pair<qint64, int> pollGaps(const sim::HwSim &sim, int headEnd, qsizetype from)
{
    qint64 worst = 0;
    qint64 last = -1;
    int count = 0;
    for (qsizetype i = from; i < sim.trace().size(); ++i) {
        const sim::TraceLine &l = sim.trace().at(i);
        if (l.headEnd != headEnd || l.direction != "in" || l.bytes.mid(4) != "\n")
            continue;
        if (last >= 0)
            worst = std::max(worst, l.ms - last);
        last = l.ms;
        ++count;
    }
    return {worst, count};
}

// The trouble windows the console raises, by head end.
class TroubleWindows : public QuietWindows
{
public:
    void showTroubleWindow(int headEnd) override { raised.append(headEnd); }
    QList<int> raised;
};

} // namespace

class TestHostilePeers : public QObject
{
    Q_OBJECT
private slots:
    void hostileHeadEndsAndADatagramFloodLeaveTheGoodHeadEndPolled()
    {
        TestHome home;
        resetConsoleState();
        sim::HwSim sim;
        QString error;
        QVERIFY2(sim.loadScenarioText("headend 1 zone=4 minutes=30 list=1\n", &error) &&
                     sim.listenAll(&error),
                 qPrintable(error));
        HostilePeer status(HostilePeer::EndlessStatus);
        HostilePeer noise(HostilePeer::RandomBytes);
        const std::array<quint16, 4> ports = {0, sim.port(1), status.port(), noise.port()};

        configureLoopback(ports);
        for (int he = 1; he <= 3; ++he)
            settings().HEAlarm[he] = false;

        QuietWindows windows;
        ConsoleCore core(&windows);
        QVERIFY(bindTimeLink(core));
        QUdpSocket flood;
        QTimer floodTimer;
        QObject::connect(&floodTimer, &QTimer::timeout, [&] {
            for (int i = 0; i < 50; ++i)
                flood.writeDatagram(i % 2 ? QByteArray("junk") : QByteArray("r99:99:99"),
                                    QHostAddress::LocalHost, core.timeLink().localPort());
        });

        HsLink &link = core.hsLink();
        link.setRetryIntervals();
        link.connectHeadEnds(false);
        runFor(300);
        const qint64 rssBefore = residentKb();
        link.start();
        floodTimer.start(1);
        constexpr int RunMs = 4000;
        runFor(RunMs);
        floodTimer.stop();

        // The good head end: polled about every 0.25 s all along.
        QList<qint64> polls;
        for (const sim::TraceLine &l : sim.trace()) {
            if (l.headEnd == 1 && l.direction == "in" && l.bytes.mid(4) == "\n")
                polls.append(l.ms);
        }
        QVERIFY2(polls.size() >= RunMs / 250 / 2, QByteArray::number(polls.size()).constData());
        qint64 worst = 0;
        for (qsizetype i = 1; i < polls.size(); ++i)
            worst = std::max(worst, polls[i] - polls[i - 1]);
        // 0.25 s nominal; the bound leaves room for a loaded machine and sanitizers.
        QVERIFY2(worst < 1500, QByteArray::number(worst).constData());

        // The hostile ones were heard, and what they sent stays capped.
        QCOMPARE(RTRBuffer(2, 3).size(), MaxStatusText);
        QCOMPARE(TMXBuffer(2, 5).size(), MaxStatusText);
        for (int he = 2; he <= 3; ++he)
            QVERIFY(sendQueueSize(he) <= SendQueueLongAt + 3);
        const qint64 grownKb = residentKb() - rssBefore;
#if defined(__SANITIZE_ADDRESS__)
        // Freed blocks wait in the sanitizer's quarantine before reuse (its size is set
        // below for this program), and the quarantine has its shadow memory too.
        constexpr qint64 QuarantineKb = QuarantineMb * 1024 * 5 / 4;
#else
        constexpr qint64 QuarantineKb = 0;
#endif
        QVERIFY2(grownKb < 200 * 1024 + QuarantineKb, QByteArray::number(grownKb).constData());

        // A handful of lines of each kind, not one per datagram or part.
        const QByteArray log = home.readLog();
        QVERIFY(log.contains("no time answer"));
        QVERIFY(log.contains("longer than 65536"));
        QVERIFY2(log.count('\n') < 200, log.right(2000).constData());
        QCOMPARE(log.count("no time answer"), 1);
        QCOMPARE(log.count("of head end 2 is longer than"), 1);
        resetConsoleState();
    }

    // Valid time answers flooding the time port and a server that dies: the log stays
    // small and says once which server was lost and why; the others are polled on.
    void aTimeFloodAndALostServerLeaveTheLogSmall()
    {
        TestHome home;
        resetConsoleState();
        const QByteArray dryRun = qgetenv("VEK_CLOCK_DRY_RUN");
        qputenv("VEK_CLOCK_DRY_RUN", "1");
        // Never let this test reach the real clock.
        QVERIFY(dynamic_cast<DryRunClockSetter *>(&ClockSetter::current()));
        sim::HwSim sim;
        QString error;
        QVERIFY2(sim.loadScenarioText("headend 1 zone=4 minutes=30 list=1\n"
                                      "headend 2 zone=4 minutes=30 list=1\n"
                                      "headend 3 zone=4 minutes=30 list=1\n",
                                      &error) &&
                     sim.listenAll(&error),
                 qPrintable(error));
        configureLoopback({0, sim.port(1), sim.port(2), sim.port(3)});

        QuietWindows windows;
        ConsoleCore core(&windows);
        QVERIFY(bindTimeLink(core));
        QUdpSocket flood;
        QTimer floodTimer;
        QObject::connect(&floodTimer, &QTimer::timeout, [&] {
            for (int i = 0; i < 50; ++i)
                flood.writeDatagram(i % 2 ? QByteArray("r03:04:05") : QByteArray("r23:45:06"),
                                    QHostAddress::LocalHost, core.timeLink().localPort());
        });
        HsLink &link = core.hsLink();
        link.setRetryIntervals();
        link.connectHeadEnds(false);
        link.start();
        link.timeBoot_Timer();
        floodTimer.start(1);
        runFor(1000);

        // The server of head end 2 dies; operators go on commanding it.
        const qsizetype killedAt = sim.trace().size();
        QVERIFY(sim.command("close 2").isEmpty());
        QTimer commands;
        QObject::connect(&commands, &QTimer::timeout, [] {
            WINADD("[" + QByteArray(30, '1'), 2);
            SendHS(2, "e02001001", 0);
        });
        commands.start(20);
        runFor(2500);
        commands.stop();
        floodTimer.stop();
        runFor(300);

        const QByteArray log = home.readLog();
        QVERIFY2(log.size() < 1024 * 1024, QByteArray::number(log.size()).constData());
        QCOMPARE(log.count("Clock not set (dry run)"), 1);
        QCOMPARE(log.count("Hardware Server of head end"), 1);
        QVERIFY2(log.contains("Hardware Server of head end 2 (HE2) lost: 127.0.0.1 (Main), since "),
                 log.constData());
        QVERIFY(log.contains(", closed by the peer"));
        QCOMPARE(log.count("not sent, its link is down"), 1);
        QCOMPARE(sendQueueSize(2), 0);
        QCOMPARE(winQueueSize(2), 0);
        for (int he : {1, 3}) {
            const auto [worst, polls] = pollGaps(sim, he, killedAt);
            QVERIFY2(polls >= 4, QByteArray::number(polls).constData());
            // 0.25 s nominal; the bound leaves room for a loaded machine and sanitizers.
            QVERIFY2(worst < 1500, QByteArray::number(worst).constData());
        }
        qputenv("VEK_CLOCK_DRY_RUN", dryRun);
        resetConsoleState();
    }

    // A head end far away (each chunk held 150 ms each way, its Retry_MS 500) gets every
    // command and imported row sent to it; one that connects and never answers is logged
    // as lost and raised within 40 s, while the others go on. One whose server stops with
    // a command in flight gets that command once when it goes on after being lost.
    void aFarHeadEndGetsEverythingAndASilentOneIsLost()
    {
        TestHome home;
        resetConsoleState();
        sim::HwSim sim;
        QString error;
        QVERIFY2(sim.loadScenarioText("headend 1 zone=4 minutes=30 list=1\n"
                                      "headend 3 zone=4 minutes=30 list=1\n"
                                      "headend 4 zone=4 minutes=30 list=1\n",
                                      &error) &&
                     sim.listenAll(&error),
                 qPrintable(error));
        DelayProxy far(sim.port(1), 150);
        QTcpServer silent; // the system accepts its connections; nothing is ever read
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        DelayProxy stopping(sim.port(4), 0);
        configureLoopback({0, far.port(), silent.serverPort(), sim.port(3)});
        settings().HERetryMS[1] = 500;
        Settings &s = settings();
        s.HEOnLine[4] = true;
        s.HEName[4] = "HE4";
        s.HEMainIP[4] = "127.0.0.1";
        s.HEPort[4] = QByteArray::number(stopping.port());
        s.HEListNo[4] = 1;
        // Long enough that the command sent again is not re-sent before its answer on a busy
        // machine.
        s.HERetryMS[4] = 1000;
        s.HEChannels[4] = 4;

        TroubleWindows windows;
        ConsoleCore core(&windows);
        HsLink &link = core.hsLink();
        link.setRetryIntervals();
        link.connectHeadEnds(false);
        link.start();
        link.timeBoot_Timer();
        QElapsedTimer started;
        started.start();

        // Head end 4's server stops once it answers, with a command on its way.
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(sim.trace().cbegin(), sim.trace().cend(),
                                             [](const sim::TraceLine &l) {
                                                 return l.headEnd == 4 && l.direction == "out";
                                             }),
                                 10000);
        // Nothing in flight, so the command below is what the stopped server leaves unanswered
        // (a request of the start-up download in flight instead would be the one sent again).
        QVERIFY(allSent(4));
        stopping.setPaused(true);
        EventRec held;
        held.InUse = true;
        held.HeadEnd = 4;
        held.Status = StatusOnHold;
        held.EventDate = Clock::today();
        held.StartTime = "23:00:00";
        held.EndTime = "23:30:00";
        held.EventKey = "HELD" + QByteArray(28, 'H');
        const QByteArray hold = "Q" + EventToString(held);
        SendHS(4, hold, 0);
        // Copies of the command in what reached the server, however its reads cut it.
        const auto receivedHold = [&] {
            QByteArray in;
            for (const sim::TraceLine &l : sim.trace()) {
                if (l.headEnd == 4 && l.direction == "in")
                    in += l.bytes;
            }
            return int(in.count(hold));
        };

        // Operators' commands and imported rows, as their senders queue them.
        QList<QByteArray> bodies;
        QTimer senders;
        QObject::connect(&senders, &QTimer::timeout, [&] {
            const int k = int(bodies.size()) / 2;
            const QByteArray command = "[" + chr(1 + k % 24);
            EventRec row;
            row.InUse = true;
            row.HeadEnd = 1;
            row.Status = StatusActive;
            row.EventDate = Clock::today();
            row.StartTime = "23:00:00";
            row.EndTime = "23:30:00";
            row.EventKey = "SOAK" + QByteArray::number(1000 + k) + QByteArray(24, 'K');
            row.Description = "Imported " + QByteArray::number(k);
            const QByteArray imported = "Q" + EventToString(row);
            SendHS(1, command, 0);
            WINADD(imported, 1);
            bodies << command << imported;
            if (bodies.size() >= 24)
                senders.stop();
        });
        senders.start(400);

        const auto received = [&] {
            QSet<QByteArray> in;
            for (const sim::TraceLine &l : sim.trace()) {
                if (l.headEnd == 1 && l.direction == "in")
                    in.insert(l.bytes.mid(4));
            }
            qsizetype n = 0;
            for (const QByteArray &b : bodies)
                n += in.contains(b) ? 1 : 0;
            return n;
        };
        while (started.elapsed() < 40000 && (!windows.raised.contains(2) || !HeadEndLost(4) ||
                                             senders.isActive() || received() < bodies.size()))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCOMPARE(receivedHold(), 0);
        stopping.setPaused(false);
        // The message and its four re-sends, held while the server stood, then the one sent
        // again once it answers.
        QTRY_VERIFY_WITH_TIMEOUT(receivedHold() >= 6 && !HeadEndLost(4), 20000);
        runFor(1000);

        QCOMPARE(received(), bodies.size());
        QCOMPARE(receivedHold(), 6);
        QVERIFY(sim.event(4, held.EventKey).has_value());
        std::sort(windows.raised.begin(), windows.raised.end());
        QCOMPARE(windows.raised, (QList<int>{2, 4}));
        QVERIFY(HeadEndLost(2));
        QVERIFY(!HeadEndLinkDown(1) && !HeadEndLinkDown(3) && !HeadEndLinkDown(4));
        const QByteArray log = home.readLog();
        QCOMPARE(log.count("Hardware Server of head end"), 3);
        QVERIFY2(log.contains("Hardware Server of head end 2 (HE2) lost: 127.0.0.1 (Main), since "),
                 log.constData());
        QVERIFY(log.contains(", no answer within the re-send cycle"));
        QVERIFY(log.contains("Hardware Server of head end 4 (HE4) answers again"));
        QVERIFY(!log.contains("gave up"));
        resetConsoleState();
    }
};

VEK_TEST(TestHostilePeers)
#include "tst_hostilepeers.moc"
