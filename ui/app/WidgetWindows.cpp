/*
 * Owns the main window and carries out what the application and project ask of it. CreateMainFrame
 * has to come first: until then the document frame calls, popups and commands do nothing or report
 * failure. ShowMainFrame then makes the window visible and marks the session as started, which
 * decides whether the destructor writes the preview settings. Calls that take a view work on the
 * child frame around it, found by walking up the widget parents.
 */
#include "ui/app/WidgetWindows.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWhatsThis>
#include <QMdiArea>
#include <QMenu>
#include <QScreen>

#include "app/FrelApp.h"
#include "project/FrelDoc.h"
#include "ui/commands/PopupMenu.h"
#include "ui/frames/ConFrame.h"
#include "ui/frames/ProjFrame.h"
#include "ui/frames/MainFrame.h"
#include "ui/frames/MiniFrameWndPos.h"
#include "ui/views/PlaceholderView.h"
#include "ui/widgets/SplashWnd.h"

namespace {
// The child frame a view lives in, or null.
CDocFrame* FrameOf(CView* view)
{
    // The walk starts at the view itself. A null view, or one that is not a widget, casts to null
    // and ends the loop at once.
    for (QWidget* w = dynamic_cast<QWidget*>(view); w; w = w->parentWidget())
        if (auto* frame = qobject_cast<CDocFrame*>(w)) return frame;
    return nullptr;
}
}

CWidgetWindows::CWidgetWindows(CFrelApp& app) : m_app(app) {}

CWidgetWindows::~CWidgetWindows()
{
    // Only an editor that came up writes its preview settings.
    if (m_bShown) SavePreviewSettingsFile(m_previewSettings);
}

BOOL CWidgetWindows::CreateMainFrame()
{
    // The record as the main window constructs it, then "prev.dat" over it: a file
    // too short for the record leaves these values.
    m_previewSettings = PreviewSettings();
    // Has to precede the load, which would otherwise have its compression values overwritten.
    m_previewSettings.compression = CompressionSettings::DefaultVideo();
    LoadPreviewSettingsFile(m_previewSettings);
    m_pMainFrame = std::make_unique<CMainFrame>(m_app);
    return TRUE;
}

BOOL CWidgetWindows::CreateDocumentFrame(CDocTemplate& tmpl, CDocument& doc)
{
    if (!m_pMainFrame) return FALSE;
    CProfile& profile = m_app.GetProfile();
    // Resource id 119 gets a CConFrame; every other template gets a CProjFrame.
    if (tmpl.GetResourceId() == 119)
        m_pMainFrame->AddFrame(new CConFrame(profile, doc));
    else
        m_pMainFrame->AddFrame(new CProjFrame(profile, doc));
    return TRUE;
}

void CWidgetWindows::CloseDocumentFrames(CDocument& doc)
{
    if (m_pMainFrame) m_pMainFrame->CloseFramesOf(&doc);
}

void CWidgetWindows::ShowMainFrame()
{
    if (!m_pMainFrame) return;
    // From here on the destructor saves the preview settings.
    m_bShown = true;
    // Without a window manager "maximised" means nothing: take the free screen.
    if (QScreen* screen = QGuiApplication::primaryScreen()) m_pMainFrame->setGeometry(screen->availableGeometry());
    m_pMainFrame->showMaximized();
    m_pMainFrame->RestoreFloatingWindows();
    CSplashWnd::SetEnabled(true);
    CSplashWnd::ShowSplash(m_pMainFrame.get(), true);
}

CDocument* CWidgetWindows::GetActiveDocument() { return m_pMainFrame ? m_pMainFrame->GetActiveDocument() : nullptr; }

void CWidgetWindows::ShowHelpPopup(const CString& text)
{
    QWhatsThis::showText(QCursor::pos(), QString::fromStdString(text), m_pMainFrame.get());
}

void CWidgetWindows::CreateProjectFrame(CFrelDoc* doc)
{
    // The frame is made through the template, not directly. A null document or an unset template
    // makes the call do nothing.
    if (doc && m_app.m_pProjectTemplate) m_app.m_pProjectTemplate->CreateFrame(*doc);
}

void CWidgetWindows::CreateConstructionFrame(CFrelDoc* doc)
{
    if (doc && m_app.m_pConstructionTemplate) m_app.m_pConstructionTemplate->CreateFrame(*doc);
}

void CWidgetWindows::TrackPopupMenu(CMenu& menu)
{
    CMainFrame* frame = m_pMainFrame.get();
    if (!frame) return;
    QMenu popup(frame);
    FillPopupMenu(&popup, menu, [frame](CCmdUI& ui) { return frame->RouteUpdate(ui); });
    // exec blocks until the popup closes and returns null when it is dismissed; PopupCommand turns
    // that into 0 and nothing is routed.
    if (const UINT command = PopupCommand(popup.exec(QCursor::pos()))) frame->RouteCommand(command);
}

const CRuntimeClass* CWidgetWindows::GetViewClass(ProjectView view)
{
    switch (view) {
    case ProjectView::ClipBin: return RUNTIME_CLASS(CPlaceholderBinView);
    case ProjectView::VideoStrips: return RUNTIME_CLASS(CPlaceholderVideoView);
    case ProjectView::SoundStrips: return RUNTIME_CLASS(CPlaceholderSoundView);
    }
    return nullptr;
}

BOOL CWidgetWindows::GetPreviewSize(CSize& size)
{
    // The preview window always exists here; hidden, it counts as none.
    CMiniFrameWndPos* preview = m_pMainFrame ? m_pMainFrame->GetPreviewWnd() : nullptr;
    // On FALSE the caller's size is left as it was.
    if (!preview || !preview->isVisible()) return FALSE;
    size = CSize(preview->width(), preview->height());
    return TRUE;
}

BOOL CWidgetWindows::IsFrameVisible(CView* view)
{
    CDocFrame* frame = FrameOf(view);
    // Qt also reports a frame as not visible while one of its parents is hidden.
    return frame && frame->isVisible();
}

void CWidgetWindows::ShowFrame(CView* view, BOOL show)
{
    if (CDocFrame* frame = FrameOf(view)) frame->setVisible(show);
}

BOOL CWidgetWindows::GetFrameRect(CView* view, CRect& rect)
{
    CDocFrame* frame = FrameOf(view);
    if (!frame) return FALSE;
    const QRect r = frame->geometry();
    // CRect's right and bottom lie one past the last pixel, while QRect's right() is the last
    // pixel itself. For left 10 and width 100 the sum gives 110, where r.right() would give 109
    // and lose a pixel.
    rect = CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    return TRUE;
}

void CWidgetWindows::MoveFrame(CView* view, const CRect& rect)
{
    // Uses the same parent-relative coordinates as GetFrameRect, so a rectangle read there can be
    // put back here unchanged.
    if (CDocFrame* frame = FrameOf(view)) frame->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
}

int CWidgetWindows::GetClientWidth(CView* view)
{
    auto* widget = dynamic_cast<QWidget*>(view);
    // The view's own width, not its frame's; 0 when the view is null or no widget.
    return widget ? widget->width() : 0;
}

CSize CWidgetWindows::GetScreenSize()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // The whole screen, including any part the desktop reserves, unlike the available area
    // ShowMainFrame uses.
    return screen ? CSize(screen->size().width(), screen->size().height()) : CSize(0, 0);
}

void CWidgetWindows::NudgeClientArea()
{
    if (!m_pMainFrame) return;
    // 20 pixels lower and back: the client area lays itself out again.
    QMdiArea* area = m_pMainFrame->GetMdiArea();
    // Qt ignores a resize to the current size, so the height has to change and then return to this
    // saved value.
    const QSize size = area->size();
    area->resize(size.width(), size.height() - 20);
    area->resize(size);
}

void CWidgetWindows::SendCommand(UINT id, BOOL toPreview)
{
    // The preview window takes no commands of its own yet.
    if (m_pMainFrame && !toPreview) m_pMainFrame->RouteCommand(id);
}
