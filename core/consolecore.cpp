/*
 * Runs the console's start-up and four periodic timers, reaching the windows only through the
 * ConsoleWindows pointer. MDIForm_Load first takes the data folder's lock. It then starts the zone
 * and folder-watch timers and the head-end link, and loads in stages: settings, users, network,
 * time network. Before each stage it records a message, so a Failure shows which step broke. A
 * Failure numbered AddressNotAvailable keeps the main window and shows the network cards; any
 * other Failure ends the program. After start-up the main timer drives the status clock and the
 * new-day refresh, the time timer ticks the time link, and clearAlarm reports an operator's
 * clearing to a head end.
 */
#include "consolecore.h"

#include "reportidentity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cmath>

#include "hslink.h"
#include "log.h"
#include "platform/clock.h"
#include "platform/datafolder.h"
#include "platform/datafolderlock.h"
#include "platform/failure.h"
#include "platform/numeric.h"
#include "platform/text.h"
#include "receivepath.h"
#include "receivestate.h"
#include "settings.h"
#include "startupstate.h"
#include "timelink.h"
#include "timezones.h"
#include "users.h"

namespace vek {

namespace {
// The one Failure number for which start-up keeps the main window and opens the network cards
// instead of ending the program.
constexpr int AddressNotAvailable = 10049;

const char *const LoadingTitle = "VEK Application Loading Problem.";
const char *const NetworkText =
    "Please verify that there is a good network connection in place on both the broadcast and "
    "house networks.  Please check the VEK.INI file for correct settings on both IP addresses.";
const char *const StageIni = "Problem loading the VEK.INI file. Please verify it is in the same "
                             "directory as the application.";
const char *const StageUsers = "Problem loading the USER.INI file. Please verify it is in the same "
                               "directory as the application.";
const char *const StageNetwork = "Problems with the network settings. Check the VEK.INI file.";
const char *const StageTimeNetwork =
    "Problems with the time network settings. Check the VEK.INI file.";
const char *const StageGeneral = "General Problem. Check VEK.INI File.";
// The folder-watch intervals: the first tick comes after 60 s, later ticks every 10 s, or 60 s
// after a tick that loaded a file.
constexpr int WatchFirstMs = 60000;
constexpr int WatchIdleMs = 10000;
constexpr int WatchLoadedMs = 60000;

const char *const ClearedText = "Operator cleared alarm.  Alarm = ";

} // namespace

// The timers are only set up and connected here; none runs until MDIForm_Load starts it. The
// default sender forwards to SendHS, and setSender replaces it.
ConsoleCore::ConsoleCore(ConsoleWindows *windows, QObject *parent)
    : QObject(parent), m_windows(windows), m_hs(new HsLink(this, this)), m_time(new TimeLink(this)),
      m_sender([](int he, const QByteArray &body, int cmd) { SendHS(he, body, cmd); })
{
    m_timeMain.setInterval(500);
    m_timeTime.setInterval(5000);
    m_timeZone.setInterval(250);
    m_timeWatch.setInterval(WatchFirstMs);
    connect(&m_timeMain, &QTimer::timeout, this, &ConsoleCore::timeMain_Timer);
    connect(&m_timeTime, &QTimer::timeout, this, &ConsoleCore::timeTime_Timer);
    connect(&m_timeZone, &QTimer::timeout, this, &ConsoleCore::timeZone_Timer);
    connect(&m_timeWatch, &QTimer::timeout, this, &ConsoleCore::timeWatch_Timer);
}

ConsoleCore::~ConsoleCore() = default;

QString ConsoleCore::versionCaption()
{
    return fromBytes("Quenrath VEK Software Version" + Str(qint64(VEK_VERSION_MAJOR)) + "." +
                     trimBlanks(Str(qint64(VEK_VERSION_MINOR))) + "." +
                     trimBlanks(Str(qint64(VEK_VERSION_PATCH))));
}

bool ConsoleCore::lockDataFolder()
{
    // Stored as a member, so the lock object lives as long as the console rather than ending with
    // this call.
    m_folderLock = std::make_unique<DataFolderLock>();
    const QString folder = QDir::toNativeSeparators(dataFolder());
    switch (m_folderLock->state()) {
    case DataFolderLock::State::Held:
        return true;
    // A folder that cannot be locked at all is only logged, and start-up goes on.
    case DataFolderLock::State::Unavailable:
        WriteLog("The data folder " + QFile::encodeName(folder) + " cannot be locked (" +
                 toBytes(m_folderLock->cause()) +
                 "): a second console started on it is not refused");
        return true;
    case DataFolderLock::State::InUse:
        break;
    }
    // Nothing of the folder is read or written but this one log line, appended whole
    // beside the running console's lines.
    const qint64 pid = m_folderLock->holderPid();
    // A pid of 0 or below means the holder is unknown, and the message says so instead of printing
    // a number.
    const QString holder = pid > 0 ? QStringLiteral("process %1").arg(pid)
                                   : QStringLiteral("a process that could not be told");
    // Set before the message and endProgram, so startupFailed() already reads true while they run.
    m_startupFailed = true;
    WriteLog("Start refused: another console (" + toBytes(holder) +
             ") is running on the data folder " + QFile::encodeName(folder));
    m_windows->showCriticalMessage(
        QString::fromLatin1(LoadingTitle),
        QStringLiteral("Another VEK console (%1) is running on the data folder %2.  Only one "
                       "console may use a data folder; this one closes.")
            .arg(holder, folder));
    m_windows->endProgram();
    return false;
}

void ConsoleCore::MDIForm_Load(const QString &commandLine)
{
    // A refused lock has already told the operator and ended the program, so nothing else starts.
    if (!lockDataFolder())
        return;
    // Nothing before the first stage can fail today; should it, the box still says something.
    QByteArray stage = StageGeneral;
    // Each stage sets stage before its first call, so the message box after a Failure names the
    // stage that was running. For example, a Failure inside LoadUsers shows the user-file text.
    try {
        // The timers and the send flush that run from the window's creation.
        m_timeZone.start();
        m_timeWatch.start();
        m_hs->start();

        QString caption = versionCaption();
        const QString cmd = commandLine.toUpper();
        // The flags are matched case-insensitively as substrings of the whole line: an M anywhere
        // skips the time link's bind, and a B anywhere selects the backup servers.
        const bool noTimeBind = cmd.contains(QLatin1Char('M'));
        UseBackupServers() = cmd.contains(QLatin1Char('B'));
        RunningInIDE() = cmd.contains(QLatin1String("IDE"));
        // The backup warning follows the version after 23 blanks.
        if (UseBackupServers())
            caption +=
                QString(23, QLatin1Char(' ')) + QStringLiteral("CONNECTED TO BACKUP SERVERS!!!!");
        m_windows->setCaption(caption);
        if (UseBackupServers())
            m_windows->showBackupLook();

        stage = StageIni;
        loadSettingsFile();
        // Starts at 30; a server's answer with code 162 in the receive path replaces it later.
        LessThanMinutes() = 30;
        LoadDSTTable();
        // With no application object, as when run headless, the application path is left empty.
        AppPath() = QCoreApplication::instance() != nullptr ? QCoreApplication::applicationDirPath()
                                                            : QString();
        m_hs->setRetryIntervals();

        stage = StageUsers;
        LoadUsers();
        for (int v = 1; v <= MaxViews; ++v)
            m_windows->setViewMenuCaption(v, fromBytes(viewMenuCaption(v)));

        stage = StageNetwork;
        m_hs->connectHeadEnds(UseBackupServers());

        stage = StageTimeNetwork;
        m_time->configure();
        if (!noTimeBind)
            m_time->bind();

        stage = StageGeneral;
        m_windows->openEventView(1);
        m_windows->showLogin();
        // The time and main timers start only after every stage has succeeded. timeMain_Timer is
        // called once at once, so the clock panels are filled without waiting the first 500 ms.
        m_timeTime.start();
        m_timeMain.start();
        timeMain_Timer();
        WriteLog("Program Started");
    } catch (const Failure &f) {
        m_startupFailed = true;
        // The failure number alone chooses between the network text and the current stage's text.
        const bool network = f.number() == AddressNotAvailable;
        m_windows->showCriticalMessage(QString::fromLatin1(LoadingTitle),
                                       fromBytes(network ? QByteArray(NetworkText) : stage));
        logError("Error (MDIForm_Load)", f);
        // A value VEK.INI holds that could not be read: where it stands, so the
        // administrator can find it.
        if (!settingsBadValue().isEmpty())
            WriteLog(settingsBadValue());
        // On the network failure the zone and watch timers and the link started above keep
        // running; every other failure stops both timers before the program ends.
        if (network) {
            // The main window stays, with what was set up before the failure.
            m_windows->openNetworkCards();
        } else {
            m_timeZone.stop();
            m_timeWatch.stop();
            m_windows->endProgram();
        }
    }
}

void ConsoleCore::loadSettingsFile()
{
    // A file that cannot be read is only reported, and start-up goes on with defaults. A Failure
    // thrown by LoadSettings itself still reaches MDIForm_Load's handler at the settings stage.
    LoadSettings();
    const QByteArray problem = settingsFileProblem();
    if (!problem.isEmpty())
        m_windows->showCriticalMessage(
            QString::fromLatin1(LoadingTitle),
            QStringLiteral("%1 %2.  The console runs with default settings and will not save "
                           "over the file.")
                .arg(QDir::toNativeSeparators(settingsFilePath()), fromBytes(problem)));
}

void ConsoleCore::timeWatch_Timer()
{
    // Every tick falls back to 10 s and stretches to 60 s only when the installed watcher reports
    // a loaded file. With no watcher installed, the interval stays 10 s after the first 60 s.
    m_timeWatch.setInterval(WatchIdleMs);
    if (m_watcher && m_watcher())
        m_timeWatch.setInterval(WatchLoadedMs);
}

bool ConsoleCore::useBackupServers() const
{
    return UseBackupServers();
}

bool ConsoleCore::runningInIDE() const
{
    return RunningInIDE();
}

void ConsoleCore::timeMain_Timer()
{
    const QDateTime now = Clock::localNow();
    // The day change is checked only once an earlier date is known, so the first tick never
    // refreshes. For example, a tick at 00:00:00 after one at 23:59:59 refreshes once.
    if (m_day.isValid() && now.date() != m_day)
        refreshForNewDay();
    m_day = now.date();
    m_windows->setClockPanels(now.time().toString(QStringLiteral("hh:mm:ss")),
                              fromBytes(shortDate(now.date())));
}

void ConsoleCore::timeTime_Timer()
{
    try {
        // A failing tick is logged and the timer keeps running; the zone handler below does the
        // same.
        m_time->tick();
    } catch (const Failure &f) {
        logError("Error timeTime_Timer)", f);
    }
}

void ConsoleCore::timeZone_Timer()
{
    try {
        updateZoneTimes();
    } catch (const Failure &f) {
        logError("Error timeZone_Timer)", f);
    }
}

void ConsoleCore::clearAlarm(const QString &tag, const QByteArray &shownText)
{
    // The local log gets only the cleared text; the report to the head end adds the local address,
    // user name and domain.
    WriteLog(ClearedText + shownText);
    const QByteArray report =
        ClearedText + shownText + " from IP " + toBytes(m_hs->localAddress(1)) +
        ".  NT user name = " + reportUserName() + " on domain " + reportUserDomain();
    // 0 (an empty or non-numeric tag) means head end 1; so does a number no head end has,
    // rather than a report sent nowhere.
    double headEnd = std::nearbyint(leadingValue(toBytes(tag)));
    if (!validHeadEnd(headEnd))
        headEnd = 1;
    try {
        // The body is the report prefixed with "d", sent with command 0. A send failure is logged,
        // and the alarm is still forgotten below.
        m_sender(int(headEnd), "d" + report, 0);
    } catch (const Failure &f) {
        logError("Error cmdOk_Click)", f);
    }
    // The same alarm text, reported again, opens a new window.
    AlarmText().clear();
    LastAlarm().clear();
}

void ConsoleCore::setSender(Sender sender)
{
    m_sender = std::move(sender);
}

// Each ConsoleUi call is dropped when the core was built without a windows object.
void ConsoleCore::showTroubleWindow(int headEnd)
{
    if (m_windows != nullptr)
        m_windows->showTroubleWindow(headEnd);
}

void ConsoleCore::showAlarmWindow(int headEnd, const QByteArray &text)
{
    if (m_windows != nullptr)
        m_windows->showAlarmWindow(headEnd, text);
}

void ConsoleCore::fillChanView(int headEnd)
{
    if (m_windows != nullptr)
        m_windows->fillChanView(headEnd);
}

} // namespace vek
