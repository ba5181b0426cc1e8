#pragma once

#include <QObject>

class QWidget;

namespace vek {

// A sub-window's title bar acts on the button the pointer was last seen over, and learns
// that from mouse moves. A window uncovered under a still pointer (the one above it just
// closed) has seen none, so a click on its X only activated it. The helper tells the window
// where the pointer is at each press, before the press itself.
class PressHover : public QObject
{
public:
    // The helper is a child of window and goes with it.
    static PressHover *install(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit PressHover(QWidget *window);
};

} // namespace vek
