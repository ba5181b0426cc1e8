#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QWindow;

namespace vek {

// Closes a window, with the effect of Cancel, when the operator has activated another
// top-level window of this program after it was active itself: activation has moved to
// another window of ours and a mouse press or a key press reached another window of ours
// since the window was last active (in either order: a click-to-focus window manager hands
// over the activation before the click arrives, and after a switch by keyboard the next
// press or key in the other window closes it). Activation that moves because the pointer
// passed over another window (a window manager whose focus follows the pointer) closes
// nothing by itself. Its own drop-down lists, menus, message boxes, file and colour dialogs
// (children of it, or any dialog of the seam while one is open) do not count, nor do windows
// shown without activation (alarms), nor does switching to another application. The window
// is released with deleteLater.
class DeactivationCloser : public QObject
{
    Q_OBJECT
public:
    // What follows the close: Release deletes the window later; Keep leaves it to the
    // window's own close handling (a window that only hides, or one that may refuse).
    enum AfterClose { Release, Keep };

    // Watches window; the closer is a child of it and goes with it.
    static DeactivationCloser *install(QWidget *window, AfterClose after = Release);
    ~DeactivationCloser() override;

private:
    DeactivationCloser(QWidget *window, AfterClose after);
    void onFocusWindowChanged(QWindow *now);
    void onInput(QWidget *top);
    bool isOwn(const QWidget *top) const;
    bool countsAsOther(QWindow *now) const;
    void closeWindow();

    QPointer<QWidget> m_window;
    AfterClose m_after;
    bool m_wasActive = false;
    // A mouse or key press reached another window of ours since it was last active.
    bool m_otherInput = false;
};

} // namespace vek
