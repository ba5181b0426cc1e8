// The Event View's commands and the event dialogs against the simulated Hardware Server:
// the console downloads the server's events, the operator acts on them, and the bodies
// that reach the server (its trace, direction "in") are checked, as is what the server
// made of them.

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <memory>

#include "allsent.h"
#include "core/channelentries.h"
#include "core/channeltable.h"
#include "core/consolecore.h"
#include "core/consolestate.h"
#include "core/eventkeys.h"
#include "core/eventstore.h"
#include "core/eventtable.h"
#include "core/eventtext.h"
#include "core/hslink.h"
#include "core/hssocket.h"
#include "core/receivepath.h"
#include "core/receivestate.h"
#include "core/selection.h"
#include "core/sendpath.h"
#include "core/settings.h"
#include "core/systemoptions.h"
#include "core/users.h"
#include "core/winqueue.h"
#include "core/zoneclocks.h"
#include "dialogs/addeventform.h"
#include "dialogs/frmasrun.h"
#include "dialogs/frmonair.h"
#include "eventview/eventcommands.h"
#include "eventview/groupcommands.h"
#include "platform/clock.h"
#include "platform/widgets/dialogseam.h"
#include "quietwindows.h"
#include "testhome.h"
#include "testregistry.h"
#include "tools/hwsim/hwsim.h"

using namespace vek;
using vek::sim::HwSim;

namespace {

// Indexes into the users() tables for the two test accounts.
constexpr int Operator = 1;
constexpr int Admin = 2;

QByteArray chr(int code)
{
    // Casting through unsigned char keeps only the low eight bits of code, so chr(12) is the
    // single byte 12.
    return QByteArray(1, static_cast<char>(static_cast<unsigned char>(code)));
}

// The server keeps keys padded with "0" to 32 characters.
QByteArray key(int n)
{
    // For example, key(4) is "2612090000000004" followed by sixteen '0' characters, which matches
    // the scenario's key for event 4 as the server stores it.
    return ("26120900000000" + QByteArray::number(n).rightJustified(2, '0')).leftJustified(32, '0');
}

// Head end 1 with four channels and one event per case; every event has its own key.
const QByteArray Scenario = R"(headend 1 zone=4 minutes=30 list=1
channel 1 1 name=ALPHA num=101 level=3 def=1 src="Alpha" out=1 dest="Alpha 101" backup=9
channel 1 2 name=BRAVO num=102 level=3 def=2 src="Bravo" out=2 dest="Bravo 102" backup=7
channel 1 3 name=CHARLIE num=103 level=3 def=3 src="Charlie" out=3 dest="Charlie 103" backup=8
channel 1 5 name=ECHO num=105 level=3 def=5 src="Echo" out=5 dest="Echo 105"
event 1 key=2612090000000001 dest=1 src=2 start=+3h status=1 desc="Hold me"
event 1 key=2612090000000002 dest=1 src=2 start=+4h status=3 desc="Held already"
event 1 key=2612090000000003 dest=1 src=2 start=+5h status=0 desc="Broken feed"
event 1 key=2612090000000004 dest=2 src=3 start=+6h status=1 desc="Delete me"
event 1 key=2612090000000005 dest=2 src=3 start=-3h dur=30m status=8 desc="Finished"
event 1 key=2612090000000006 dest=3 src=1 start=+7h status=1 desc="Sub me"
event 1 key=2612090000000007 dest=1 src=5 start=-10m dur=2h status=2 desc="Default me"
event 1 key=2612090000000008 dest=2 src=5 start=-10m dur=2h status=2 desc="Interrupt me"
event 1 key=2612090000000009 dest=3 src=2 start=+8h status=3 desc="Make active"
event 1 key=2612090000000010 dest=5 src=1 start=+9h status=1 group=5 desc="Grouped"
event 1 key=2612090000000011 dest=5 src=2 start=-20m dur=2h status=2 desc="On-Air form"
event 1 key=2612090000000012 dest=5 src=3 start=-4h dur=30m status=8 desc="As run"
)";
// start() waits until every key from key(1) to key(12) has a slot in the console's table.
constexpr int ScenarioEvents = 12;

// A console core connected to a simulator of the scenario, with the events downloaded,
// an operator and an administrator, and every question answered Yes.
class WireRig
{
public:
    WireRig()
        : dialogs(std::make_unique<ScopedDialogHandler>([](const DialogRequest &r) {
              // Each request is answered Yes when Yes is offered and Ok otherwise; the handler
              // keeps the requests so tests can count them and read their title and text.
              DialogAnswer a;
              a.button = (r.buttons & QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
              return a;
          }))
    {
        // The console state is global, so it is cleared before the rig sets its own head end,
        // users and clocks.
        resetConsoleState();
        QString error;
        // A failed parse or listen leaves loaded false, and start() then returns false at once.
        loaded = sim.loadScenarioText(Scenario, &error) && sim.listenAll(&error);
        if (!loaded)
            qWarning("scenario: %s", qPrintable(error));
        for (QDateTime &z : ZoneTimes())
            z = Clock::localNow();
        core = std::make_unique<ConsoleCore>(&windows);
        Settings &s = settings();
        s.HEOnLine[1] = true;
        s.HEName[1] = "North";
        s.HEMainIP[1] = "127.0.0.1";
        // The console is pointed at the port the simulator listens on for head end 1.
        s.HEPort[1] = QByteArray::number(sim.port(1));
        s.HEListNo[1] = 1;
        // No re-sends: on a busy machine an answer can take longer than a short interval,
        // and the simulator answers a re-sent request for the next event with the event after.
        s.HERetryMS[1] = 30000;
        // Five channels cover the scenario's channel 5 (ECHO), which start() waits for.
        s.HEChannels[1] = 5;
        s.ShowHE[1][1] = true;
        Users &u = users();
        u.UserName[Operator] = QStringLiteral("OPER");
        u.UserName[Admin] = QStringLiteral("ADMIN");
        u.UserPrivilege[Operator] = PrivilegeOperator;
        u.UserPrivilege[Admin] = PrivilegeAdmin;
        u.UserHEAccess[Operator][1] = true;
        u.UserHEAccess[Admin][1] = true;
        u.CurrentUser = Operator;
    }
    ~WireRig()
    {
        // The core goes first, before the dialog handler it may still call, and the shared state
        // is cleared last so the next test starts fresh.
        core.reset();
        dialogs.reset();
        resetConsoleState();
    }

    HsLink &link() { return core->hsLink(); }

    // Connects, starts the link and waits for every scenario event and channel 5.
    bool start()
    {
        if (!loaded)
            return false;
        // The socket must be connected before the link is started; each wait gives up after 20
        // seconds.
        link().setRetryIntervals();
        link().connectHeadEnds(false);
        if (!QTest::qWaitFor([&] { return link().socket(1) && link().socket(1)->isConnected(); },
                             20000))
            return false;
        link().start();
        return QTest::qWaitFor(
            [&] {
                for (int n = 1; n <= ScenarioEvents; ++n) {
                    if (findEventSlot(1, key(n)) < 0)
                        return false;
                }
                // Channel 5's number and the head end's time zone come from the scenario's
                // "num=105" and "zone=4".
                return Channel(1, 5).ChanNum == 105 && HETimeZone(1) == 4;
            },
            20000);
    }

    // The bodies the console sent to head end 1, from trace index from on.
    QList<QByteArray> bodies(qsizetype from = 0) const
    {
        QList<QByteArray> out;
        const QList<sim::TraceLine> &t = sim.trace();
        for (qsizetype i = from; i < t.size(); ++i) {
            // Only what head end 1 received is kept; the first four bytes of each traced message
            // are dropped, leaving the body.
            if (t[i].headEnd == 1 && t[i].direction == "in")
                out.append(t[i].bytes.mid(4));
        }
        return out;
    }
    // The bodies that carry an event or a delete for the key (polls and reads left out).
    QList<QByteArray> about(const QByteArray &k, qsizetype from = 0) const
    {
        QList<QByteArray> out;
        for (const QByteArray &b : bodies(from)) {
            // Event messages begin with 'Q' and deletes with character 12; a body is kept if the
            // key appears anywhere in it.
            if ((b.startsWith('Q') || b.startsWith(chr(12))) && b.contains(k))
                out.append(b);
        }
        return out;
    }
    bool waitForBody(const QByteArray &body, qsizetype from = 0)
    {
        // Needs a body equal byte for byte to the expected one, among those traced from index from
        // on.
        return QTest::qWaitFor([&] { return bodies(from).contains(body); }, 20000);
    }
    // The current trace length, which is passed as from so that later checks look only at what was
    // sent after this point.
    qsizetype mark() const { return sim.trace().size(); }
    // Negative when the key is not in the console's table, which the tests use to see a delete
    // take effect.
    int slot(int n) const { return findEventSlot(1, key(n)); }
    const EventRec &event(int n) const { return Events().at(1, slot(n)); }

    CommandRow row(int n) const
    {
        // Builds the row the Event View would pass to a command, filled from the console's current
        // record for the event.
        const int s = slot(n);
        const EventRec &e = Events().at(1, s);
        CommandRow r;
        r.rowKey = makeRowKey(1, s);
        r.headEnd = 1;
        r.slot = s;
        r.fullKey = e.EventKey;
        r.groupNo = e.GroupNo;
        r.description = e.Description;
        r.mediaPointId = e.MediaPointID;
        return r;
    }

    TestHome home;
    std::unique_ptr<ScopedDialogHandler> dialogs;
    HwSim sim;
    QuietWindows windows;
    std::unique_ptr<ConsoleCore> core;
    bool loaded = false;
};

CommandView tab(int t)
{
    CommandView v;
    v.tab = t;
    // Every command in these tests runs against view 1.
    v.view = 1;
    return v;
}

QByteArray expectedEventMessage(const EventRec &r)
{
    // Because the expected message comes from the console's own record, comparing it byte for byte
    // checks every field the console sent.
    return "Q" + EventToString(r);
}

EventRec parsed(const QByteArray &body)
{
    // Drops the leading 'Q' before parsing.
    return ParseEvent(body.mid(1));
}

} // namespace

class TestWire : public QObject
{
    Q_OBJECT
private slots:
    void holdDeleteAndActiveReachTheServer()
    {
        WireRig rig;
        QVERIFY(rig.start());
        QCOMPARE(rig.event(1).EventKey, key(1));

        qsizetype from = rig.mark();
        const int asked = rig.dialogs->requests().size();
        // One call with three rows: event 1 (status 1), event 3 (status 0, a problem) and event 2
        // (status 3, already held).
        menuEventHold_Click(tab(TabUpcoming), {rig.row(1), rig.row(3), rig.row(2)});
        // Exactly one dialog comes up, for the problem event; the already held row raises none.
        QCOMPARE(rig.dialogs->requests().size(), asked + 1);
        QCOMPARE(rig.dialogs->requests().last().title, QStringLiteral("Problem Event"));
        QCOMPARE(rig.dialogs->requests().last().text,
                 QStringLiteral("This selected event (Broken feed) could not be placed on hold "
                                "because it has a problem."));
        // Status 1 goes out held; a held row is passed over without a word.
        const QByteArray held1 = expectedEventMessage(rig.event(1));
        // Built from the console's record after the command, whose status the next check shows is
        // already on hold.
        QVERIFY(rig.waitForBody(held1, from));
        QCOMPARE(parsed(held1).Status, quint8(StatusOnHold));
        QCOMPARE(parsed(held1).EventKey, key(1));
        QVERIFY(allSent(1));
        // Event 1 went out exactly once, and nothing was sent for the skipped rows 2 and 3.
        QCOMPARE(rig.about(key(1), from), QList<QByteArray>{held1});
        QVERIFY(rig.about(key(2), from).isEmpty());
        QVERIFY(rig.about(key(3), from).isEmpty());
        QCOMPARE(rig.sim.event(1, key(1))->Status, quint8(StatusOnHold));
        // The server keeps the problem status it had, since nothing was sent for event 3.
        QCOMPARE(rig.sim.event(1, key(3))->Status, quint8(StatusProblem));

        // An operator's delete on the As Run list asks and sends nothing.
        from = rig.mark();
        const int before = rig.dialogs->requests().size();
        // Event 5 is the finished one (status 8), listed on the As Run tab.
        menuEventDel_Click(tab(TabAsRun), {rig.row(5)});
        QCOMPARE(rig.dialogs->requests().size(), before + 1);
        QVERIFY(allSent(1));
        QVERIFY(rig.about(key(5), from).isEmpty());
        // The server still has the event, so no delete reached it.
        QVERIFY(rig.sim.event(1, key(5)).has_value());

        // An administrator's delete sends character 12 and the whole key.
        users().CurrentUser = Admin;
        from = rig.mark();
        menuEventDel_Click(tab(TabUpcoming), {rig.row(4)});
        QVERIFY(rig.waitForBody(chr(12) + key(4), from));
        QCOMPARE(rig.about(key(4), from), QList<QByteArray>{chr(12) + key(4)});
        QVERIFY(!rig.sim.event(1, key(4)).has_value());
        // The server's answer takes the event out of the console's table too.
        QVERIFY(QTest::qWaitFor([&] { return rig.slot(4) < 0; }, 3000));

        // Make Active: a held event goes back to status 1.
        users().CurrentUser = Operator;
        from = rig.mark();
        menuPEActive_Click(tab(TabUpcoming), {rig.row(9)});
        const QByteArray active = expectedEventMessage(rig.event(9));
        // Event 9 starts held (status 3); the record the console now holds is active.
        QCOMPARE(parsed(active).Status, quint8(StatusActive));
        QVERIFY(rig.waitForBody(active, from));
        QCOMPARE(rig.sim.event(1, key(9))->Status, quint8(StatusActive));
        QVERIFY(!rig.home.readLog().contains("Error"));
    }

    void subNowDefNowInterruptAndResume()
    {
        WireRig rig;
        QVERIFY(rig.start());

        qsizetype from = rig.mark();
        // On the Upcoming tab the Sub command sets SubNow, not DefNow.
        menuEventSub_Click(tab(TabUpcoming), {rig.row(6)});
        const QByteArray sub = expectedEventMessage(rig.event(6));
        QVERIFY(parsed(sub).SubNow);
        QVERIFY(!parsed(sub).DefNow);
        QVERIFY(rig.waitForBody(sub, from));
        // The server puts it on air at once.
        QCOMPARE(rig.sim.event(1, key(6))->Status, quint8(StatusOnAir));

        from = rig.mark();
        // The same command on an on-air row (event 7, on the On Air tab) sets DefNow instead and
        // keeps the status on air.
        menuEventSub_Click(tab(TabOnAir), {rig.row(7)});
        const QByteArray def = expectedEventMessage(rig.event(7));
        QVERIFY(parsed(def).DefNow);
        QVERIFY(!parsed(def).SubNow);
        QCOMPARE(parsed(def).Status, quint8(StatusOnAir));
        QVERIFY(rig.waitForBody(def, from));
        QCOMPARE(rig.sim.event(1, key(7))->Status, quint8(StatusDone));

        // Interrupt: a copy under a new key, then the event itself with Def. Now.
        from = rig.mark();
        // Kept before the command, since the command changes the console's record for event 8.
        const EventRec original = rig.event(8);
        menuEventInt_Click(tab(TabOnAir), {rig.row(8)});
        EventRec event = original;
        event.DefNow = true;
        QVERIFY(rig.waitForBody(expectedEventMessage(event), from));
        // Only event messages count here; polls and reads in the same stretch of trace are
        // skipped.
        QList<QByteArray> sent;
        for (const QByteArray &b : rig.bodies(from)) {
            if (b.startsWith('Q'))
                sent.append(b);
        }
        // Exactly two messages: the copy first, then the original with DefNow.
        QCOMPARE(sent.size(), qsizetype(2));
        QCOMPARE(sent.at(1), expectedEventMessage(event));
        const EventRec copy = parsed(sent.at(0));
        QVERIFY(copy.EventKey != original.EventKey);
        QCOMPARE(copy.EventKey.size(), 32);
        // The copy's key has the same shape as the scenario keys: 32 characters, the last 16 of
        // them '0'.
        QVERIFY(copy.EventKey.endsWith(QByteArray(16, '0')));
        // Apart from its key and Interrupted set to 1, the copy is identical to the original as it
        // was before the command.
        EventRec expected = original;
        expected.EventKey = copy.EventKey;
        expected.Interrupted = 1;
        QCOMPARE(sent.at(0), expectedEventMessage(expected));
        QCOMPARE(rig.sim.event(1, key(8))->Status, quint8(StatusDone));
        QCOMPARE(rig.sim.event(1, copy.EventKey)->Status, quint8(StatusOnAir));

        // The copy comes back into the table; resuming it asks for substitution again.
        QVERIFY(QTest::qWaitFor([&] { return findEventSlot(1, copy.EventKey) >= 0; }, 3000));
        const int copySlot = findEventSlot(1, copy.EventKey);
        QCOMPARE(Events().at(1, copySlot).Interrupted, quint8(1));
        // Built by hand, because row() finds events only by scenario numbers, and the copy has a
        // key of its own.
        CommandRow r;
        r.rowKey = makeRowKey(1, copySlot);
        r.headEnd = 1;
        r.slot = copySlot;
        r.fullKey = copy.EventKey;
        r.description = copy.Description;
        from = rig.mark();
        menuEventInt_Click(tab(TabOnAir), {r});
        const QByteArray resumed = expectedEventMessage(Events().at(1, copySlot));
        // Resuming turns the copy active again with Interrupted cleared and SubNow set.
        QCOMPARE(parsed(resumed).Status, quint8(StatusActive));
        QCOMPARE(parsed(resumed).Interrupted, quint8(0));
        QVERIFY(parsed(resumed).SubNow);
        QVERIFY(rig.waitForBody(resumed, from));
        // Only the resume message was sent for the copy's key after the mark.
        QCOMPARE(rig.about(copy.EventKey, from), QList<QByteArray>{resumed});
        QVERIFY(!rig.home.readLog().contains("Error"));
    }

    void groupHoldSendsItsGroupByte()
    {
        WireRig rig;
        QVERIFY(rig.start());
        // Event 10 carries "group=5" in the scenario.
        QCOMPARE(rig.event(10).GroupNo, quint8(5));
        const qsizetype from = rig.mark();
        groupHold_Click(tab(TabUpcoming), {rig.row(10)});
        // The whole group hold body is two bytes, '[' and the group number.
        QVERIFY(rig.waitForBody("[" + chr(5), from));
        // The server holds the members and reports them; the console changed nothing itself.
        QVERIFY(rig.about(key(10), from).isEmpty());
        QVERIFY(QTest::qWaitFor([&] { return rig.sim.event(1, key(10))->Status == StatusOnHold; },
                                3000));
        // The console's record changes only after the server reports the held members.
        QVERIFY(QTest::qWaitFor([&] { return rig.event(10).Status == StatusOnHold; }, 3000));
    }

    void dialogsReachTheServer()
    {
        WireRig rig;
        QVERIFY(rig.start());

        // On-Air: "Default Now" sends the record, still on air, with the flag.
        SelHE() = 1;
        SelCh() = qint16(rig.slot(11));
        SelView() = 1;
        qsizetype from = rig.mark();
        QPointer<frmOnAir> onAir = frmOnAir::open();
        QVERIFY(onAir);
        onAir->txtComment()->setText(QStringLiteral("Pulled early"));
        onAir->cmdOK_Click(2);
        const QByteArray defNow = expectedEventMessage(rig.event(11));
        const EventRec d = parsed(defNow);
        QCOMPARE(d.Status, quint8(StatusOnAir));
        QVERIFY(d.DefNow);
        QCOMPARE(d.Comments, QByteArray("Pulled early"));
        QCOMPARE(d.EventKey, key(11));
        QVERIFY(rig.waitForBody(defNow, from));
        QCOMPARE(rig.sim.event(1, key(11))->Status, quint8(StatusDone));
        // The QPointer turns null once the form has closed and been deleted after OK.
        QTRY_VERIFY(!onAir);

        // As Run: the comment is saved in the table and sent.
        SelCh() = qint16(rig.slot(12));
        from = rig.mark();
        QPointer<frmAsRun> asRun = frmAsRun::open();
        QVERIFY(asRun);
        QVERIFY(!asRun->readOnly());
        // Leading spaces and a trailing tab are typed in, and the stored comment checked below is
        // trimmed to "Ran long".
        asRun->cmbCOM()->setEditText(QStringLiteral("  Ran long\t"));
        asRun->cmdOK_Click();
        QCOMPARE(rig.event(12).OpComment, QByteArray("Ran long"));
        const QByteArray comment = expectedEventMessage(rig.event(12));
        QVERIFY(rig.waitForBody(comment, from));
        QCOMPARE(rig.sim.event(1, key(12))->OpComment, QByteArray("Ran long"));
        QTRY_VERIFY(!asRun);

        // Add: a new event under a fresh 16-character key, on a destination that is free then.
        const QList<ComboEntry> dests = destinationEntries(1);
        QVERIFY(!dests.isEmpty());
        const int dest = keyNumber(dests.last().Key);
        const QList<ComboEntry> srcs = sourceEntries(1, dest);
        QVERIFY(srcs.size() >= 2);
        AddEventInput in;
        in.headEnd = 1;
        in.dest = dest;
        in.destText = dests.last().Text;
        in.src = keyNumber(srcs.at(1).Key);
        in.srcText = srcs.at(1).Text;
        // Twelve hours ahead for one hour; the end date is worked out on its own, so an hour that
        // crosses midnight gets the next day's date.
        const QDateTime later = Clock::localNow().addSecs(12 * 3600);
        in.startDate = later.date();
        in.endDate = later.addSecs(3600).date();
        in.startTime = later.time().toString(QStringLiteral("HH:mm:ss")).toLatin1();
        in.endTime = later.addSecs(3600).time().toString(QStringLiteral("HH:mm:ss")).toLatin1();
        in.duration = "01:00:00";
        in.description = "Added live";
        from = rig.mark();
        // On failure the message shows the last dialog's text; value() gives an empty request when
        // there were none.
        const bool submitted = submitAddEvent(in, AddEventContext(), nullptr);
        QVERIFY2(
            submitted,
            qPrintable(rig.dialogs->requests().value(rig.dialogs->requests().size() - 1).text));
        QList<QByteArray> added;
        QVERIFY(QTest::qWaitFor(
            [&] {
                // The list is rebuilt on each poll, so it holds only the matches in the latest
                // trace.
                added.clear();
                for (const QByteArray &b : rig.bodies(from)) {
                    if (b.startsWith('Q') && parsed(b).Description == "Added live")
                        added.append(b);
                }
                return !added.isEmpty();
            },
            3000));
        QCOMPARE(added.size(), qsizetype(1));
        const EventRec a = parsed(added.first());
        const QByteArray fresh = a.EventKey.left(16);
        // The fresh key is 16 digits padded with sixteen '0' characters, the same shape as the
        // scenario keys, and it must differ from every one of them.
        QCOMPARE(a.EventKey, fresh + QByteArray(16, '0'));
        QVERIFY(fresh.size() == 16 && allDigits(fresh));
        for (int n = 1; n <= ScenarioEvents; ++n)
            QVERIFY(a.EventKey != key(n));
        QCOMPARE(a.Status, quint8(StatusActive));
        QCOMPARE(a.DestCh, qint16(dest));
        QCOMPARE(a.DestText, in.destText);
        QCOMPARE(a.SrcText, in.srcText);
        QVERIFY(rig.sim.event(1, a.EventKey).has_value());
        QCOMPARE(rig.sim.event(1, a.EventKey)->Description, QByteArray("Added live"));
        QVERIFY(QTest::qWaitFor([&] { return findEventSlot(1, a.EventKey) >= 0; }, 3000));
        QVERIFY(!rig.home.readLog().contains("Error"));
    }

private:
    static bool allDigits(const QByteArray &digits)
    {
        // An empty array passes, so the size is checked separately by the caller.
        for (const char c : digits) {
            if (c < '0' || c > '9')
                return false;
        }
        return true;
    }
};

VEK_TEST(TestWire)
#include "tst_wire.moc"
