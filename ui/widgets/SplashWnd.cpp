/*
 * Shows one splash window at a time, tracked by g_pShown, and takes it down on a timeout or on the
 * first key or mouse press anywhere in the program. Both ways end in HideSplashScreen, which also
 * schedules the deletion, so callers of ShowSplash keep no pointer. SetEnabled(true) must come
 * first, or ShowSplash does nothing.
 */
#include "ui/widgets/SplashWnd.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "ui/resources/SplashBitmap.h"

namespace {
constexpr int kSplashMs = 10000;
bool g_bSplashEnabled = false;
CSplashWnd* g_pShown = nullptr;

// Any ratio above 1 takes the double-size picture: 1.5 gives 2.
int ScaleFor(const QWidget* w)
{
    const QScreen* screen = w ? w->screen() : QGuiApplication::primaryScreen();
    return screen && screen->devicePixelRatio() > 1.0 ? 2 : 1;
}
}

void CSplashWnd::SetEnabled(bool enabled) { g_bSplashEnabled = enabled; }

CSplashWnd* CSplashWnd::Shown() { return g_pShown; }

void CSplashWnd::ShowSplash(QWidget* parent, bool timer)
{
    if (!g_bSplashEnabled || g_pShown) return;
    // The pointer is set only after the constructor has shown and painted the window.
    g_pShown = new CSplashWnd(parent, timer);
}

CSplashWnd::CSplashWnd(QWidget* parent, bool timer)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), m_bTimer(timer)
{
    setObjectName("CSplashWnd");
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setCursor(Qt::ArrowCursor);
    m_bitmap = DrawSplashBitmap(ScaleFor(parent));
    setFixedSize(kSplashWidth, kSplashHeight);
    // Centred over the owner, or the screen without one.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect over = parent ? QRect(parent->mapToGlobal(QPoint(0, 0)), parent->size())
                              : (screen ? screen->geometry() : QRect());
    // Half the picture's size, 200 by 120, is taken off the centre to get the top left corner.
    move(over.center() - QPoint(kSplashWidth / 2, kSplashHeight / 2));
    // Installed on the application, the filter sees input meant for other windows too.
    qApp->installEventFilter(this);
    // Without the timer the splash stays until input or a direct call hides it.
    if (m_bTimer) {
        m_pTimer = new QTimer(this);
        m_pTimer->setSingleShot(true);
        connect(m_pTimer, &QTimer::timeout, this, &CSplashWnd::HideSplashScreen);
        m_pTimer->start(kSplashMs);
    }
    show();
    raise();
    // Paints at once instead of waiting for the event loop, which may not be running yet.
    repaint();
}

// Covers deletion that bypasses HideSplashScreen, such as by the parent, so that g_pShown never
// points to a dead window.
CSplashWnd::~CSplashWnd()
{
    if (g_pShown == this) g_pShown = nullptr;
}

// Clearing g_pShown first makes later input find no splash. The deletion is deferred because this
// can run inside the window's own event filter or timer signal, where deleting it at once would
// pull the object from under its caller.
void CSplashWnd::HideSplashScreen()
{
    if (g_pShown == this) g_pShown = nullptr;
    qApp->removeEventFilter(this);
    QWidget* owner = parentWidget();
    hide();
    deleteLater();
    if (owner) owner->update();
}

bool CSplashWnd::CloseOnInput(const QEvent* event)
{
    if (!g_pShown || !event) return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
        g_pShown->HideSplashScreen();
        return true;
    default:
        return false;
    }
}

// The result of CloseOnInput is not passed on, so the key or click that closes the splash still
// reaches its target.
bool CSplashWnd::eventFilter(QObject* watched, QEvent* event)
{
    CloseOnInput(event);
    return QWidget::eventFilter(watched, event);
}

void CSplashWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_bitmap);
}
