/*
 * Tests of the colour settings dialog and the colour legend. A ScopedDialogHandler answers each
 * colour request from a list, so clicks run without a real colour dialog; OK writes the colours
 * and font size to VEK.INI. A colour dialog whose window loses activation to another closes and
 * keeps nothing. The legend stays open behind another window and shows the saved colours when it
 * comes back.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>

#include "core/consolestate.h"
#include "core/receivestate.h"
#include "operatorinput.h"
#include "platform/widgets/colors.h"
#include "platform/widgets/dialogseam.h"
#include "settings/frmcolor.h"
#include "settings/frmsetcolor.h"
#include "settingsfixture.h"
#include "testregistry.h"

using namespace vek;

namespace {
// A swatch shows its colour as the label's window background.
QColor swatchColour(const QLabel *swatch)
{
    return swatch->palette().color(QPalette::Window);
}
} // namespace

class TestColours : public QObject
{
    Q_OBJECT
private slots:
    // Settings are shared, so each test starts from a reset console state.
    void init() { resetConsoleState(); }

    void chosenColoursAndFontSizeAreSaved()
    {
        TestHome home;
        loadSettingsWith(home, {{"Channel_View", "Font", "2"}});
        // One answer per request, in order: red, an invalid colour for the cancelled choice, then
        // blue.
        QList<QColor> answers = {QColor(255, 0, 0), QColor(), QColor(0, 0, 255)};
        QList<DialogRequest> requests;
        // Each request is recorded so its kind and starting colour can be checked.
        ScopedDialogHandler seam([&](const DialogRequest &r) {
            requests << r;
            DialogAnswer a;
            a.colour = answers.takeFirst();
            return a;
        });
        QPointer<frmSetColor> d = new frmSetColor;
        QCOMPARE(d->windowTitle(), QStringLiteral("Color Settings"));
        QCOMPARE(swatchColour(d->lbl(5)), colorFromBgr(255));
        QCOMPARE(d->cmbFont()->currentText(), QStringLiteral("10"));
        QCOMPARE(d->but(3)->text(), QStringLiteral("Change"));
        d->show();

        d->but(1)->click();
        QCOMPARE(swatchColour(d->lbl(1)), QColor(255, 0, 0));
        // A cancelled choice keeps the swatch; the next one starts from the last colour
        // chosen, not from the row's own.
        d->but(5)->click();
        QCOMPARE(swatchColour(d->lbl(5)), colorFromBgr(255));
        d->but(8)->click();
        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests[0].kind, DialogRequest::Colour);
        // The first request starts from black.
        QCOMPARE(requests[0].initial, QColor(Qt::black));
        QCOMPARE(requests[1].initial, QColor(255, 0, 0));
        QCOMPARE(requests[2].initial, QColor(255, 0, 0));
        d->cmbFont()->setCurrentIndex(3);
        // OK saves and closes the dialog, which deletes itself, so the QPointer turns null.
        d->cmdOk_Click();

        const auto file = iniPairs(home.read(QStringLiteral("VEK.INI")));
        // Saved numbers are in BGR order: red is 255, and blue, 255 shifted 16 bits, is 16711680.
        QCOMPARE(file.value("color_settings/color_1"), QByteArray("255"));
        QCOMPARE(file.value("color_settings/color_5"), QByteArray("255"));
        QCOMPARE(file.value("color_settings/color_8"), QByteArray("16711680"));
        // Row 2, never clicked, is written with the value it had.
        QCOMPARE(file.value("color_settings/color_2"), QByteArray("4227327"));
        QCOMPARE(file.value("channel_view/font"), QByteArray("3"));
        // The lists recolour without waiting for their head ends to change.
        QVERIFY(GridDirty(1, 1));
        QVERIFY(GridDirty(8, 12));
        QTRY_VERIFY(d == nullptr);
    }

    void anotherWindowLosesTheChange()
    {
        TestHome home;
        ScopedDialogHandler seam([](const DialogRequest &) {
            DialogAnswer a;
            a.colour = QColor(1, 2, 3);
            return a;
        });
        QWidget main;
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        // Parented to main, which later takes activation from it.
        QPointer<frmSetColor> d = new frmSetColor(&main);
        d->show();
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        d->but(2)->click();
        QVERIFY(d != nullptr); // its own colour dialog does not close it
        // Activating main closes the dialog unsaved: the colour chosen for row 2 is lost and no
        // INI file is written.
        QVERIFY(clickToActivate(&main));
        QTRY_VERIFY(d == nullptr);
        QCOMPARE(settings().EventColors[2], qint32(4227327));
        QVERIFY(!QFile::exists(home.path(QStringLiteral("VEK.INI"))));
    }

    void theLegendFollowsTheSavedColours()
    {
        // Set before the legend opens; its tooltip keeps this value.
        LessThanMinutes() = 15;
        QWidget main;
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QPointer<frmColor> legend = new frmColor(&main);
        QCOMPARE(legend->windowTitle(), QStringLiteral("Colors"));
        QCOMPARE(legend->lblColor(1)->text(), QStringLiteral("Currently Substituted"));
        QCOMPARE(legend->lblColor(6)->text(), QStringLiteral("Operator Aborted / Interupted "));
        QCOMPARE(legend->lblColor(3)->text(), QString());
        QCOMPARE(legend->lblColor(3)->toolTip(),
                 QStringLiteral("Substitution In Less Than 15 Min."));
        QCOMPARE(swatchColour(legend->lblColor(7)), colorFromBgr(366291));
        legend->show();
        legend->activateWindow();
        // (A dialog counts as active while its parent is: wait for the window itself.)
        QTRY_COMPARE(QGuiApplication::focusWindow(), legend->windowHandle());

        // It stays open behind another window, and shows saved colours when it comes back;
        // the warning time it names is the one of its opening.
        main.activateWindow();
        QTRY_COMPARE(QGuiApplication::focusWindow(), main.windowHandle());
        QVERIFY(legend != nullptr && legend->isVisible());
        // 255 in BGR is red, which the swatch shows once the legend is active again.
        settings().EventColors[7] = 255;
        LessThanMinutes() = 30;
        legend->activateWindow();
        QTRY_COMPARE(QGuiApplication::focusWindow(), legend->windowHandle());
        QCOMPARE(swatchColour(legend->lblColor(7)), QColor(255, 0, 0));
        QCOMPARE(legend->lblColor(3)->toolTip(),
                 QStringLiteral("Substitution In Less Than 15 Min."));
        legend->close();
        // Closing deletes the legend.
        QTRY_VERIFY(legend == nullptr);
    }
};

VEK_TEST(TestColours)
#include "tst_colours.moc"
