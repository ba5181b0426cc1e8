/*
 * Opens or brings forward the window of one event view, at most one per view number, inside the
 * main window's MDI area. Each open window is remembered in a slot of a shared array, indexed by
 * its view number. A guarded pointer empties the slot when the window is deleted on close, so the
 * next open builds it anew. On its first showing a window is sized from its default size and kept
 * inside the area. installEventViewOpener hands the main window a callback that opens views this
 * way.
 */
#include "eventviews.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "core/receivestate.h"
#include "core/ui/mdimain.h"
#include "frmview.h"
#include "platform/widgets/placement.h"
#include "platform/widgets/presshover.h"
#include "platform/widgets/twips.h"

namespace vek {

std::array<QPointer<frmView>, 13> &EventViews()
{
    // Slot 0 is never used, since view numbers start at 1.
    static std::array<QPointer<frmView>, 13> views;
    return views;
}

frmView *openEventView(MDIMain *main, int view)
{
    if (!main || view < 1 || view > ViewCount)
        return nullptr;
    QPointer<frmView> &slot = EventViews()[size_t(view)];
    QMdiSubWindow *sub = nullptr;
    if (!slot) {
        auto *w = new frmView(view, main);
        slot = w;
        sub = main->mdiArea()->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        PressHover::install(sub);
        sub->resize(w->defaultSize());
        // The window is told on every activation change of the area whether its own sub-window is
        // the active one.
        QObject::connect(main->mdiArea(), &QMdiArea::subWindowActivated, w,
                         [w, sub](QMdiSubWindow *active) {
                             if (active == sub)
                                 w->Form_Activate();
                             else
                                 w->Form_Deactivate();
                         });
    } else {
        // A window already made sits in the sub-window that is its parent widget; with no such
        // sub-window it is returned without being shown.
        sub = qobject_cast<QMdiSubWindow *>(slot->parentWidget());
    }
    if (!sub)
        return slot;
    // Neither shown nor minimized: a sub-window just made, or one that was hidden.
    const bool fresh = !sub->isVisible() && !sub->isMinimized();
    if (fresh)
        slot->Form_Activate(); // its head-end panels, which the size takes into account
    sub->show();
    if (fresh) {
        // The window's own size, with the sub-window's frame and title around it, shrunk
        // where the area is smaller, and wherever the area put it, whole inside the area.
        const QRect area = main->mdiArea()->viewport()->rect();
        QRect place = sub->geometry();
        // The frame is the sub-window's size hint less the view's. For example, a default of
        // 800x600 with a 10x30 frame gives 810x630; in a 700x500 area that becomes 700x500, then
        // no smaller than the sub-window's minimum size.
        place.setSize((slot->defaultSize() + (sub->sizeHint() - slot->sizeHint()))
                          .boundedTo(area.size())
                          .expandedTo(sub->minimumSize()));
        sub->setGeometry(keptInside(place, area));
    }
    if (sub->isMinimized())
        sub->showNormal();
    main->mdiArea()->setActiveSubWindow(sub);
    sub->raise();
    slot->Form_Activate();
    return slot;
}

void installEventViewOpener(MDIMain *main)
{
    main->setEventViewOpener([main](int view) { openEventView(main, view); });
}

} // namespace vek
