#include "deactivationcloser.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <vector>

#include "dialogseam.h"

namespace vek {

namespace {
// Notes every mouse press and key press of the operator, application-wide, and tells the
// closers which top-level window it reached.
class InputWatch : public QObject
{
public:
    static InputWatch &instance()
    {
        static auto *watch = new InputWatch(qApp);
        return *watch;
    }
    void add(DeactivationCloser *c, std::function<void(QWidget *)> f)
    {
        m_closers.push_back({c, std::move(f)});
    }
    void remove(DeactivationCloser *c)
    {
        std::erase_if(m_closers, [c](const Entry &e) { return e.closer == c; });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched->isWidgetType() && isOperatorInput(event)) {
            QWidget *top = static_cast<QWidget *>(watched)->window();
            // A closer may close its window, and so remove itself, while being told.
            const std::vector<Entry> closers = m_closers;
            for (const Entry &e : closers) {
                if (std::any_of(m_closers.begin(), m_closers.end(),
                                [&e](const Entry &x) { return x.closer == e.closer; }))
                    e.told(top);
            }
        }
        return false;
    }

private:
    explicit InputWatch(QObject *parent) : QObject(parent) { qApp->installEventFilter(this); }

    static bool isOperatorInput(const QEvent *event)
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::TouchBegin:
            return true;
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride: {
            // A shortcut never reaches the window as a key press. A modifier alone is no
            // action yet (the Alt of an Alt+Tab the window manager takes).
            switch (static_cast<const QKeyEvent *>(event)->key()) {
            case Qt::Key_Shift:
            case Qt::Key_Control:
            case Qt::Key_Meta:
            case Qt::Key_Alt:
            case Qt::Key_AltGr:
            case Qt::Key_Super_L:
            case Qt::Key_Super_R:
            case Qt::Key_Hyper_L:
            case Qt::Key_Hyper_R:
            case Qt::Key_CapsLock:
            case Qt::Key_NumLock:
            case Qt::Key_ScrollLock:
            case Qt::Key_unknown:
                return false;
            default:
                return true;
            }
        }
        default:
            return false;
        }
    }

    struct Entry
    {
        DeactivationCloser *closer;
        std::function<void(QWidget *)> told;
    };
    std::vector<Entry> m_closers;
};
} // namespace

DeactivationCloser *DeactivationCloser::install(QWidget *window, AfterClose after)
{
    return new DeactivationCloser(window, after);
}

DeactivationCloser::DeactivationCloser(QWidget *window, AfterClose after)
    : QObject(window), m_window(window), m_after(after)
{
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            &DeactivationCloser::onFocusWindowChanged);
    InputWatch::instance().add(this, [this](QWidget *top) { onInput(top); });
}

DeactivationCloser::~DeactivationCloser()
{
    InputWatch::instance().remove(this);
}

bool DeactivationCloser::isOwn(const QWidget *top) const
{
    const QWidget *own = m_window->window();
    for (const QWidget *w = top; w != nullptr; w = w->parentWidget()) {
        if (w == own)
            return true;
    }
    for (const QWindow *w = top->windowHandle(); w != nullptr; w = w->transientParent()) {
        if (w == own->windowHandle())
            return true;
    }
    return false;
}

bool DeactivationCloser::countsAsOther(QWindow *now) const
{
    // No window of ours active: the user went to another application.
    if (!m_window || now == nullptr || !m_window->isVisible())
        return false;
    QWidget *own = m_window->window();
    // Its own dialog is open, or has just closed and hands the activation back to it.
    if (DialogSeam::openCount() > 0 || DialogSeam::returningTo() == own)
        return false;
    if (own->windowHandle() == now)
        return false;
    // While its own drop-down list or menu is open, a window manager whose focus follows the
    // pointer may hand the focus to the window under a list that hangs outside: the window
    // has not lost it, the operator is choosing an entry.
    for (QWidget *w = QApplication::activePopupWidget(); w != nullptr; w = w->parentWidget()) {
        if (w == own)
            return false;
    }
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() != now)
            continue;
        // A window that opened by itself without taking activation (an alarm) does not
        // count either, should the window manager hand it the activation all the same.
        if (top->testAttribute(Qt::WA_ShowWithoutActivating))
            return false;
        // A window of its own (a child dialog) is not another window.
        if (isOwn(top))
            return false;
    }
    for (QWindow *w = now; w != nullptr; w = w->transientParent()) {
        if (w == own->windowHandle())
            return false;
    }
    return true;
}

void DeactivationCloser::onFocusWindowChanged(QWindow *now)
{
    if (!m_window || now == nullptr || !m_window->isVisible())
        return;
    QWidget *own = m_window->window();
    if (DialogSeam::openCount() > 0 || DialogSeam::returningTo() == own)
        return;
    if (own->windowHandle() == now) {
        m_wasActive = true;
        m_otherInput = false;
        return;
    }
    // It can only lose an activation it had: a window activated before it ever was (the
    // main window coming up after it at start-up) does not close it. Activation alone may
    // have followed the pointer: it closes once the operator acted in another window.
    if (m_wasActive && m_otherInput && countsAsOther(now))
        closeWindow();
}

void DeactivationCloser::onInput(QWidget *top)
{
    if (!m_window || !m_wasActive || !m_window->isVisible() || DialogSeam::openCount() > 0)
        return;
    if (isOwn(top) || top->testAttribute(Qt::WA_ShowWithoutActivating))
        return;
    m_otherInput = true;
    // The press that activates another window may come before or after the activation.
    if (countsAsOther(QGuiApplication::focusWindow()))
        closeWindow();
}

void DeactivationCloser::closeWindow()
{
    QWidget *own = m_window->window();
    m_otherInput = false;
    own->close();
    if (m_after == Release)
        own->deleteLater();
}

} // namespace vek
