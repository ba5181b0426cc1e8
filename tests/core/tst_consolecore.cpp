/*
 * Tests ConsoleCore through a ConsoleWindows implementation that only records requests, so each
 * test can check which window steps MDIForm_Load takes and in what order. Most tests set up a
 * TestHome data folder and write USER.INI through writeUsers. They also write VEK.INI, either
 * through freeTimeSettings or as bad content. They then run MDIForm_Load with a command line and
 * inspect the recorded calls, the log, the files and the shared state behind users(), settings()
 * and the other accessors. init resets that state before every slot because those accessors keep
 * it between tests. Later tests drive the timers, the folder watcher and clearAlarm directly,
 * using a manual clock or an injected sender.
 */
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTest>
#include <QUdpSocket>

#include "core/consolecore.h"
#include "core/consolestate.h"
#include "core/hslink.h"
#include "core/receivestate.h"
#include "core/sendpath.h"
#include "core/settings.h"
#include "core/startupstate.h"
#include "core/timelink.h"
#include "core/users.h"
#include "core/winqueue.h"
#include "platform/clock.h"
#include "testhome.h"
#include "testregistry.h"

using namespace vek;

namespace {
// Records what start-up asks of the windows, one line per call, in order.
class RecordingWindows : public ConsoleWindows
{
public:
    // One entry per recorded request, in call order; tests compare the whole list to show which
    // start-up steps ran and which were skipped.
    QStringList calls;
    QString caption;
    QString messageTitle;
    QString messageText;
    QString clockTime;
    QString clockDate;
    // Nine empty strings, indexed directly by view number as the tests read views 1 to 8. An entry
    // that is still empty shows setViewMenuCaption never ran for that view.
    QStringList viewCaptions = QStringList(9, QString());

    void setCaption(const QString &c) override
    {
        caption = c;
        calls << QStringLiteral("caption");
    }
    void showBackupLook() override { calls << QStringLiteral("backup"); }
    // Not added to calls, so the expected call lists never include view menu captions.
    void setViewMenuCaption(int view, const QString &c) override { viewCaptions[view] = c; }
    void showCriticalMessage(const QString &title, const QString &text) override
    {
        messageTitle = title;
        messageText = text;
        calls << QStringLiteral("message");
    }
    void openNetworkCards() override { calls << QStringLiteral("nics"); }
    void openEventView(int view) override { calls << QStringLiteral("view%1").arg(view); }
    void showLogin() override { calls << QStringLiteral("login"); }
    // Not recorded in calls either; tests read only the last time and date shown.
    void setClockPanels(const QString &time, const QString &date) override
    {
        clockTime = time;
        clockDate = date;
    }
    void endProgram() override { calls << QStringLiteral("end"); }
    void showTroubleWindow(int headEnd) override
    {
        calls << QStringLiteral("trouble%1").arg(headEnd);
    }
    void showAlarmWindow(int headEnd, const QByteArray &) override
    {
        calls << QStringLiteral("alarm%1").arg(headEnd);
    }
    // Ignored entirely; no test here looks at channel views.
    void fillChanView(int) override {}
};

// Expected text of the message shown when the time socket cannot bind to the configured card
// address.
const QString NetworkText = QStringLiteral(
    "Please verify that there is a good network connection in place on both the broadcast and "
    "house networks.  Please check the VEK.INI file for correct settings on both IP addresses.");

// A users file of the current format with one administrator.
void writeUsers()
{
    // State is cleared before slot 1 is filled so no earlier user is saved with it. It is cleared
    // again afterwards so the test starts with an empty users table, and only a load of USER.INI
    // can bring Admin back.
    resetConsoleState();
    users().UserName[1] = QStringLiteral("Admin");
    users().UserPass[1] = QStringLiteral("secret");
    users().UserPrivilege[1] = 3;
    // On failure QVERIFY returns only from this helper; the calling test carries on.
    QVERIFY(SaveUsers());
    resetConsoleState();
}

// A time port nobody uses, so the bind of step 13 does not meet another test's socket.
QByteArray freeTimeSettings(const QByteArray &broadcastNic = "127.0.0.1")
{
    // Binding to port 0 lets the system pick a port that is free at that moment.
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    // The number written is one below the probe's port; for example, a probe given 50001 yields
    // IP_Port=50000.
    const quint16 port = probe.localPort() - 1;
    // VEK.INI text with CRLF line ends: a Time_Settings section with the port and card 1, and a
    // Nic_Card_Settings section naming the broadcast card address.
    return "[Time_Settings]\r\nIP_Port=" + QByteArray::number(port) +
           "\r\nNic_Card=1\r\n[Nic_Card_Settings]\r\nBroadcast_Nic=" + broadcastNic + "\r\n";
}
} // namespace

class TestConsoleCore : public QObject
{
    Q_OBJECT
private slots:
    // Every slot starts from reset global state, since users(), settings() and the other accessors
    // keep their contents across tests.
    void init() { resetConsoleState(); }

    // A full successful start. With valid users and settings files, only the caption, view 1 and
    // login are asked of the windows, and the timers, time socket and start log line all follow.
    void startsUpInOrder()
    {
        TestHome home;
        writeUsers();
        home.write(QStringLiteral("VEK.INI"), freeTimeSettings());
        // The manual clock, installed by ScopedClock for this scope, fixes the start time so the
        // log line reads 09:05:07 and the later ticks can be stepped by hand.
        ManualClock clock(QDateTime(QDate(2026, 12, 8), QTime(9, 5, 7)));
        ScopedClock scope(clock);
        RecordingWindows w;
        ConsoleCore core(&w);
        // An empty command line sets no letters, so backup servers stay off and the time socket is
        // bound.
        core.MDIForm_Load(QString());

        QCOMPARE(w.calls, QStringList({"caption", "view1", "login"}));
        QVERIFY(!core.startupFailed());
        // One blank after "Version", none inside the numbers.
        QCOMPARE(w.caption, QStringLiteral("Quenrath VEK Software Version %1.%2.%3")
                                .arg(VEK_VERSION_MAJOR)
                                .arg(VEK_VERSION_MINOR)
                                .arg(VEK_VERSION_PATCH));
        QCOMPARE(w.viewCaptions[1], QStringLiteral("View 1 (View 1)"));
        QCOMPARE(w.viewCaptions[8], QStringLiteral("View 8 (View 8)"));
        // writeUsers cleared Admin from memory, so finding it here shows MDIForm_Load read
        // USER.INI.
        QCOMPARE(users().UserName[1], QStringLiteral("Admin"));
        // VEK.INI here sets only the time and card sections, so 30 is the value start-up leaves
        // without a setting.
        QCOMPARE(LessThanMinutes(), qint16(30));
        QVERIFY(core.timeMainActive());
        QVERIFY(core.timeTimeActive());
        QVERIFY(core.timeZoneActive());
        QVERIFY(core.timeWatchActive());
        QVERIFY(!UseBackupServers());
        // AppPath is the executable's folder, not the TestHome data folder.
        QCOMPARE(AppPath(), QCoreApplication::applicationDirPath());
        QVERIFY(core.timeLink().isBound());
        QVERIFY(home.readLog().endsWith(" 09:05:07 Program Started\r\n"));

        // The status clock follows the clock on every tick; a new day rebuilds the lists.
        settings().HEOnLine[3] = true;
        // Head end 3 was marked online just above. The clock is set one second before midnight so
        // the ticks below cross into the next day.
        clock.set(QDateTime(QDate(2026, 12, 8), QTime(23, 59, 59)));
        core.timeMain_Timer();
        QCOMPARE(w.clockTime, QStringLiteral("23:59:59"));
        // Half a second on, the time still reads 23:59:59 and no grid is marked. The next
        // half-second crosses midnight, so the time becomes 00:00:00, GridDirty(8, 3) turns true
        // and the date panel shows the new day in the system locale's short format.
        clock.advanceMs(500);
        core.timeMain_Timer();
        QCOMPARE(w.clockTime, QStringLiteral("23:59:59"));
        QVERIFY(!GridDirty(8, 3));
        clock.advanceMs(500);
        core.timeMain_Timer();
        QCOMPARE(w.clockTime, QStringLiteral("00:00:00"));
        QVERIFY(GridDirty(8, 3));
        QCOMPARE(w.clockDate, QLocale::system().toString(QDate(2026, 12, 9), QLocale::ShortFormat));
    }

    // Two consoles on one folder would load each watched file twice and save stale settings
    // over each other's: the second is refused before it reads or writes the folder.
    void aSecondConsoleOnTheSameFolderIsRefusedAKilledOnesLockTakenOver()
    {
        TestHome home;
        writeUsers();
        home.write(QStringLiteral("VEK.INI"), freeTimeSettings());
        {
            RecordingWindows w;
            ConsoleCore first(&w);
            // "M" keeps the time socket unbound, so the two consoles in this block do not compete
            // for one port.
            first.MDIForm_Load(QStringLiteral("M"));
            QVERIFY(!first.startupFailed());
            // Both files are snapshotted here and compared after the refused start, to show the
            // second console wrote nothing.
            const QByteArray ini = home.read(QStringLiteral("VEK.INI"));
            const QByteArray usersFile = home.read(QStringLiteral("USER.INI"));

            RecordingWindows w2;
            ConsoleCore second(&w2);
            // Same process and same folder as the first console: it is refused before the caption
            // step, with only the message and the end request.
            second.MDIForm_Load(QStringLiteral("M"));
            QVERIFY(second.startupFailed());
            QCOMPARE(w2.calls, QStringList({"message", "end"}));
            const QString folder = QDir::cleanPath(home.path(QString()));
            // Both consoles run in this test process, so the refusal names the test's own process
            // id as the holder.
            const QString pid = QString::number(QCoreApplication::applicationPid());
            QCOMPARE(w2.messageText, QStringLiteral("Another VEK console (process %1) is running "
                                                    "on the data folder %2.  Only one console may "
                                                    "use a data folder; this one closes.")
                                         .arg(pid, folder));
            QVERIFY(!second.timeZoneActive() && !second.timeWatchActive());
            QVERIFY(home.readLog().endsWith(" Start refused: another console (process " +
                                            pid.toLatin1() + ") is running on the data folder " +
                                            QFile::encodeName(folder) + "\r\n"));
            QCOMPARE(home.read(QStringLiteral("VEK.INI")), ini);
            QCOMPARE(home.read(QStringLiteral("USER.INI")), usersFile);
        }
        // A console killed leaves its lock behind: the next start takes it over.
        QProcess gone;
        // A process that exits at once supplies a process id that is no longer running.
        gone.start(QStringLiteral("true"), {});
        QVERIFY(gone.waitForStarted());
        const qint64 deadPid = gone.processId();
        QVERIFY(gone.waitForFinished());
        // A lock file holding the dead process id, "vek" and this host's name, one per line, as a
        // killed console on this machine would leave it.
        home.write(QStringLiteral("VEK.LCK"), QByteArray::number(deadPid) + "\nvek\n" +
                                                  QSysInfo::machineHostName().toLatin1() + "\n");
        // The first console's scope has ended; shared state is reset so the third console starts
        // fresh.
        resetConsoleState();
        RecordingWindows w3;
        ConsoleCore third(&w3);
        third.MDIForm_Load(QStringLiteral("M"));
        QVERIFY(!third.startupFailed());
        QVERIFY(!w3.calls.contains("message"));
    }

    // The interval is 60000 ms at construction, and a tick with no watcher installed sets 10000.
    // Each later tick calls the watcher once. A true result sets 60000 and false sets 10000, so
    // after two ticks the watcher has run twice.
    void watchedFolderTicksEveryTenSecondsOrAMinuteAfterALoad()
    {
        RecordingWindows w;
        ConsoleCore core(&w);
        QCOMPARE(core.timeWatchInterval(), 60000);
        core.timeWatch_Timer();
        QCOMPARE(core.timeWatchInterval(), 10000);
        bool loads = true;
        int ticks = 0;
        core.setFolderWatcher([&] {
            ++ticks;
            return loads;
        });
        core.timeWatch_Timer();
        QCOMPARE(core.timeWatchInterval(), 60000);
        loads = false;
        core.timeWatch_Timer();
        QCOMPARE(core.timeWatchInterval(), 10000);
        QCOMPARE(ticks, 2);
    }

    // Letters count wherever they sit and in either case. "/b -m ide" turns on backup servers
    // through b, and m keeps the time socket unbound. The same line also turns on runningInIDE,
    // which "mb" alone does not.
    void commandLineLettersCountAnywhereInAnyCase()
    {
        TestHome home;
        writeUsers();
        // "-m": the time socket stays unbound, even on an address the PC lacks.
        home.write(QStringLiteral("VEK.INI"), freeTimeSettings("192.0.2.1"));
        {
            RecordingWindows w;
            ConsoleCore core(&w);
            core.MDIForm_Load(QStringLiteral("/b -m ide"));
            QVERIFY(!core.startupFailed());
            QVERIFY(core.useBackupServers());
            QVERIFY(core.runningInIDE());
            QVERIFY(!core.timeLink().isBound());
            QVERIFY(w.calls.contains("backup"));
            // The backup caption is checked from both ends: it starts with the version caption and
            // a blank, and it ends with 23 blanks and the warning text.
            QVERIFY(w.caption.endsWith(QString(23, QLatin1Char(' ')) +
                                       QStringLiteral("CONNECTED TO BACKUP SERVERS!!!!")));
            QVERIFY(w.caption.startsWith(ConsoleCore::versionCaption() + QLatin1Char(' ')));
        }
        {
            // One argument holding several letters sets each of them.
            RecordingWindows w;
            ConsoleCore core(&w);
            core.MDIForm_Load(QStringLiteral("mb"));
            QVERIFY(!core.startupFailed());
            QVERIFY(core.useBackupServers());
            QVERIFY(!core.runningInIDE());
        }
    }

    // Each bad VEK.INI value fails start-up right after the caption step: a message, then end,
    // with neither the main nor the time timer started. The log must name the stage and the error,
    // then on the next line the file, section, key and offending value.
    void aBadSettingEndsTheProgramWithItsStageMessageAndIsNamed()
    {
        const QByteArray bad[][2] = {
            {"[Color_Settings]\r\nColor_1=abc\r\nColor_2=255\r\n",
             "13 Type mismatch\r\n.* VEK.INI: section Color_Settings, key Color_1, value \"abc\""},
            {"[Quality_Control]\r\nDevice=99999999\r\n",
             "6 Overflow\r\n.* VEK.INI: section Quality_Control, key Device, value \"99999999\""}};
        // Each case gets its own TestHome, so the files and log of one case do not reach the next.
        for (const auto &[content, logged] : bad) {
            TestHome home;
            writeUsers();
            home.write(QStringLiteral("VEK.INI"), content);
            RecordingWindows w;
            ConsoleCore core(&w);
            core.MDIForm_Load(QStringLiteral("M"));

            QVERIFY(core.startupFailed());
            QCOMPARE(w.calls, QStringList({"caption", "message", "end"}));
            QCOMPARE(w.messageTitle, QStringLiteral("VEK Application Loading Problem."));
            QCOMPARE(w.messageText,
                     QStringLiteral("Problem loading the VEK.INI file. Please verify "
                                    "it is in the same directory as the application."));
            QVERIFY(!core.timeMainActive());
            QVERIFY(!core.timeTimeActive());
            const QByteArray log = home.readLog();
            // Only the stage's parentheses are escaped; each expected pattern, including its ".*",
            // is used as a regular expression against the whole log.
            QVERIFY2(QRegularExpression(QStringLiteral(" Error \\(MDIForm_Load\\) ") +
                                        QString::fromLatin1(logged))
                         .match(QString::fromLatin1(log))
                         .hasMatch(),
                     log.constData());
            // The failure comes before the start is logged, and the bad file is left byte for byte
            // as written.
            QVERIFY(!log.contains("Program Started"));
            QCOMPARE(home.read(QStringLiteral("VEK.INI")), content);
        }
    }

    // In each case start-up continues with defaults and shows a message naming the cause. Every
    // later SaveSettings returns false, and the refusal is logged only once.
    void anUnreadableSettingsFileIsToldAndNeverSavedOver()
    {
        static const char utf16Bytes[] = "\xff\xfe[\0G\0e\0n\0]\0\r\0\n\0";
        // sizeof counts the literal's terminating NUL, so one is subtracted. The length-taking
        // constructor keeps the embedded zero bytes that a C-string read would stop at.
        const QByteArray utf16(utf16Bytes, sizeof utf16Bytes - 1);
        for (const QByteArray &content : {QByteArray(), utf16, QByteArray("\x01\x02garbage")}) {
            TestHome home;
            writeUsers();
            const QString path = home.path(QStringLiteral("VEK.INI"));
            // For the empty entry a directory is created where VEK.INI would be, so reading it
            // fails with the system's directory error.
            if (content.isEmpty())
                QVERIFY(QDir().mkdir(path));
            else
                home.write(QStringLiteral("VEK.INI"), content);
            RecordingWindows w;
            ConsoleCore core(&w);
            core.MDIForm_Load(QStringLiteral("M"));
            QVERIFY(!core.startupFailed());
            QVERIFY2(w.messageText.endsWith(QStringLiteral(".  The console runs with default "
                                                           "settings and will not save over the "
                                                           "file.")),
                     qPrintable(w.messageText));
            // The directory case reports the system error text; the two byte contents report the
            // reader's own wording.
            const QByteArray cause =
                content.isEmpty() ? "Is a directory" : "no line of the INI form";
            QVERIFY(
                w.messageText.contains(QString::fromLatin1("could not be read (" + cause + ")")));
            QVERIFY(home.readLog().contains("VEK.INI could not be read (" + cause + "): "));
            // Both saves fail, but "not saved" appears in the log once, and the file content stays
            // as written.
            QVERIFY(!SaveSettings());
            QVERIFY(!SaveSettings());
            QCOMPARE(home.readLog().count("VEK.INI not saved: "), 1);
            if (!content.isEmpty())
                QCOMPARE(home.read(QStringLiteral("VEK.INI")), content);
        }
    }

    void aMissingUsersFileEndsTheProgram()
    {
        TestHome home;
        RecordingWindows w;
        ConsoleCore core(&w);
        // With no USER.INI in the data folder, start-up shows the users message and asks to end,
        // with end as the last call.
        core.MDIForm_Load(QString());
        QVERIFY(core.startupFailed());
        QCOMPARE(w.messageText, QStringLiteral("Problem loading the USER.INI file. Please verify "
                                               "it is in the same directory as the application."));
        QCOMPARE(w.calls.last(), QStringLiteral("end"));
        // The view captions of step 9 come after the users file.
        QCOMPARE(w.viewCaptions[1], QString());
    }

    void anUnavailableCardAddressOpensTheNetworkCardsAndKeepsTheWindow()
    {
        TestHome home;
        writeUsers();
        home.write(QStringLiteral("VEK.INI"), freeTimeSettings("192.0.2.1"));
        RecordingWindows w;
        ConsoleCore core(&w);
        // The broadcast card address is one the machine lacks, so binding the time socket fails.
        // Start-up shows the network message and opens the network cards instead of ending, so the
        // calls stop at nics with no end.
        core.MDIForm_Load(QString());

        QVERIFY(core.startupFailed());
        QCOMPARE(w.calls, QStringList({"caption", "message", "nics"}));
        QCOMPARE(w.messageTitle, QStringLiteral("VEK Application Loading Problem."));
        QCOMPARE(w.messageText, NetworkText);
        // The log line carries the stage and the numeric error code shown here.
        QVERIFY(home.readLog().contains("Error (MDIForm_Load) 10049 "));
        // What came before the failure stays set up.
        QCOMPARE(w.viewCaptions[3], QStringLiteral("View 3 (View 3)"));
        // The zone timer starts before the socket step and keeps running; the main timer comes
        // after it and never starts.
        QVERIFY(core.timeZoneActive());
        QVERIFY(!core.timeMainActive());

        // The WIN queue exists after the failure, so commands queued now are kept.
        WINADD("Qtest", 2);
        // The command added just above is kept and read back unchanged from queue 2.
        QCOMPARE(winQueueSize(2), 1);
        QCOMPARE(WINGET(2), QByteArray("Qtest"));
    }

    void clearingAnAlarmReportsToItsHeadEnd()
    {
        TestHome home;
        RecordingWindows w;
        ConsoleCore core(&w);
        QList<QPair<int, QByteArray>> sent;
        // The injected sender receives every report as head end, body and command, and checks that
        // each command is 0.
        core.setSender([&](int he, const QByteArray &body, int cmd) {
            QCOMPARE(cmd, 0);
            sent.append({he, body});
        });
        // The caller's USERNAME and USERDOMAIN are saved so they can be restored after the test
        // overrides them.
        const QByteArray user = qgetenv("USERNAME");
        const QByteArray domain = qgetenv("USERDOMAIN");
        qputenv("USERNAME", "oper1");
        qputenv("USERDOMAIN", "PLANT");

        // Both alarm globals hold the text so the test can show that clearAlarm empties them.
        AlarmText() = "Router down";
        LastAlarm() = "Router down";
        // Head end texts "7" and "12" are used as given; an empty text, "x3" and "0" all report to
        // head end 1.
        core.clearAlarm(QStringLiteral("7"), "Router down");
        core.clearAlarm(QString(), "B");
        core.clearAlarm(QStringLiteral("x3"), "C");
        core.clearAlarm(QStringLiteral("0"), "D");

        // Linux sets no USERNAME: the process's login name stands in.
        qunsetenv("USERNAME");
        qunsetenv("USERDOMAIN");
        // The expected name comes from USER, or from LOGNAME when USER is empty.
        const QByteArray login = qgetenv("USER").isEmpty() ? qgetenv("LOGNAME") : qgetenv("USER");
        core.clearAlarm(QStringLiteral("12"), "E");
        if (!user.isEmpty())
            qputenv("USERNAME", user);
        if (!domain.isEmpty())
            qputenv("USERDOMAIN", domain);

        QCOMPARE(sent.size(), 5);
        QCOMPARE(sent[0].first, 7);
        // The report names the address hsLink gives for index 1.
        const QByteArray address = core.hsLink().localAddress(1).toLatin1();
        QCOMPARE(sent[0].second, "dOperator cleared alarm.  Alarm = Router down from IP " +
                                     address + ".  NT user name = oper1 on domain PLANT");
        QCOMPARE(sent[1].first, 1);
        QCOMPARE(sent[2].first, 1);
        QCOMPARE(sent[3].first, 1);
        QCOMPARE(sent[4].first, 12);
        // With USERDOMAIN unset, the report ends in "on domain " followed by nothing.
        QVERIFY(sent[4].second.endsWith(".  NT user name = " + login + " on domain "));
        QCOMPARE(AlarmText(), QByteArray());
        QCOMPARE(LastAlarm(), QByteArray());
        // The log gets only the alarm text, without the address or user name.
        QVERIFY(home.readLog().contains(" Operator cleared alarm.  Alarm = Router down\r\n"));
    }

    void theAlarmReportGoesOnTheHeadEndsSendQueue()
    {
        TestHome home;
        resetConsoleState();
        RecordingWindows w;
        ConsoleCore core(&w);
        // No sender is set, so clearAlarm goes through the real send path and queues the report
        // for head end 5.
        core.clearAlarm(QStringLiteral("5"), "Fan failed");
        // The real SendHS: the head end's message carries the header, then "d" and the text.
        QByteArray queued = LastSent(5);
        // The queued message also carries a header, so only containment of the text is checked.
        QVERIFY2(queued.contains("dOperator cleared alarm.  Alarm = Fan failed from IP " +
                                 hsLocalAddress(1).toLatin1() + ".  NT user name = "),
                 queued.constData());
        // Head end 1 received nothing, so the report went to head end 5 only.
        QCOMPARE(LastSent(1), QByteArray());
        // The shared send state is left empty on exit as well as on entry.
        resetConsoleState();
    }
};

VEK_TEST(TestConsoleCore)
#include "tst_consolecore.moc"
