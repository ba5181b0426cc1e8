/*
 * Drives the main MDI window MDIMain, alone or attached to a ConsoleCore, through its menus,
 * status bar panels, child window arrangements and start-up. The start-up tests run MDIForm_Load
 * inside a TestHome with a users file saved by writeUsers, and record message boxes through
 * ScopedDialogHandler, so each failure path is checked by the dialog it asks for and by whether
 * the window ends. Menu entries reach their windows only through openers set with setWindowOpener,
 * and the Settings windows open only for an administrator; the tests trace that gate through
 * tryLogin, logout and menuWindow_Click.
 */
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QUdpSocket>

#include "core/consolecore.h"
#include "core/consolestate.h"
#include "core/login.h"
#include "core/receivestate.h"
#include "core/settings.h"
#include "core/startupstate.h"
#include "core/ui/frmlogin.h"
#include "core/ui/mdimain.h"
#include "core/users.h"
#include "platform/widgets/dialogseam.h"
#include "testhome.h"
#include "testregistry.h"

using namespace vek;

namespace {
void writeUsers()
{
    // The table is reset both before and after saving: the first reset leaves only Admin in slot 1
    // in the file, the second empties memory so the start-up under test must read the file back.
    resetConsoleState();
    users().UserName[1] = QStringLiteral("Admin");
    users().UserPass[1] = QStringLiteral("secret");
    users().UserPrivilege[1] = 3;
    QVERIFY(SaveUsers());
    resetConsoleState();
}

// A time port nobody uses, so the bind of step 13 meets no other socket.
QByteArray freeTimeSettings(const QByteArray &broadcastNic = "127.0.0.1")
{
    // Binding to port 0 lets the system hand out a port no socket holds; the probe closes when the
    // function returns, and the setting written is one below that port.
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return "[Time_Settings]\r\nIP_Port=" + QByteArray::number(probe.localPort() - 1) +
           "\r\nNic_Card=1\r\n[Nic_Card_Settings]\r\nBroadcast_Nic=" + broadcastNic + "\r\n";
}

// Returns the first action whose text equals the given text exactly, mnemonic ampersand included,
// or null when none does.
QAction *findAction(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

// Top-level menus are found by their full title, so callers pass "&View" rather than "View"; a
// miss gives null.
QMenu *topMenu(MDIMain &w, const QString &title)
{
    for (QAction *a : w.menuBar()->actions()) {
        if (a->text() == title)
            return a->menu();
    }
    return nullptr;
}

} // namespace

class TestMDIMain : public QObject
{
    Q_OBJECT
private slots:
    void init() { resetConsoleState(); }

    void menusAndStatusBar()
    {
        MDIMain w;
        // It opens at the design's size where the screen allows, whole inside its free area.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRect free = w.screen()->availableGeometry();
        QVERIFY(free.contains(w.frameGeometry()));
        // Each side is either the design's 1024 by 700 or, where the screen's free area is
        // smaller, the frame fills the free area along that side.
        QVERIFY(w.width() == 1024 || w.frameGeometry().width() == free.width());
        QVERIFY(w.height() == 700 || w.frameGeometry().height() == free.height());
        QStringList titles;
        for (QAction *a : w.menuBar()->actions())
            titles << a->text();
        QCOMPARE(titles,
                 QStringList({"&File", "&View", "&Settings", "&Window", "&Users", "About"}));

        QMenu *view = topMenu(w, QStringLiteral("&View"));
        QAction *events = findAction(view, QStringLiteral("Event View"));
        QVERIFY(events != nullptr && events->menu() != nullptr);
        QCOMPARE(events->menu()->actions().size(), 8);
        // Event views are numbered from 1 to 8 and status panels from 1 to 7; menuVEvent(0) and
        // panel 8 give null.
        QCOMPARE(w.menuVEvent(1)->text(), QStringLiteral("View 1 (View 1)"));
        QVERIFY(!w.menuVEvent(8)->isEnabled());
        QVERIFY(!findAction(view, QStringLiteral("Channel View"))->isEnabled());

        // Entries wait for their openers, the menu for an administrator's login.
        QVERIFY(!w.menuSettings()->isEnabled());
        QVERIFY(!findAction(w.menuSettings(), QStringLiteral("Network Cards"))->isEnabled());
        QVERIFY(!findAction(w.menuSettings(), QStringLiteral("Users"))->isEnabled());
        // The Settings menu stays disabled until an administrator logs in, and each of its nine
        // entries until an opener is set for it.
        QCOMPARE(w.menuSettings()->actions().size(), 9);
        QMenu *usersMenu = topMenu(w, QStringLiteral("&Users"));
        QVERIFY(findAction(usersMenu, QStringLiteral("Login"))->isEnabled());
        QVERIFY(!findAction(usersMenu, QStringLiteral("Administrator Options"))->isEnabled());
        QCOMPARE(topMenu(w, QStringLiteral("&Window"))->actions().size(), 4);

        QCOMPARE(w.statusPanel(3)->text(), QStringLiteral("User:"));
        QCOMPARE(w.statusPanel(4)->text(), QStringLiteral("Privileges:"));
        QCOMPARE(w.statusPanel(7)->text(), QStringLiteral("INS"));
        QVERIFY(w.statusPanel(8) == nullptr);
        QVERIFY(w.menuVEvent(0) == nullptr);
    }

    void menuEntriesOpenThroughTheirOpeners()
    {
        MDIMain w;
        QStringList opened;
        // Setting an opener is what enables an entry, which is why Users is enabled here with
        // nobody logged in.
        w.setWindowOpener(MenuWindow::Users, [&] { opened << QStringLiteral("users"); });
        w.setWindowOpener(MenuWindow::About, [&] { opened << QStringLiteral("about"); });
        QAction *usersEntry = findAction(w.menuSettings(), QStringLiteral("Users"));
        QVERIFY(usersEntry->isEnabled());
        QCOMPARE(w.windowEntry(MenuWindow::Users), usersEntry);
        QVERIFY(w.windowEntry(MenuWindow::About)->isEnabled());
        QVERIFY(!w.windowEntry(MenuWindow::HeadEnds)->isEnabled());

        // The Settings windows are an administrator's, even when the entry is triggered
        // while the menu is disabled (an Event View's menu, a shortcut).
        users().UserName[1] = QStringLiteral("Op");
        users().UserPass[1] = QStringLiteral("pw");
        users().UserPrivilege[1] = PrivilegeOperator;
        users().UserName[2] = QStringLiteral("Boss");
        users().UserPass[2] = QStringLiteral("pw");
        users().UserPrivilege[2] = PrivilegeAdmin;
        // Nobody is logged in yet, so this trigger reaches no opener.
        usersEntry->trigger();
        // op finds the stored Op, names being matched without case. An operator leaves the
        // Settings menu disabled, and neither the triggered entry nor menuWindow_Click gets past
        // the privilege check, while About needs no privilege.
        QCOMPARE(tryLogin(QStringLiteral("op"), QStringLiteral("pw")), LoginOutcome::LoggedIn);
        QVERIFY(!w.menuSettings()->isEnabled());
        usersEntry->trigger();
        w.menuWindow_Click(MenuWindow::Users);
        w.windowEntry(MenuWindow::About)->trigger();
        QCOMPARE(opened, QStringList({"about"}));
        // After the administrator's login, the same entry does reach its opener.
        QCOMPARE(tryLogin(QStringLiteral("boss"), QStringLiteral("pw")), LoginOutcome::LoggedIn);
        QVERIFY(w.menuSettings()->isEnabled());
        usersEntry->trigger();
        QCOMPARE(opened, QStringList({"about", "users"}));

        // Taking the opener away disables the entry again.
        w.setWindowOpener(MenuWindow::Users, nullptr);
        QVERIFY(!usersEntry->isEnabled());
        w.menuWindow_Click(MenuWindow::Users);
        QCOMPARE(opened.size(), 2);
    }

    void startsWithOnlyAUsersFile()
    {
        TestHome home;
        writeUsers();
        // The default time port may be held by another program running at the same time;
        // then a free one stands in, so the test shows the console, not the machine.
        {
            // The socket lives only in this block, so when the port is free it is released again
            // before the console binds it.
            QUdpSocket defaultPort;
            if (!defaultPort.bind(QHostAddress::LocalHost, 1213)) {
                qWarning("port 1213 busy: using a free time port");
                home.write(QStringLiteral("VEK.INI"), freeTimeSettings());
            }
        }
        // Records every message box; a start-up with only a users file and default settings must
        // ask for none.
        ScopedDialogHandler dialogs;
        MDIMain w;
        ConsoleCore core(&w);
        w.attach(&core);
        w.show();
        core.MDIForm_Load(QString());

        QVERIFY(dialogs.requests().isEmpty());
        QVERIFY(!w.ended());
        QCOMPARE(w.windowTitle(), ConsoleCore::versionCaption());
        QVERIFY(w.windowTitle().startsWith(QStringLiteral("Quenrath VEK Software Version ")));
        QVERIFY(w.loginWindow() != nullptr);
        QVERIFY(w.loginWindow()->isVisible());
        QCOMPARE(w.loginWindow()->windowTitle(), QStringLiteral("VEK Login "));
        QVERIFY(home.readLog().contains(" Program Started\r\n"));

        // The real 500 ms timer keeps the clock panel going.
        const QString first = w.statusPanel(1)->text();
        QVERIFY(
            QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(first).hasMatch());
        // The panel must change within three seconds, which a running 500 ms timer does and a
        // clock written once does not.
        QTRY_VERIFY_WITH_TIMEOUT(w.statusPanel(1)->text() != first, 3000);

        // Log in through the window: the administrator enables the Settings menu.
        frmLogin *login = w.loginWindow();
        // ADMIN in capitals still finds the stored user Admin.
        QTest::keyClicks(login->txtName(), QStringLiteral("ADMIN"));
        QTest::keyClicks(login->txtPass(), QStringLiteral("secret"));
        QTest::keyClick(login->txtPass(), Qt::Key_Return);
        QVERIFY(!login->isVisible());
        QCOMPARE(w.statusPanel(3)->text(), QStringLiteral("User: Admin"));
        QCOMPARE(w.statusPanel(4)->text(), QStringLiteral("Privileges: Administrator"));
        QVERIFY(w.menuSettings()->isEnabled());
        // The window hides at once but is released later, so the pointer is polled until it turns
        // null.
        QTRY_VERIFY(w.loginWindow() == nullptr); // released

        // Logging out disables the menu and clears the user panel to its bare caption; logging in
        // again opens a fresh login window, cancelled so the test leaves none behind.
        w.menuUserLO_Click();
        QVERIFY(!w.menuSettings()->isEnabled());
        QCOMPARE(w.statusPanel(3)->text(), QStringLiteral("User:"));
        w.menuUserLI_Click();
        QVERIFY(w.loginWindow() != nullptr && w.loginWindow()->isVisible());
        w.loginWindow()->cmdCancel_Click();
    }

    void backupModeTurnsTheBackgroundRed()
    {
        TestHome home;
        writeUsers();
        ScopedDialogHandler dialogs;
        MDIMain w;
        ConsoleCore core(&w);
        w.attach(&core);
        // With -B -M on the command line the title gains the backup notice and the MDI area turns
        // pure red.
        core.MDIForm_Load(QStringLiteral("-B -M"));
        QVERIFY(w.windowTitle().endsWith(
            QStringLiteral("                       CONNECTED TO BACKUP SERVERS!!!!")));
        QCOMPARE(w.mdiArea()->background().color(), QColor(255, 0, 0));
        // Whether this load shows a login window is not checked; if one is shown, it is cancelled
        // so none stays open.
        if (w.loginWindow() != nullptr)
            w.loginWindow()->cmdCancel_Click();
    }

    void aBadSettingShowsTheMessageAndEnds()
    {
        TestHome home;
        writeUsers();
        // Color_3 holds letters where a number is read, so the load fails with exactly one
        // critical Ok box, hides and ends the window and opens no login.
        home.write(QStringLiteral("VEK.INI"), "[Color_Settings]\r\nColor_3=abc\r\n");
        ScopedDialogHandler dialogs;
        MDIMain w;
        ConsoleCore core(&w);
        w.attach(&core);
        w.show();
        core.MDIForm_Load(QString());
        QVERIFY(w.ended());
        QVERIFY(!w.isVisible());
        QCOMPARE(dialogs.requests().size(), 1);
        const DialogRequest &r = dialogs.requests().first();
        QCOMPARE(r.icon, QMessageBox::Critical);
        QCOMPARE(r.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(r.title, QStringLiteral("VEK Application Loading Problem."));
        QVERIFY(r.text.startsWith(QStringLiteral("Problem loading the VEK.INI file. ")));
        QVERIFY(w.loginWindow() == nullptr);
    }

    void anUnavailableAddressOpensTheNetworkCardsDialog()
    {
        TestHome home;
        writeUsers();
        // The time port is free but the broadcast card address is one the machine is not expected
        // to have, so only the network check fails.
        home.write(QStringLiteral("VEK.INI"), freeTimeSettings("192.0.2.1"));
        ScopedDialogHandler dialogs;
        MDIMain w;
        int opened = 0;
        // Counts calls to the Network Cards opener, which the load reaches without any
        // administrator logged in, unlike the Settings menu entry.
        w.setWindowOpener(MenuWindow::NetworkCards, [&] { ++opened; });
        ConsoleCore core(&w);
        w.attach(&core);
        w.show();
        core.MDIForm_Load(QString());

        QVERIFY(!w.ended());
        QVERIFY(w.isVisible());
        QCOMPARE(dialogs.requests().size(), 1);
        QVERIFY(dialogs.requests().first().text.startsWith(
            QStringLiteral("Please verify that there is a good network connection")));
        // The load stops short of the login window, yet the main window stays visible and the
        // program does not end.
        QVERIFY(w.loginWindow() == nullptr);
        // Nobody is logged in, and still the dialog opens.
        QCOMPARE(opened, 1);
    }

    void arrangementsPlaceTheChildWindows()
    {
        MDIMain w;
        w.resize(900, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Three 200 by 150 children; each arrangement is measured against the MDI area's viewport.
        QList<QMdiSubWindow *> subs;
        for (int i = 0; i < 3; ++i) {
            subs << w.mdiArea()->addSubWindow(new QLabel(QStringLiteral("child")));
            subs.last()->resize(200, 150);
            subs.last()->show();
        }
        const QRect area = w.mdiArea()->viewport()->rect();

        // Arrangement 1 stacks the children as full-width bands from the top, the last ending at
        // the viewport's bottom; 2 sets full-height columns left to right, the last ending at its
        // right edge.
        w.menuWindowArrange_Click(1); // bands, one above the other
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(subs[i]->width(), area.width());
            QCOMPARE(subs[i]->x(), 0);
        }
        QVERIFY(subs[0]->y() < subs[1]->y() && subs[1]->y() < subs[2]->y());
        QCOMPARE(subs[2]->geometry().bottom(), area.bottom());

        w.menuWindowArrange_Click(2); // columns side by side
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(subs[i]->height(), area.height());
            QCOMPARE(subs[i]->y(), 0);
        }
        QVERIFY(subs[0]->x() < subs[1]->x() && subs[1]->x() < subs[2]->x());
        QCOMPARE(subs[2]->geometry().right(), area.right());

        const QRect before = subs[0]->geometry();
        // Numbers outside 0 to 3 leave every child where it was.
        w.menuWindowArrange_Click(4); // no such arrangement
        w.menuWindowArrange_Click(-1);
        QCOMPARE(subs[0]->geometry(), before);

        // Minimised windows line up along the bottom, from the left.
        subs[1]->showMinimized();
        subs[2]->showMinimized();
        // The minimised child is moved away first, so arrangement 3 must bring it back: subs[1] at
        // x 0 and subs[2] starting at subs[1]'s width, both on the bottom edge.
        subs[1]->move(300, 20);
        w.menuWindowArrange_Click(3);
        QCOMPARE(subs[1]->x(), 0);
        QCOMPARE(subs[1]->geometry().bottom(), area.bottom());
        QCOMPARE(subs[2]->x(), subs[1]->width());
        QCOMPARE(subs[2]->geometry().bottom(), area.bottom());

        // Arrangement 0 only has to leave the one normal child visible.
        w.menuWindowArrange_Click(0);
        QVERIFY(subs[0]->isVisible());
    }
};

VEK_TEST(TestMDIMain)
#include "tst_mdimain.moc"
