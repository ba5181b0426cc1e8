/*
 * The console's main window implements ConsoleWindows: it builds the menus and the seven-panel
 * status bar, and ConsoleCore drives it through that interface. Menu entries for windows start
 * disabled and are enabled as other libraries install their openers, and the Settings entries are
 * checked again against the privilege when clicked. While a sub-window with registered menus is
 * active, those menus replace the window's own in the menu bar. Alarm windows are capped; extra
 * alarms wait in arrival order in a bounded queue, and dropped ones are logged at most once a
 * minute. The start size is fitted to the screen and fitted again once the window manager's frame
 * is known.
 */
#include "mdimain.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

#include "core/consolecore.h"
#include "core/log.h"
#include "core/login.h"
#include "core/startupstate.h"
#include "core/users.h"
#include "frmalarm.h"
#include "frmlogin.h"
#include "frmtrouble.h"
#include "mdiarrange.h"
#include "platform/text.h"
#include "platform/widgets/dialogseam.h"
#include "platform/widgets/keyboardstate.h"
#include "platform/widgets/placement.h"
#include "platform/widgets/steadylabel.h"

namespace vek {

namespace {
// New dialogs open over the middle of the main window.
void centreOver(QWidget *dialog, const QWidget *main)
{
    // The dialog is sized to its contents first, so the centring uses its real size: a main frame
    // centred at (512,350) and a 300x200 dialog give (362,250).
    dialog->adjustSize();
    const QRect frame = main->frameGeometry();
    dialog->move(frame.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
}
// A window that opens by itself (an alarm, a communication problem) comes up on top without
// taking activation: the operator's half-edited dialog keeps it, and with it the typing.
void showNotice(QWidget *w)
{
    // The attribute only takes effect when set before show.
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->show();
    w->raise();
}
} // namespace

MDIMain::MDIMain(QWidget *parent) : QMainWindow(parent)
{
    m_mdi = new QMdiArea(this);
    setCentralWidget(m_mdi);
    buildMenus();
    // Taken after buildMenus, so showMenusOf can put the window's own menus back.
    m_ownMenus = menuBar()->actions();
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &MDIMain::showMenusOf);
    buildStatusBar();
    m_keyboard = new KeyboardState(this);
    connect(m_keyboard, &KeyboardState::changed, this, [this] {
        // The lock has changed by the time the key is released: look once the key is done.
        QTimer::singleShot(0, this, &MDIMain::showKeyboardState);
    });
    showKeyboardState();
    fitToScreen();
    // Feeds the user and privilege panels (3 and 4) and the Settings menu's enablement; the
    // destructor clears it.
    setSessionObserver([this](const SessionStatus &s) {
        m_panels[3]->setText(s.userPanel);
        m_panels[4]->setText(s.privilegePanel);
        m_menuSettings->setEnabled(s.settingsEnabled);
    });
}

void MDIMain::fitToScreen()
{
    // The design's size where the screen's free area, less the window manager's frame,
    // allows it, and the whole window inside that area. Fitted again once the frame is
    // known (it is only after the window manager took the window).
    const QScreen *s = screen();
    // A maximised or full-screen window, or one without a screen, is left as it is.
    if (s == nullptr || isMaximized() || isFullScreen())
        return;
    // Before the window manager has taken the window the margins are empty; recording them lets
    // showEvent and moveEvent refit only when they change.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    m_fittedFrame = frame;
    const QRect area = s->availableGeometry();
    // For a free area of 1280x720 and a frame of 8,31,8,8, the client area may be at most
    // 1264x681, so the window gets 1024x681.
    resize(QSize(1024, 700).boundedTo(area.size().shrunkBy(frame)));
    // The outer rectangle includes the frame; the window is moved only when keptInside had to
    // shift it.
    const QRect outer(pos(), size().grownBy(frame));
    const QRect inside = keptInside(outer, area);
    if (inside.topLeft() != outer.topLeft())
        move(inside.topLeft());
}

void MDIMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (windowHandle() && windowHandle()->frameMargins() != m_fittedFrame)
        fitToScreen();
}

void MDIMain::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    if (windowHandle() && windowHandle()->frameMargins() != m_fittedFrame)
        fitToScreen();
}

MDIMain::~MDIMain()
{
    // The child windows close after this window's menu bar is gone.
    disconnect(m_mdi, nullptr, this, nullptr);
    for (auto child = m_childMenus.keyBegin(); child != m_childMenus.keyEnd(); ++child)
        disconnect(*child, nullptr, this, nullptr);
    setSessionObserver(nullptr);
}

void MDIMain::attach(ConsoleCore *core)
{
    m_core = core;
}

QAction *MDIMain::addDisabled(QMenu *menu, const QString &caption)
{
    // Its window belongs to a library above this one, which enables the entry when it
    // installs the window's opener.
    QAction *a = menu->addAction(caption);
    a->setEnabled(false);
    return a;
}

QAction *MDIMain::addWindowEntry(QMenu *menu, const QString &caption, MenuWindow window)
{
    QAction *a = addDisabled(menu, caption);
    // Remembered by window kind so setWindowOpener can enable the entry later.
    m_windowEntries[size_t(window)] = a;
    connect(a, &QAction::triggered, this, [this, window] { menuWindow_Click(window); });
    return a;
}

void MDIMain::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    connect(file->addAction(QStringLiteral("Exit")), &QAction::triggered, this,
            &MDIMain::menuFileExit_Click);

    QMenu *view = menuBar()->addMenu(QStringLiteral("&View"));
    addWindowEntry(view, QStringLiteral("Channel View"), MenuWindow::ChannelView);
    addWindowEntry(view, QStringLiteral("Color"), MenuWindow::ColourLegend);
    QMenu *events = view->addMenu(QStringLiteral("Event View"));
    // The array is indexed 1 to 8, index 0 unused; each caption is built from v and is replaced
    // when showViewNames runs.
    for (int v = 1; v <= 8; ++v) {
        m_menuVEvent[v] = addDisabled(
            events, fromBytes("View" + Str(qint64(v)) + " (View" + Str(qint64(v)) + ")"));
    }
    addWindowEntry(view, QStringLiteral("Server Status"), MenuWindow::ServerStatus);

    m_menuSettings = menuBar()->addMenu(QStringLiteral("&Settings"));
    for (const MenuEntry &e : settingsMenuEntries(false))
        addWindowEntry(m_menuSettings, QString::fromLatin1(e.caption), e.window);
    // Only an administrator's login enables it.
    m_menuSettings->setEnabled(false);

    QMenu *window = menuBar()->addMenu(QStringLiteral("&Window"));
    const QString arrangements[4] = {QStringLiteral("&Cascade"), QStringLiteral("Tile &Horizontal"),
                                     QStringLiteral("Tile &Vertical"),
                                     QStringLiteral("&Arrange Icons")};
    // The index passed to arrangeMdi follows the captions' order: 0 cascade, 1 and 2 tiling, 3
    // icons.
    for (int i = 0; i < 4; ++i) {
        connect(window->addAction(arrangements[i]), &QAction::triggered, this,
                [this, i] { menuWindowArrange_Click(i); });
    }

    QMenu *usersMenu = menuBar()->addMenu(QStringLiteral("&Users"));
    connect(usersMenu->addAction(QStringLiteral("Login")), &QAction::triggered, this,
            &MDIMain::menuUserLI_Click);
    connect(usersMenu->addAction(QStringLiteral("Logout")), &QAction::triggered, this,
            &MDIMain::menuUserLO_Click);
    addWindowEntry(usersMenu, QStringLiteral("Administrator Options"), MenuWindow::AdminOptions);

    // About is an action on the bar itself, not a menu, but it is enabled and opened like the
    // other window entries.
    QAction *about = menuBar()->addAction(QStringLiteral("About"));
    about->setEnabled(false);
    m_windowEntries[size_t(MenuWindow::About)] = about;
    connect(about, &QAction::triggered, this, [this] { menuWindow_Click(MenuWindow::About); });
}

void MDIMain::buildStatusBar()
{
    // Index 0 is unused, so panel numbers 1 to 7 match the indexes; panels 1 and 2 start empty for
    // the clock, and only 3 and 4 stretch.
    const QString texts[StatusPanels + 1] = {QString(),
                                             QString(),
                                             QString(),
                                             QStringLiteral("User:"),
                                             QStringLiteral("Privileges:"),
                                             QStringLiteral("CAPS"),
                                             QStringLiteral("NUM"),
                                             QStringLiteral("INS")};
    for (int p = 1; p <= StatusPanels; ++p) {
        m_panels[p] = new QLabel(texts[p], this);
        m_panels[p]->setFrameShape(QFrame::Panel);
        m_panels[p]->setFrameShadow(QFrame::Sunken);
        m_panels[p]->setMinimumWidth(p == 3 || p == 4 ? 200 : 70);
        statusBar()->addWidget(m_panels[p], p == 3 || p == 4 ? 1 : 0);
    }
    // Keeps the clock panel as wide as "00:00:00" so the status bar does not shift as the digits
    // change.
    keepSizeForWidestText(m_panels[1], {QStringLiteral("00:00:00")});
}

QAction *MDIMain::menuVEvent(int view) const
{
    return view >= 1 && view <= 8 ? m_menuVEvent[view] : nullptr;
}

QLabel *MDIMain::statusPanel(int panel) const
{
    return panel >= 1 && panel <= StatusPanels ? m_panels[panel] : nullptr;
}

QList<frmALARM *> MDIMain::alarmWindows() const
{
    QList<frmALARM *> out;
    for (const QPointer<frmALARM> &w : m_alarmWindows) {
        // Deleted windows read as null through QPointer, and hidden ones are left out too.
        if (w && w->isVisible())
            out.append(w);
    }
    return out;
}

QList<frmTrouble *> MDIMain::troubleWindows() const
{
    QList<frmTrouble *> out;
    for (const QPointer<frmTrouble> &w : m_troubleWindows) {
        if (w && w->isVisible())
            out.append(w);
    }
    return out;
}

void MDIMain::setChildMenus(QWidget *child, const QList<QAction *> &menus)
{
    if (!child)
        return;
    // Guarded pointers, so an action deleted elsewhere is skipped rather than left dangling.
    QList<QPointer<QAction>> kept;
    for (QAction *a : menus)
        kept.append(a);
    // A second call for the same child replaces its menus.
    m_childMenus.insert(child, kept);
    connect(child, &QObject::destroyed, this, [this, child] {
        m_childMenus.remove(child);
        // The active sub-window may have changed with the child gone, so the bar is worked out
        // again.
        showMenusOf(m_mdi->activeSubWindow());
    });
    showMenusOf(m_mdi->activeSubWindow());
}

void MDIMain::showMenusOf(QMdiSubWindow *active)
{
    // A window of its own in front (a modeless dialog) leaves no sub-window active: the last
    // active one keeps its menus, so they are there when the operator comes back.
    if (active == nullptr)
        active = m_mdi->currentSubWindow();
    QList<QAction *> wanted = m_ownMenus;
    // Menus are registered by the widget inside the sub-window, so they are looked up by
    // active->widget().
    const auto child = active ? m_childMenus.constFind(active->widget()) : m_childMenus.cend();
    if (child != m_childMenus.cend()) {
        wanted.clear();
        for (const QPointer<QAction> &a : *child) {
            if (a)
                wanted.append(a);
        }
    }
    QMenuBar *bar = menuBar();
    // An unchanged list leaves the bar untouched.
    if (bar->actions() == wanted)
        return;
    // Taken out, not cleared: the menus belong to their windows.
    for (QAction *a : bar->actions())
        bar->removeAction(a);
    bar->addActions(wanted);
}

void MDIMain::menuWindowArrange_Click(int index)
{
    arrangeMdi(m_mdi, index);
}

void MDIMain::menuFileExit_Click()
{
    // Exit code 0; endProgram leaves with 1 and marks the window ended.
    close();
    QCoreApplication::exit(0);
}

void MDIMain::menuUserLI_Click()
{
    showLogin();
}

void MDIMain::menuUserLO_Click()
{
    UserLogOut();
}

void MDIMain::setWindowOpener(MenuWindow window, WindowOpener opener)
{
    m_windowOpeners[size_t(window)] = std::move(opener);
    // Enablement follows whether the opener holds a function, so installing an empty one disables
    // the entry again.
    if (QAction *a = m_windowEntries[size_t(window)])
        a->setEnabled(hasWindowOpener(window));
}

bool MDIMain::hasWindowOpener(MenuWindow window) const
{
    return bool(m_windowOpeners[size_t(window)]);
}

void MDIMain::menuWindow_Click(MenuWindow window)
{
    // The privilege is checked at click time, so a Settings entry left enabled still opens nothing
    // for a non-administrator.
    if (isSettingsWindow(window) && currentPrivilege() != PrivilegeAdmin)
        return;
    openWindow(window);
}

void MDIMain::openWindow(MenuWindow window)
{
    if (const WindowOpener &open = m_windowOpeners[size_t(window)])
        open();
}

QAction *MDIMain::windowEntry(MenuWindow window) const
{
    return m_windowEntries[size_t(window)];
}

void MDIMain::showViewNames()
{
    for (int v = 1; v <= 8; ++v)
        setViewMenuCaption(v, fromBytes(viewMenuCaption(v)));
    emit viewNamesChanged();
}

void MDIMain::showDialog(QWidget *dialog)
{
    centreOver(dialog, this);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void MDIMain::setCaption(const QString &caption)
{
    setWindowTitle(caption);
}

void MDIMain::showBackupLook()
{
    // The backup look: the MDI area's background turns solid red.
    m_mdi->setBackground(QBrush(QColor(255, 0, 0)));
}

void MDIMain::setViewMenuCaption(int view, const QString &caption)
{
    if (QAction *a = menuVEvent(view))
        a->setText(caption);
}

void MDIMain::showCriticalMessage(const QString &title, const QString &text)
{
    DialogSeam::message(this, QMessageBox::Critical, title, text, QMessageBox::Ok);
}

void MDIMain::openNetworkCards()
{
    openWindow(MenuWindow::NetworkCards);
}

void MDIMain::setEventViewOpener(EventViewOpener opener)
{
    m_openEventView = std::move(opener);
    for (int v = 1; v <= 8; ++v) {
        // Entries follow whether an opener is installed; the old connection is removed first so
        // repeated installs do not open a view more than once.
        m_menuVEvent[v]->setEnabled(bool(m_openEventView));
        disconnect(m_menuVEvent[v], &QAction::triggered, this, nullptr);
        connect(m_menuVEvent[v], &QAction::triggered, this, [this, v] { openEventView(v); });
    }
}

void MDIMain::openEventView(int view)
{
    if (m_openEventView)
        m_openEventView(view);
}

void MDIMain::showLogin()
{
    // A login that is hidden is on its way out: its shortcut, pressed here while it stood
    // behind, has just closed it.
    if (!m_login || !m_login->isVisible()) {
        // A fresh login window is made when none exists or the last one is hidden; the hidden one
        // is not reused.
        m_login = new frmLogin(this);
        centreOver(m_login, this);
    }
    m_login->show();
    m_login->raise();
    m_login->activateWindow();
}

void MDIMain::setClockPanels(const QString &time, const QString &date)
{
    m_panels[1]->setText(time);
    m_panels[2]->setText(date);
    // Locks switched in another application show within the clock's half second.
    showKeyboardState();
}

void MDIMain::showKeyboardState()
{
    // A panel is drawn normally while its state is on and greyed while it is off. Where the
    // platform does not tell the locks, their panels keep the plain texts.
    if (const std::optional<KeyboardState::Locks> locks = KeyboardState::locks()) {
        // Enabled means drawn normally, so an off lock shows greyed.
        m_panels[5]->setEnabled(locks->caps);
        m_panels[6]->setEnabled(locks->num);
    }
    // Insert mode comes from this window's own KeyboardState, whether or not the platform reports
    // the locks.
    m_panels[7]->setEnabled(m_keyboard->insertMode());
}

void MDIMain::endProgram()
{
    // Lets callers tell through ended() that the program was ended rather than exited from the
    // menu; exit code 1.
    m_ended = true;
    close();
    QCoreApplication::exit(1);
}

void MDIMain::showTroubleWindow(int headEnd)
{
    // Each call opens another trouble window, with no cap unlike the alarms; closed ones are
    // pruned from the list first.
    auto *w = new frmTrouble(headEnd, UseBackupServers(), this);
    m_troubleWindows.removeAll(nullptr);
    m_troubleWindows.append(w);
    showNotice(w);
}

void MDIMain::showAlarmWindow(int headEnd, const QByteArray &text)
{
    // Nulls for deleted windows are removed first, so closed alarms free their slots.
    m_alarmWindows.removeAll(nullptr);
    if (m_alarmWindows.size() < MaxAlarmWindows) {
        openAlarmWindow(headEnd, text);
        return;
    }
    // Trace: with 20 windows open and 1000 waiting, a new alarm pushes out the oldest and counts
    // 1; on the first drop the timer is idle, so the count is logged at once and the timer starts,
    // and drops within the next minute are logged together at its timeout.
    if (m_waitingAlarms.size() >= MaxWaitingAlarms) {
        m_waitingAlarms.pop_front();
        ++m_alarmsDropped;
        // The first drop is logged at once, the rest of a storm once a minute.
        if (!m_alarmsDroppedTimer) {
            m_alarmsDroppedTimer = new QTimer(this);
            m_alarmsDroppedTimer->setInterval(60 * 1000);
            connect(m_alarmsDroppedTimer, &QTimer::timeout, this,
                    &MDIMain::timeAlarmsDropped_Timer);
        }
        if (!m_alarmsDroppedTimer->isActive())
            timeAlarmsDropped_Timer();
    }
    // The new alarm always joins the back of the queue, after any drop.
    m_waitingAlarms.emplace_back(headEnd, text);
}

void MDIMain::timeAlarmsDropped_Timer()
{
    // A minute without drops stops the timer, so the next drop is logged at once.
    if (m_alarmsDropped == 0) {
        m_alarmsDroppedTimer->stop();
        return;
    }
    WriteLog("Alarm windows: " + QByteArray::number(m_alarmsDropped) +
             " waiting alarm(s) dropped, the oldest first (" + QByteArray::number(MaxAlarmWindows) +
             " open, " + QByteArray::number(qint64(MaxWaitingAlarms)) + " waiting)");
    m_alarmsDropped = 0;
    // Started only when idle, so a running minute is not restarted.
    if (!m_alarmsDroppedTimer->isActive())
        m_alarmsDroppedTimer->start();
}

void MDIMain::openAlarmWindow(int headEnd, const QByteArray &text)
{
    // The tag is the head end's number as text; the flag is true, so the window beeps.
    auto *w = new frmALARM(m_core, fromBytes(CStr(qint64(headEnd))), text, true, this);
    m_alarmWindows.append(w);
    // acknowledged comes from closeEvent before deletion, so w is still valid here; removing it
    // frees a slot for the next waiting alarm.
    connect(w, &frmALARM::acknowledged, this, [this, w] {
        m_alarmWindows.removeAll(w);
        openWaitingAlarm();
    });
    showNotice(w);
}

void MDIMain::openWaitingAlarm()
{
    m_alarmWindows.removeAll(nullptr);
    while (!m_waitingAlarms.empty() && m_alarmWindows.size() < MaxAlarmWindows) {
        // The entry is copied before pop_front, so the values outlive their place in the queue.
        const auto [headEnd, text] = m_waitingAlarms.front();
        m_waitingAlarms.pop_front();
        openAlarmWindow(headEnd, text);
    }
}

void MDIMain::fillChanView(int headEnd)
{
    // Does nothing until the Channel View's filler is installed.
    if (m_fillChanView)
        m_fillChanView(headEnd);
}

} // namespace vek
