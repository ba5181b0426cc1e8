/*
 * Exercises the time server simulator over real UDP sockets on the loopback address. Each test
 * starts a TimeServerSim on a port the system picks, and ask() sends one datagram and watches the
 * server's request and ignored counters before it reads any reply. The tests check answers under a
 * manual clock in current, skewed, fixed and raw modes. They also check that any datagram other
 * than a single request byte is counted as ignored and gets no answer, and that sendAnswer pushes
 * an answer to a port that asked nothing.
 */
#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>

#include "platform/clock.h"
#include "testregistry.h"
#include "tools/timesim/timeserversim.h"

using namespace vek;

namespace {
const QHostAddress Loopback(QStringLiteral("127.0.0.1"));
}

class TestTimeSim : public QObject
{
    Q_OBJECT

    // Sends one datagram to the server and returns the answer, or nothing when the server
    // read it as no request.
    static QByteArray ask(TimeServerSim &server, const QByteArray &request)
    {
        QUdpSocket client;
        // Port 0 lets the system pick a free port; on failure the returned marker text makes the
        // caller's comparison fail.
        if (!client.bind(Loopback, 0))
            return "bind failed";
        // The counters are read before sending, so the wait below sees this datagram's effect
        // rather than an earlier one.
        const int requests = server.requests();
        const int ignored = server.ignored();
        client.writeDatagram(request, Loopback, server.port());
        if (!QTest::qWaitFor(
                [&] { return server.requests() > requests || server.ignored() > ignored; }, 20000))
            return "not read";
        // Requests did not move, so the ignored counter did: the server read the datagram as no
        // request.
        if (server.requests() == requests)
            return {};
        if (!QTest::qWaitFor([&] { return client.hasPendingDatagrams(); }, 20000))
            return "no answer";
        return client.receiveDatagram().data();
    }

private slots:
    void answersTheRequestByteWithTheTime()
    {
        // Starting ten seconds before midnight lets a 20 second skew cross into the next day.
        ManualClock clock(QDateTime(QDate(2026, 12, 9), QTime(23, 59, 50)));
        ScopedClock scope(clock);
        TimeServerSim server;
        QVERIFY(server.listen(Loopback, 0));
        const QByteArray request(1, TimeServerSim::RequestByte);

        QCOMPARE(ask(server, request), QByteArray("r23:59:50"));
        server.answerSkewed(20); // wraps over midnight
        QCOMPARE(ask(server, request), QByteArray("r00:00:10"));
        server.answerSkewed(-3600);
        QCOMPARE(ask(server, request), QByteArray("r22:59:50"));
        server.answerFixedTime(QTime(1, 2, 3));
        // The fixed answer ignores the clock, while the later current-time answer shows the five
        // seconds: 23:59:50 + 5 s = 23:59:55.
        clock.advanceMs(5000);
        QCOMPARE(ask(server, request), QByteArray("r01:02:03"));
        server.answerRaw("r1:02:03");
        QCOMPARE(ask(server, request), QByteArray("r1:02:03"));
        server.answerCurrentTime();
        QCOMPARE(ask(server, request), QByteArray("r23:59:55"));
        // Every ask above, the raw one included, counts as a request, six in all.
        QCOMPARE(server.requests(), 6);
    }

    void otherDatagramsGetNoAnswer()
    {
        TimeServerSim server;
        QVERIFY(server.listen(Loopback, 0));
        QVERIFY(ask(server, "x").isEmpty());
        // Two request bytes are ignored as well: only a datagram of exactly one request byte
        // counts.
        QVERIFY(ask(server, QByteArray(2, TimeServerSim::RequestByte)).isEmpty());
        QVERIFY(ask(server, QByteArray(1, 15)).isEmpty());
        QCOMPARE(server.requests(), 0);
        QCOMPARE(server.ignored(), 3);
    }

    void sendsUnasked()
    {
        TimeServerSim server;
        QVERIFY(server.listen(Loopback, 0));
        QUdpSocket client;
        QVERIFY(client.bind(Loopback, 0));
        server.answerRaw("garbage");
        QVERIFY(server.sendAnswer(Loopback, client.localPort()));
        QTRY_VERIFY(client.hasPendingDatagrams());
        const QNetworkDatagram d = client.receiveDatagram();
        QCOMPARE(d.data(), QByteArray("garbage"));
        // The unasked answer leaves from the server's listening port, not from a separate socket.
        QCOMPARE(d.senderPort(), int(server.port()));
    }
};

VEK_TEST(TestTimeSim)
#include "tst_timesim.moc"
