/*
 * Checks the head-end settings dialog. Each test loads VEK.INI through the fixture, or sets
 * settings() directly, then opens frmSetSites and reads its twelve tabs through the per-head-end
 * accessors. It then edits the controls and ends one of two ways. cmdOk_Click writes both
 * settings() and the file; closing, Escape or activating another window discards everything and
 * writes no file. The dialog deletes itself once dismissed, so each test holds it in a QPointer
 * and waits for that pointer to become null.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <QWheelEvent>

#include "core/consolestate.h"
#include "operatorinput.h"
#include "settings/frmsetsites.h"
#include "settingsfixture.h"
#include "testregistry.h"

using namespace vek;

// Qt Test runs each private slot as a test function and runs init before every one of them.
class TestFrmSetSites : public QObject
{
    Q_OBJECT
private slots:
    // Clears the shared settings before every test function, so values saved by one test's OK
    // never become the starting values of the next.
    void init() { resetConsoleState(); }

    void loadsEveryTabAndSavesWhatWasChosen()
    {
        // The fixture's home folder holds the VEK.INI that loadSettingsWith writes and that
        // home.read and home.path inspect afterwards.
        TestHome home;
        // Head end 2 is given no Number_Of_Channels, so its channel list shows the default of 16.
        // The port value " 791x" expects the leading blank dropped and the stray letter kept as
        // loaded.
        loadSettingsWith(home, {{"HeadEnd_2_Settings", "Long_Name", "North Hub"},
                                {"HeadEnd_2_Settings", "IP_Port", " 791x"},
                                {"HeadEnd_2_Settings", "List_Number", "7"},
                                {"HeadEnd_2_Settings", "Nic_Card", "2"},
                                {"HeadEnd_2_Settings", "HeadEnd_OnLine", "1"},
                                {"HeadEnd_2_Settings", "Alarm_Enable", "0"}});
        // The QPointer turns null once the dialog deletes itself after OK, which is what the last
        // check of this test waits for.
        QPointer<frmSetSites> d = new frmSetSites;
        QCOMPARE(d->windowTitle(), QStringLiteral("Head End Settings"));
        QCOMPARE(d->cmdOK()->text(), QStringLiteral("Apply and Save"));
        // The accessors count head ends from 1 while the tab widget counts from 0, so head end 12
        // is tab 11.
        QCOMPARE(d->SSTab1()->count(), 12);
        QCOMPARE(d->SSTab1()->tabText(11), QStringLiteral("Head End 12"));
        QCOMPARE(d->cmbList(1)->count(), 32);
        QCOMPARE(d->cmbList(1)->itemText(31), QStringLiteral("List 32"));
        // The channel list holds 255 entries and entry i shows " i+1" with a leading blank. A
        // stored count of n therefore selects index n-1.
        QCOMPARE(d->cmbCH(1)->count(), 255);
        QCOMPARE(d->cmbCH(1)->itemText(0), QStringLiteral(" 1"));
        // Stored card numbers are one more than the list index: the stored Nic_Card 2 shows as
        // index 1, "House".
        QCOMPARE(d->cmbNic(1)->itemText(1), QStringLiteral("House"));

        QCOMPARE(d->txtLN(2)->text(), QStringLiteral("North Hub"));
        QCOMPARE(d->txtHSPT(2)->text(), QStringLiteral("791x"));
        // List_Number 7 selects index 6, "List 7", by the same one-based rule as the channels.
        QCOMPARE(d->cmbList(2)->currentText(), QStringLiteral("List 7"));
        QCOMPARE(d->cmbNic(2)->currentText(), QStringLiteral("House"));
        QVERIFY(d->chkOL(2)->isChecked());
        QVERIFY(!d->chkAlarm(2)->isChecked());
        // A stored channel count of 16 shows the sixteenth entry.
        QCOMPARE(d->cmbCH(2)->currentIndex(), 15);
        QCOMPARE(d->cmbCH(2)->currentText(), QStringLiteral(" 16"));

        d->show();
        // Each of these edits saves one more than the index chosen: channel index 0 saves 1, card
        // index 0 saves 1 and list index 31 saves 32. The address text is saved exactly as typed,
        // with its outer blanks.
        d->cmbCH(2)->setCurrentIndex(0);
        d->cmbNic(2)->setCurrentIndex(0);
        d->cmbList(12)->setCurrentIndex(31);
        d->chkOL(2)->setChecked(false);
        d->txtHSIP(5)->setText(QStringLiteral(" not checked "));
        d->cmdOk_Click();
        QCOMPARE(settings().HEChannels[2], qint16(1));
        QCOMPARE(settings().HENic[2], qint16(1));
        QCOMPARE(settings().HEListNo[12], qint16(32));
        QVERIFY(!settings().HEOnLine[2]);
        QCOMPARE(settings().HEMainIP[5], QByteArray(" not checked "));
        // iniPairs keys the file as lower-case "section/key", so the mixed-case names written by
        // the dialog are matched here in lower case.
        const auto file = iniPairs(home.read(QStringLiteral("VEK.INI")));
        QCOMPARE(file.value("headend_2_settings/number_of_channels"), QByteArray("1"));
        QCOMPARE(file.value("headend_12_settings/list_number"), QByteArray("32"));
        QCOMPARE(file.value("headend_2_settings/headend_online"), QByteArray("0"));
        // OK deletes the dialog through the event loop rather than at once, so the pointer is
        // polled until it clears.
        QTRY_VERIFY(d == nullptr);
    }

    void aValueOutsideItsListStopsNothing()
    {
        TestHome home;
        // These values fall outside the lists: list 40 is past 32, 300 channels is past 255, list
        // 0 is below 1, and card -1 is below every entry.
        loadSettingsWith(home, {{"HeadEnd_3_Settings", "List_Number", "40"},
                                {"HeadEnd_3_Settings", "Number_Of_Channels", "300"},
                                {"HeadEnd_5_Settings", "List_Number", "0"},
                                {"HeadEnd_5_Settings", "Nic_Card", "-1"},
                                {"HeadEnd_4_Settings", "Long_Name", "Fourth"},
                                {"HeadEnd_4_Settings", "List_Number", "4"},
                                {"HeadEnd_12_Settings", "Number_Of_Channels", "12"},
                                {"HeadEnd_12_Settings", "HeadEnd_OnLine", "1"}});
        // The file is snapshotted straight after loading so that OK can be shown to write back
        // exactly what was read.
        const auto before = iniPairs(home.read(QStringLiteral("VEK.INI")));
        QPointer<frmSetSites> d = new frmSetSites;
        // The lists that cannot show their value show nothing; every later control loads.
        QCOMPARE(d->cmbList(3)->currentIndex(), -1);
        QCOMPARE(d->cmbCH(3)->currentIndex(), -1);
        QCOMPARE(d->cmbList(5)->currentIndex(), -1);
        QCOMPARE(d->cmbNic(5)->currentIndex(), -1);
        // Head end 3 stores no MS or alarm value, so it shows the defaults of "1000" and alarm
        // ticked. Its bad list values leave the later controls loading as usual.
        QCOMPARE(d->txtMS(3)->text(), QStringLiteral("1000"));
        QVERIFY(d->chkAlarm(3)->isChecked());
        QCOMPARE(d->txtLN(4)->text(), QStringLiteral("Fourth"));
        QCOMPARE(d->cmbList(4)->currentIndex(), 3);
        QCOMPARE(d->cmbCH(12)->currentIndex(), 11);
        QVERIFY(d->chkOL(12)->isChecked());

        // A combo left at -1 keeps the stored number instead of saving something derived from the
        // empty selection, as the three checks below show.
        d->cmdOk_Click();
        // Saved back as they were loaded, and nothing of the later head ends lost.
        QCOMPARE(iniPairs(home.read(QStringLiteral("VEK.INI"))), before);
        QCOMPARE(settings().HEListNo[3], qint16(40));
        QCOMPARE(settings().HEListNo[5], qint16(0));
        QCOMPARE(settings().HENic[5], qint16(-1));
    }

    void lengthLimitsHoldForTypingOnly()
    {
        TestHome home;
        // A 24-character name is longer than the 20 that typing allows in this box.
        const QByteArray stored(24, 'L');
        loadSettingsWith(home, {{"HeadEnd_1_Settings", "Long_Name", stored}});
        QPointer<frmSetSites> d = new frmSetSites;
        d->show();
        // A longer stored name is shown and saved whole.
        QCOMPARE(d->txtLN(1)->text(), QString::fromLatin1(stored));

        d->txtLN(2)->clear();
        // typeAtEnd sends real key presses, so the box's length limit drops the 21st character.
        // Limits of 20, 4 and 15 hold for the long name, short name and MS boxes.
        typeAtEnd(d->txtLN(2), QString(21, QLatin1Char('n')));
        QCOMPARE(d->txtLN(2)->text(), QString(20, QLatin1Char('n')));
        d->txtSN(2)->clear();
        typeAtEnd(d->txtSN(2), QStringLiteral("ABCDE"));
        QCOMPARE(d->txtSN(2)->text(), QStringLiteral("ABCD"));
        d->txtMS(2)->clear();
        typeAtEnd(d->txtMS(2), QString(16, QLatin1Char('9')));
        QCOMPARE(d->txtMS(2)->text(), QString(15, QLatin1Char('9')));
        // The addresses and the port have no limit.
        d->txtHSIP(2)->clear();
        typeAtEnd(d->txtHSIP(2), QString(40, QLatin1Char('1')));
        QCOMPARE(d->txtHSIP(2)->text().size(), 40);

        d->cmdOk_Click();
        // The stored 24-character name is saved unchanged, while the typed one is cut at 20.
        QCOMPARE(settings().HEName[1], stored);
        QCOMPARE(settings().HEName[2], QByteArray(20, 'n'));
    }

    void aWheelOverAListWithoutFocusChangesNothing()
    {
        TestHome home;
        QPointer<frmSetSites> d = new frmSetSites;
        d->show();
        d->activateWindow();
        // The wheel behaviour depends on focus, so the dialog must really hold focus before any
        // event is sent.
        QTRY_COMPARE(QGuiApplication::focusWindow(), d->windowHandle());
        QComboBox *channels = d->cmbCH(1);
        // Builds one notch of downward wheel movement (-120) at the centre of the channel list and
        // delivers it straight to the widget.
        auto wheel = [channels] {
            const QPointF at(channels->width() / 2.0, channels->height() / 2.0);
            QWheelEvent e(at, channels->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(channels, &e);
        };
        d->txtLN(1)->setFocus();
        // Focus sits on the name box, so the list stays at index 15, the default of 16 channels.
        wheel();
        QCOMPARE(channels->currentIndex(), 15);
        channels->setFocus();
        QVERIFY(channels->hasFocus());
        wheel();
        // With focus on the list itself, one notch down moves it from index 15 to 16.
        QCOMPARE(channels->currentIndex(), 16);
        d->cmdCancel_Click();
    }

    void anotherConsoleWindowDiscardsEveryTab()
    {
        TestHome home;
        // The dialog is parented to this window so that bringing this window forward counts as
        // another console window activating.
        QWidget main;
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QPointer<frmSetSites> d = new frmSetSites(&main);
        d->show();
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        d->txtLN(1)->setText(QStringLiteral("Changed"));
        // Index 200 would save 201 channels if kept, yet the check below expects the default of
        // 16.
        d->cmbCH(9)->setCurrentIndex(200);
        QVERIFY(clickToActivate(&main));
        QTRY_VERIFY(d == nullptr);
        QCOMPARE(settings().HEName[1], QByteArray("HeadEnd1"));
        QCOMPARE(settings().HEChannels[9], qint16(16));
        // No VEK.INI exists afterwards, so the discard wrote nothing at all.
        QVERIFY(!QFile::exists(home.path(QStringLiteral("VEK.INI"))));
    }

    void theTitleBarCloseAndEscapeAreCancel()
    {
        TestHome home;
        QPointer<frmSetSites> d = new frmSetSites;
        d->show();
        d->txtSN(1)->setText(QStringLiteral("XX"));
        // The title-bar close is handled as Cancel: the short name stays at its default of "HE1"
        // and no file is written.
        d->close();
        QTRY_VERIFY(d == nullptr);
        QCOMPARE(settings().HEShortName[1], QByteArray("HE1"));
        QVERIFY(!QFile::exists(home.path(QStringLiteral("VEK.INI"))));

        // So is Escape.
        d = new frmSetSites;
        d->show();
        d->txtSN(1)->setText(QStringLiteral("YY"));
        // The key goes to the focused line edit, and the dialog still closes without saving.
        QTest::keyClick(d->txtSN(1), Qt::Key_Escape);
        QTRY_VERIFY(d == nullptr);
        QCOMPARE(settings().HEShortName[1], QByteArray("HE1"));
    }
};

VEK_TEST(TestFrmSetSites)
#include "tst_frmsetsites.moc"
