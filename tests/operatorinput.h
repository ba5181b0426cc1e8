#pragma once

#include <QGuiApplication>
#include <QTest>
#include <QWidget>

// The operator brings a window of the console forward with a click: a click-to-focus
// window manager hands over the activation, then the press reaches the window. False when
// the window never became active.
[[nodiscard]] inline bool clickToActivate(QWidget *w)
{
    QCoreApplication::processEvents(); // an activation under way arrives first
    w->activateWindow();
    if (!QTest::qWaitFor([w] { return QGuiApplication::focusWindow() == w->windowHandle(); }))
        return false;
    QTest::mouseClick(w, Qt::LeftButton);
    return true;
}
