/*
 * Checks the login window frmLogin on its own: the length limit and masking of its two boxes, the
 * error label a failed attempt shows until its timer fires, that an all-blank entry is ignored,
 * and when activating another console window closes it. init resets the console state and puts an
 * operator named Operator, password Pw, in user slot 2, so every test starts from the same table
 * with CurrentUser at 0.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include "core/consolestate.h"
#include "core/login.h"
#include "core/receivestate.h"
#include "core/ui/frmlogin.h"
#include "core/users.h"
#include "operatorinput.h"
#include "platform/widgets/dialogseam.h"
#include "testhome.h"
#include "testregistry.h"

using namespace vek;

class TestLoginWindow : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        resetConsoleState();
        users().UserName[2] = QStringLiteral("Operator");
        users().UserPass[2] = QStringLiteral("Pw");
        users().UserPrivilege[2] = PrivilegeOperator;
    }

    void boxesTakeTwentyFiveCharactersAndHideThePassword()
    {
        frmLogin login;
        // Thirty characters go into each box and only 25 are kept, so both boxes cap their text at
        // 25.
        QTest::keyClicks(login.txtName(), QString(30, QLatin1Char('a')));
        QCOMPARE(login.txtName()->text().size(), 25);
        QTest::keyClicks(login.txtPass(), QString(30, QLatin1Char('p')));
        QCOMPARE(login.txtPass()->text().size(), 25);
        QCOMPARE(login.txtPass()->echoMode(), QLineEdit::Password);
        QCOMPARE(login.txtPass()->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr,
                                                     login.txtPass()),
                 int('*'));
        QCOMPARE(login.cmdOK()->text(), QStringLiteral("OK"));
        QCOMPARE(login.cmdCancel()->text(), QStringLiteral("Cancel"));
    }

    void aWrongPasswordShowsTheErrorForThreeSeconds()
    {
        TestHome home;
        frmLogin login;
        login.show();
        // The name is typed in lower case and the password as pw against the stored Pw; the later
        // success with this same name shows names match without regard to case, so only the
        // password's case fails here.
        QTest::keyClicks(login.txtName(), QStringLiteral("operator"));
        QTest::keyClicks(login.txtPass(), QStringLiteral("pw"));
        // Enter in the name box submits the form just as the OK button does.
        QTest::keyClick(login.txtName(), Qt::Key_Enter);
        QVERIFY(login.picError()->isVisible());
        QCOMPARE(login.picError()->text(),
                 QStringLiteral("Sorry the user name and or password was not correct.  Pease try "
                                "again.  Passwords are case sensitive."));
        QVERIFY(login.errorTimerActive());
        QVERIFY(login.isVisible());
        QCOMPARE(users().CurrentUser, qint16(0));
        // The three-second timer's handler is called directly instead of waiting; it hides the
        // label and stops the timer.
        login.timeError_Timer();
        QVERIFY(!login.picError()->isVisible());
        QVERIFY(!login.errorTimerActive());

        // Another try in the same window, with the right password.
        login.txtPass()->setText(QStringLiteral("Pw"));
        // Only the password is replaced: the name box still holds operator, and this attempt sets
        // CurrentUser to slot 2 and hides the window.
        QTest::mouseClick(login.cmdOK(), Qt::LeftButton);
        QCOMPARE(users().CurrentUser, qint16(2));
        QVERIFY(!login.isVisible());
    }

    void emptyEntriesDoNothing()
    {
        frmLogin login;
        login.show();
        login.txtName()->setText(QStringLiteral("Operator"));
        // A password of three blanks counts as no entry: OK makes no attempt, shows no error and
        // leaves the window open.
        login.txtPass()->setText(QStringLiteral("   "));
        login.cmdOK_Click();
        QVERIFY(login.isVisible());
        QVERIFY(!login.picError()->isVisible());
    }

    void closesWhenAnotherConsoleWindowIsActivated()
    {
        QWidget main;
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        // The QPointer turns null once the window is deleted, which is how the test sees the
        // window remove itself after closing.
        QPointer<frmLogin> login = new frmLogin(&main);
        login->show();
        login->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(login));

        // Its own message box is not another window.
        {
            bool mainActive = false;
            // The handler stands in for the modal box; while it runs, the main window is made
            // active, and the login must survive that because the box is its own.
            ScopedDialogHandler dialogs(DialogSeam::Handler([&](const DialogRequest &) {
                main.activateWindow();
                mainActive = QTest::qWaitFor(
                    [&] { return QGuiApplication::focusWindow() == main.windowHandle(); });
                QCoreApplication::processEvents();
                return DialogAnswer{};
            }));
            DialogSeam::message(login, QMessageBox::Information, QStringLiteral("t"),
                                QStringLiteral("x"));
            QVERIFY(mainActive);
        }
        QVERIFY(login != nullptr);
        login->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(login));

        // Going to another application leaves no window of ours active: it stays.
        Q_EMIT qGuiApp->focusWindowChanged(nullptr);
        QCoreApplication::processEvents();
        QVERIFY(login != nullptr && login->isVisible());

        // A press that reaches the other window before the activation does closes it too.
        QTest::mouseClick(&main, Qt::LeftButton);
        QVERIFY(login != nullptr && login->isVisible());
        main.activateWindow();
        QTRY_VERIFY(login == nullptr);
    }

    void aWindowActivatedBeforeTheLoginEverWasDoesNotCloseIt()
    {
        // At start-up the main window may become active after the login window is shown.
        QWidget main;
        main.show();
        QPointer<frmLogin> login = new frmLogin(&main);
        login->show();
        Q_EMIT qGuiApp->focusWindowChanged(main.windowHandle());
        QCoreApplication::processEvents();
        QVERIFY(login != nullptr && login->isVisible());

        // Once the login has been the focus window, activating main by a click closes it.
        Q_EMIT qGuiApp->focusWindowChanged(login->windowHandle());
        QVERIFY(clickToActivate(&main));
        QTRY_VERIFY(login == nullptr);
    }
};

VEK_TEST(TestLoginWindow)
#include "tst_loginwindow.moc"
