/*
 * A frameless alarm window shows a server's alarm text and an Ok button, and beeps once a second
 * while its alarm flag is set. However it is closed, the first close acknowledges it: the beeping
 * stops, the core clears the alarm by the window's tag and text, the window schedules its own
 * deletion and emits acknowledged. With no frame to hold, the window is dragged by its title label
 * or its own body: a left press starts the window manager's move where one is offered, otherwise
 * the window tracks the press offset and follows mouse moves until release.
 */
#include "frmalarm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

#include "core/consolecore.h"
#include "platform/text.h"
#include "platform/widgets/dialogkeys.h"

namespace vek {

// The tag is handed back to clearAlarm on close; with a null core, closing reports nothing.
frmALARM::frmALARM(ConsoleCore *core, const QString &tag, const QByteArray &alarmText,
                   bool alarmFlag, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_core(core), m_tag(tag)
{
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    m_title = new QLabel(QStringLiteral("Alarm"), this);
    QFont bold = m_title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 4);
    m_title->setFont(bold);
    m_title->setAlignment(Qt::AlignCenter);
    m_msg = new QLabel(fromBytes(alarmText), this);
    // The text comes from the server: shown as it is, never read as markup.
    m_msg->setTextFormat(Qt::PlainText);
    m_msg->setWordWrap(true);
    m_msg->setMinimumWidth(320);
    m_ok = new QPushButton(QStringLiteral("Ok"), this);
    layout->addWidget(m_title);
    layout->addWidget(m_msg, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addStretch();
    layout->addLayout(buttons);
    setWindowTitle(QStringLiteral("Alarm"));

    m_title->installEventFilter(this);
    m_msg->installEventFilter(this);
    connect(m_ok, &QPushButton::clicked, this, &frmALARM::cmdOk_Click);
    // Return answers Ok as well as Space, wherever the focus is in the window.
    DialogKeys::install(
        this, [this] { cmdOk_Click(); }, nullptr);
    // The timer only starts when alarmFlag is set, so an alarm without the flag stays silent.
    m_timeALARM.setInterval(1000);
    connect(&m_timeALARM, &QTimer::timeout, this, &frmALARM::timeALARM_Timer);
    if (alarmFlag)
        m_timeALARM.start();
}

void frmALARM::cmdOk_Click()
{
    close();
}

void frmALARM::closeEvent(QCloseEvent *event)
{
    // Acknowledged once, however the window is closed; then released.
    if (!m_acknowledged) {
        // Set before the rest, so a second close event neither reports the alarm again nor emits
        // acknowledged twice.
        m_acknowledged = true;
        m_timeALARM.stop();
        if (m_core != nullptr)
            m_core->clearAlarm(m_tag, toBytes(m_msg->text()));
        // deleteLater keeps the object alive until the event loop runs, so slots of acknowledged
        // still see a valid window.
        deleteLater();
        emit acknowledged();
    }
    event->accept();
}

void frmALARM::timeALARM_Timer()
{
    ++m_beeps;
    QApplication::beep();
}

bool frmALARM::beginDrag(QMouseEvent *event)
{
    // Other buttons return false, so the caller passes the press on to the base handler.
    if (event->button() != Qt::LeftButton)
        return false;
    // The window manager moves it where it can; elsewhere the window follows the mouse.
    if (windowHandle() != nullptr && windowHandle()->startSystemMove())
        return true;
    m_dragging = true;
    // Offset from the frame's corner to the cursor: a press at (500,300) with the frame at
    // (400,250) gives (100,50), and a move to (600,320) then puts the frame at (500,270).
    m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    return true;
}

void frmALARM::mousePressEvent(QMouseEvent *event)
{
    if (!beginDrag(event))
        QWidget::mousePressEvent(event);
}

void frmALARM::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_dragOffset);
    else
        QWidget::mouseMoveEvent(event);
}

void frmALARM::mouseReleaseEvent(QMouseEvent *event)
{
    // Any release ends a manual drag, whichever button it was.
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

bool frmALARM::eventFilter(QObject *watched, QEvent *event)
{
    // Presses land on the labels, not on the window, so they are caught here.
    if (event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (watched == m_title)
            return beginDrag(mouse);
        if (watched == m_msg) {
            // A press on the message brings the window to the front.
            raise();
            activateWindow();
            return false;
        }
    }
    // Once a drag starts on the title, the label gets the moves; they are passed to the window's
    // handler, which uses only the global position.
    if (watched == m_title && event->type() == QEvent::MouseMove && m_dragging) {
        mouseMoveEvent(static_cast<QMouseEvent *>(event));
        return true;
    }
    if (watched == m_title && event->type() == QEvent::MouseButtonRelease)
        m_dragging = false;
    return QWidget::eventFilter(watched, event);
}

} // namespace vek
