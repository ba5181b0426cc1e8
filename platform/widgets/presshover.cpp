/*
 * Installs an event filter on a window so that each mouse button press is preceded by a synthetic
 * move with no buttons, sent to the pressed object at the same local, scene and global positions
 * with the press's modifiers and device.
 */
#include "presshover.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace vek {

PressHover *PressHover::install(QWidget *window)
{
    return new PressHover(window);
}

PressHover::PressHover(QWidget *window) : QObject(window)
{
    window->installEventFilter(this);
}

bool PressHover::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        QMouseEvent move(QEvent::MouseMove, press->position(), press->scenePosition(),
                         press->globalPosition(), Qt::NoButton, Qt::NoButton, press->modifiers(),
                         press->pointingDevice());
        QCoreApplication::sendEvent(watched, &move);
    }
    // Returning false lets the press itself go on to the object as usual.
    return false;
}

} // namespace vek
