// The administrator options and the server status window against the simulated Hardware
// Server: what reaches the server, paced as the console sends it, and where its router
// ends up.

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include "allsent.h"
#include "channelrig.h"
#include "channelview/frmadmin.h"
#include "channelview/frmserverstatus.h"
#include "testregistry.h"

using namespace vek;
using chanrig::ChannelRig;

namespace {

// Channel entries 1..255 of head end 1 on levels 1..3, output and default input equal to
// the index; visible(i) tells which are not hidden. Every third visible output starts on a
// substitute (input 900). Two events wait on the server.
QByteArray sendHomeScenario(const std::function<bool(int)> &visible)
{
    // Head end 1 with list 1; each channel line puts entry i on level 1 + i % 3, so entry 20 lands
    // on level 3 and entry 40 on level 2.
    QByteArray s = "headend 1 zone=4 minutes=30 list=1\n";
    for (int i = 1; i <= 255; ++i) {
        s += "channel 1 " + QByteArray::number(i) + " name=CH" + QByteArray::number(i) +
             " num=" + QByteArray::number(i) + " level=" + QByteArray::number(1 + i % 3) +
             " def=" + QByteArray::number(i) + " out=" + QByteArray::number(i) +
             (visible(i) ? "" : " hidden=1") + "\n";
    }
    // A visible entry divisible by 3 starts with input 900 on its output. With twelveVisible these
    // are 60, 120, 180 and 240, so four of the twelve start away from home.
    for (int i = 1; i <= 255; ++i) {
        if (visible(i) && i % 3 == 0)
            s += "router 1 " + QByteArray::number(1 + i % 3) + " 900 " + QByteArray::number(i) +
                 "\n";
    }
    // Two events on head end 1, so the delete-all test has something for the server to remove.
    s += "event 1 key=2612090000000001 dest=3 src=6 start=+2h dur=30m\n";
    s += "event 1 key=2612090000000002 dest=6 src=3 start=+3h dur=30m\n";
    return s;
}

// The server keeps keys padded with "0" to 32 characters.
QByteArray serverKey(int n)
{
    // serverKey(1) is "26120900000000" + "01", the 16-character key of the first event, padded
    // with '0' up to 32 characters to match how the console finds it.
    return ("26120900000000" + QByteArray::number(n).rightJustified(2, '0')).leftJustified(32, '0');
}

bool twelveVisible(int i)
{
    // Multiples of 20 up to 240: 20, 40, …, 240, twelve entries.
    return i % 20 == 0 && i <= 240;
}

// Every question answered Yes.
struct Yes
{
    ScopedDialogHandler handler{[](const DialogRequest &r) {
        DialogAnswer a;
        // Where Yes is not offered, as on a plain message, the answer is Ok.
        a.button = (r.buttons & QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        return a;
    }};
};

// Hidden entries are skipped; each visible output i must carry input i on its level.
bool allHome(const ChannelRig &rig, const std::function<bool(int)> &visible)
{
    for (int i = 1; i <= 255; ++i) {
        if (visible(i) && rig.sim.routerInput(1, 1 + i % 3, i) != i)
            return false;
    }
    return true;
}

frmAdmin *adminFor(ChannelRig &rig, int user)
{
    // The user is set before the window opens, so the window and its privilege checks see this
    // user.
    users().CurrentUser = qint16(user);
    frmAdmin *a = openAdminOptions(rig.main.get());
    // Both lists are set to their first entry, head end 1, the only one on line here, and each
    // click handler is also called directly.
    a->imgCmbHE1()->setCurrentIndex(0);
    a->imgCmbHE1_Click(0);
    a->imgCmbHE2()->setCurrentIndex(0);
    a->imgCmbHE2_Click(0);
    return a;
}

} // namespace

class TestAdminWire : public QObject
{
    Q_OBJECT

private slots:
    void sendHomeTwelveInTwoPacedMessages()
    {
        // 255 entries are requested; start returns once entry 255 carries number 255, so the whole
        // table is in.
        ChannelRig rig(sendHomeScenario(twelveVisible), 255);
        QVERIFY(rig.start(255, 255));
        // Precondition: some of the twelve outputs start on the substitute.
        QVERIFY(!allHome(rig, twelveVisible));
        Yes yes;
        QPointer<frmAdmin> a = adminFor(rig, chanrig::Admin);
        QCOMPARE(a->selHE1(), 1);
        // Only what the console sends after this trace index counts.
        const qsizetype from = rig.mark();
        a->cmdOK1_Click();
        // Two questions: the confirmation, then the last chance, both answered Yes.
        QCOMPARE(yes.handler.requests().size(), 2);
        QCOMPARE(yes.handler.requests()[1].text,
                 QStringLiteral("Are you really sure (last chance to stop)?"));
        // The run is under way right after the click. The window then closes and deletes itself,
        // which nulls the QPointer.
        QVERIFY(a->running() && a->progBar()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(a == nullptr, 5000);

        const QList<sim::TraceLine> sent = rig.messages('\x11', from);
        QCOMPARE(sent.size(), 2);
        // Ten entries per message, in entry order, each as level (2 digits), input (3) and output
        // (3): "03020020" is entry 20 on level 3, input 20, output 20. The twelve entries go as 10
        // + 2.
        QCOMPARE(sent[0].bytes.mid(4), QByteArray("\x11/03020020/02040040/01060060/03080080/"
                                                  "02100100/01120120/03140140/02160160/01180180/"
                                                  "03200200"));
        QCOMPARE(sent[1].bytes.mid(4), QByteArray("\x11/02220220/01240240"));
        const qint64 gap = sent[1].ms - sent[0].ms;
        // The second message follows the first after a pause, not at once.
        QVERIFY2(gap >= 400 && gap <= 2000, QByteArray::number(gap).constData());
        QTRY_VERIFY(allHome(rig, twelveVisible));
        const QByteArray log = rig.home.readLog();
        QVERIFY(log.contains("Send all channels home started on Head End 1"));
        QVERIFY(log.contains("Send all channels home finished on Head End 1: 2 message(s) "
                             "acknowledged, 0 given up"));

        // A server that takes nothing: the end line says so rather than "sent" (what it
        // did not answer waits for it to answer again).
        rig.sim.command("silent 1");
        // A silent server and a 50 ms retry, applied by setRetryIntervals, so the run ends with
        // messages still unanswered rather than waiting for the default 30 s.
        settings().HERetryMS[1] = 50;
        rig.link().setRetryIntervals();
        a = adminFor(rig, chanrig::Admin);
        // The interval of the window's timeTake timer is cut to 40 ms so the run finishes within
        // the wait.
        a->timeTake().setInterval(40);
        a->cmdOK1_Click();
        QTRY_VERIFY_WITH_TIMEOUT(a == nullptr, 10000);
        QVERIFY(rig.home.readLog().contains("Send all channels home finished on Head End 1: 0 "
                                            "message(s) acknowledged, 0 given up, 2 not answered"));
    }

    void sendHomeOfAllEntriesRunsToTheEndWhateverTheWindowIsAsked()
    {
        // All 255 entries visible; every third starts on input 900.
        const auto all = [](int) { return true; };
        ChannelRig rig(sendHomeScenario(all), 255);
        QVERIFY(rig.start(255, 255));
        Yes yes;
        QPointer<frmAdmin> a = adminFor(rig, chanrig::Admin);
        // The window must be active first, so the later switch to the main window is a real move
        // of activation.
        QVERIFY(QTest::qWaitForWindowActive(a));
        a->timeTake().setInterval(40);
        const qsizetype from = rig.mark();
        a->cmdOK1_Click();
        // Two messages out means the run has started before the window is disturbed.
        QVERIFY(QTest::qWaitFor([&] { return rig.messages('\x11', from).size() >= 2; }, 5000));
        // Another window takes the focus, then Done and the title-bar X: the run goes on.
        rig.main->activateWindow();
        QTRY_COMPARE(QGuiApplication::focusWindow(), rig.main->windowHandle());
        QVERIFY(a && a->running());
        // Neither Done nor the close request stops a running send; the window only goes once the
        // run ends.
        a->cmdDone_Click();
        a->close();
        QVERIFY(a && a->running());
        QTRY_VERIFY_WITH_TIMEOUT(a == nullptr, 10000);

        const QList<sim::TraceLine> sent = rig.messages('\x11', from);
        // 255 entries give 25 full messages and one of 5. Each entry takes 9 bytes ("/" plus 8
        // digits) after the code byte, so a full body is 1 + 10·9 = 91 and the last is 1 + 5·9 =
        // 46.
        QCOMPARE(sent.size(), 26);
        for (int k = 0; k < 25; ++k)
            QCOMPARE(sent[k].bytes.size() - 4, 91);
        QCOMPARE(sent[25].bytes.size() - 4, 46);
        QTRY_VERIFY(allHome(rig, all));
    }

    void anOperatorGetsThePrivilegeMessageAndNothingIsSent()
    {
        // Only three entries are requested, enough to start; start waits for entry 3.
        ChannelRig rig(sendHomeScenario(twelveVisible), 3);
        QVERIFY(rig.start(3, 3));
        Yes yes;
        QPointer<frmAdmin> a = adminFor(rig, chanrig::Operator);
        const qsizetype from = rig.mark();
        // Each of the three actions is refused with the same message, so three dialogs and no run.
        a->cmdESNI_Click();
        a->cmdOK1_Click();
        a->cmdOK2_Click();
        QCOMPARE(yes.handler.requests().size(), 3);
        for (const DialogRequest &q : yes.handler.requests()) {
            QCOMPARE(q.title, QStringLiteral("Problem"));
            QCOMPARE(q.text, QStringLiteral("The current user does not have the privileges to "
                                            "change information."));
        }
        QVERIFY(a && !a->running());
        // Once the queues drain, the trace holds everything sent, and none of it may be ESNI
        // ("X"), send-home (0x11) or delete-all (0x14).
        QVERIFY(allSent(1));
        for (const QByteArray &b : rig.bodies(from))
            QVERIFY2(!b.startsWith('X') && !b.startsWith('\x11') && !b.startsWith('\x14'),
                     b.constData());
    }

    void headEndChecksAndTheLastChance()
    {
        ChannelRig rig(sendHomeScenario(twelveVisible), 3);
        QVERIFY(rig.start(3, 3));
        users().CurrentUser = chanrig::Admin;
        QPointer<frmAdmin> a = openAdminOptions(rig.main.get());
        // Only head ends on line are offered, and none is chosen.
        QCOMPARE(a->imgCmbHE1()->count(), 1);
        QCOMPARE(a->imgCmbHE1()->currentIndex(), -1);
        QCOMPARE(a->selHE1(), 0);
        int asked = 0;
        ScopedDialogHandler lastNo([&](const DialogRequest &r) {
            DialogAnswer ans;
            // Non-question messages get Ok. Of the Yes/No questions, the second is answered No and
            // the others Yes, so the last chance is refused.
            ans.button = !(r.buttons & QMessageBox::Yes) ? QMessageBox::Ok
                         : ++asked == 2                  ? QMessageBox::No
                                                         : QMessageBox::Yes;
            return ans;
        });
        const qsizetype from = rig.mark();
        // With no head end chosen, the check comes before any question.
        a->cmdOK1_Click();
        QCOMPARE(lastNo.requests().last().text,
                 QStringLiteral("There is no valid head end selected."));
        // Any change of the list is the choice, not only a click (the wheel, the keys).
        a->imgCmbHE2()->setCurrentIndex(0);
        QCOMPARE(a->selHE2(), 1);
        // Removing access to head end 1 must give the refusal that names it.
        users().UserHEAccess[chanrig::Admin][1] = false;
        a->cmdOK2_Click();
        QCOMPARE(lastNo.requests().last().text,
                 QStringLiteral("The current user does not have the privileges to change "
                                "information on Head End 1."));
        users().UserHEAccess[chanrig::Admin][1] = true;
        a->cmdOK2_Click();
        // The last request is the second question, answered No, so nothing is deleted.
        QCOMPARE(lastNo.requests().last().title, QStringLiteral("Delete All Events"));
        QCOMPARE(lastNo.requests().last().text,
                 QStringLiteral("Are you really sure (last chance to stop)?"));
        // The refused window stays open, and after the queues drain no 0x14 body was sent.
        QVERIFY(a != nullptr);
        QVERIFY(allSent(1));
        for (const QByteArray &b : rig.bodies(from))
            QVERIFY2(!b.startsWith('\x14'), b.constData());
    }

    void esniAndClearAllReachTheServer()
    {
        ChannelRig rig(sendHomeScenario(twelveVisible), 3);
        QVERIFY(rig.start(3, 3));
        // The console must have the server's events in its table before they can be seen to
        // disappear.
        QVERIFY(QTest::qWaitFor([] { return findEventSlot(1, serverKey(2)) >= 0; }, 5000));
        Yes yes;
        QPointer<frmAdmin> a = adminFor(rig, chanrig::Admin);
        qsizetype from = rig.mark();
        a->cmdESNI_Click();
        // ESNI sends a body of just "X", then the window closes by itself.
        QVERIFY(rig.waitForBody("X", from));
        QTRY_VERIFY(a == nullptr);

        a = adminFor(rig, chanrig::Admin);
        from = rig.mark();
        a->cmdOK2_Click();
        // After both Yes answers, delete-all sends 0x14.
        QVERIFY(rig.waitForBody("\x14", from));
        QTRY_VERIFY(a == nullptr);
        // The server reports each deletion, and the console's table empties.
        QTRY_VERIFY_WITH_TIMEOUT(
            findEventSlot(1, serverKey(1)) < 0 && findEventSlot(1, serverKey(2)) < 0, 5000);
        // The server's own list is empty too.
        QVERIFY(rig.sim.events(1).isEmpty());
    }

    void serverStatusShowsEachLink()
    {
        ChannelRig rig(sendHomeScenario(twelveVisible), 3);
        QVERIFY(rig.start(3, 3));
        rig.main->menuWindow_Click(MenuWindow::ServerStatus);
        QPointer<frmServerStatus> s = openServerStatus(rig.main.get());
        // The rig names every head end, so labels up to 12 show names even when off line.
        QCOMPARE(s->lblName(1)->text(), QStringLiteral("Head End 1"));
        QCOMPARE(s->lblName(12)->text(), QStringLiteral("Head End 12"));
        // The timer handler is called directly so the labels are filled now, not at the next tick.
        s->timeStatus_Timer();
        QVERIFY2(s->lblStatus(1)->text().startsWith(QStringLiteral("Connected, last answer ")),
                 qPrintable(s->lblStatus(1)->text()));
        // Head end 2 is not in the scenario, so the rig left it off line.
        QCOMPARE(s->lblStatus(2)->text(), QStringLiteral("Off line"));
        QVERIFY(s->timeStatus().isActive());
        // The server goes away: the link shows it within its next ticks.
        QCOMPARE(rig.sim.command("close 1"), QByteArray());
        // Either the status text moves on from a fresh answer or the socket has dropped; both show
        // the loss.
        QTRY_VERIFY_WITH_TIMEOUT(s->lblStatus(1)->text() !=
                                         QStringLiteral("Connected, last answer 0 s ago") ||
                                     !rig.link().socket(1)->isConnected(),
                                 5000);
        // The Close button deletes the window, which nulls the QPointer.
        s->cmdClose()->click();
        QTRY_VERIFY(s == nullptr);
    }
};

VEK_TEST(TestAdminWire)
#include "tst_adminwire.moc"
