/*
 * Keeps at most one each of the channel view, its control window, the admin options and the server
 * status window in static guarded pointers, and either builds the window or brings the existing
 * one forward. The channel view is a sub-window of the main window's MDI area that is deleted when
 * closed, which nulls its pointer so the next open builds a new one. The admin options and server
 * status go through the main window's showDialog. installChannelViewOpeners ties these openers to
 * the main window's menu entries, and ties the channel-view refill to head-end updates.
 */
#include "channelwindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "core/channeltable.h"
#include "core/ui/mdimain.h"
#include "frmadmin.h"
#include "frmchanview.h"
#include "frmcvcont.h"
#include "frmserverstatus.h"
#include "platform/widgets/placement.h"
#include "platform/widgets/presshover.h"
#include "platform/widgets/twips.h"

namespace vek {

namespace {

// QPointer slots fall back to null once their window is destroyed, so a closed window is rebuilt
// on the next open.
struct Windows
{
    QPointer<frmChanView> chanView;
    QPointer<frmCVCont> control;
    QPointer<frmAdmin> admin;
    QPointer<frmServerStatus> status;
};

Windows &windows()
{
    // One function-local instance shared by every opener, built on the first call.
    static Windows w;
    return w;
}

// The first time, and whenever the slot is null, the window is created with main as parent and
// handed to showDialog. Otherwise the existing window is shown, raised and focused, so a repeated
// request never makes a second one.
template <typename Window> Window *openSingle(MDIMain *main, QPointer<Window> &slot)
{
    if (!slot) {
        slot = new Window(main);
        main->showDialog(slot);
    } else {
        slot->show();
        slot->raise();
        slot->activateWindow();
    }
    return slot;
}

} // namespace

frmChanView *chanView()
{
    return windows().chanView;
}

frmChanView *openChannelView(MDIMain *main)
{
    if (!main)
        return nullptr;
    QPointer<frmChanView> &slot = windows().chanView;
    QMdiSubWindow *sub = nullptr;
    if (!slot) {
        // Created without a parent because addSubWindow reparents it into the sub-window, so the
        // view's parentWidget becomes sub; the else branch below relies on that.
        auto *w = new frmChanView;
        slot = w;
        sub = main->mdiArea()->addSubWindow(w);
        // Closing the sub-window deletes it and the view inside it, which nulls the slot.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        PressHover::install(sub);
        // Grows the frame to at least the view's own size, so the form is not clipped.
        sub->resize(sub->sizeHint().expandedTo(w->size()));
        // Form_Activate runs each time this sub-window becomes the active one. The connection's
        // context object is w, so it ends when the view is destroyed.
        QObject::connect(main->mdiArea(), &QMdiArea::subWindowActivated, w,
                         [w, sub](QMdiSubWindow *active) {
                             if (active == sub)
                                 w->Form_Activate();
                         });
    } else {
        // For an existing view the frame is its parent. The cast gives null if that parent is no
        // sub-window, and then nothing below is shown.
        sub = qobject_cast<QMdiSubWindow *>(slot->parentWidget());
    }
    if (sub) {
        // Only a sub-window that is neither visible nor minimized is placed, so one the user has
        // already moved keeps its spot.
        const bool fresh = !sub->isVisible() && !sub->isMinimized();
        sub->show();
        if (sub->isMinimized())
            sub->showNormal();
        if (fresh) {
            // Wherever the area would put it, it opens whole inside the main window.
            const QRect area = main->mdiArea()->viewport()->rect();
            QRect place = sub->geometry();
            // For example, 900x700 in an 800x600 viewport becomes 800x600, unless the minimum size
            // is larger.
            place.setSize(place.size().boundedTo(area.size()).expandedTo(sub->minimumSize()));
            sub->setGeometry(keptInside(place, area));
        }
        main->mdiArea()->setActiveSubWindow(sub);
        sub->raise();
    }
    return slot;
}

void FillChanView()
{
    if (frmChanView *view = chanView())
        view->FillChanView();
}

frmCVCont *showChannelControl(frmChanView *view)
{
    QPointer<frmCVCont> &slot = windows().control;
    if (!slot)
        slot = new frmCVCont(view ? view->window() : nullptr);
    // Runs on every call, whether the window is new or reused.
    slot->Form_Activate();
    slot->show();
    slot->raise();
    slot->activateWindow();
    return slot;
}

frmCVCont *channelControl()
{
    return windows().control;
}

frmAdmin *openAdminOptions(MDIMain *main)
{
    return main ? openSingle(main, windows().admin) : nullptr;
}

frmServerStatus *openServerStatus(MDIMain *main)
{
    return main ? openSingle(main, windows().status) : nullptr;
}

void installChannelViewOpeners(MDIMain *main)
{
    main->setWindowOpener(MenuWindow::ChannelView, [main] { openChannelView(main); });
    main->setWindowOpener(MenuWindow::AdminOptions, [main] { openAdminOptions(main); });
    main->setWindowOpener(MenuWindow::ServerStatus, [main] { openServerStatus(main); });
    main->setChanViewFiller([](int headEnd) {
        // Only updates for the head end that CVHeadEnd returns refill the channel view, and only
        // while the view exists.
        if (CVHeadEnd() == headEnd)
            FillChanView();
    });
}

} // namespace vek
