/*
 * Ties a child window to one document through its views. While the document is attached, a close
 * request is turned into the closeRequested signal; whoever really wants the frame gone calls
 * DetachDocument first and then close, and the frame deletes itself.
 */
#include "ui/frames/DocFrame.h"

#include <QCloseEvent>

#include "platform/framework/Document.h"
#include "res/Strings.h"
#include "ui/views/PlaceholderView.h"

CDocFrame::CDocFrame(Kind kind, CProfile& profile, CDocument& doc, QWidget* parent)
    : CMDIChildWndPos(profile, kind == Kind::Construction ? "CONSTRUCTION" : "PROJECT", parent), m_kind(kind),
      m_pDocument(&doc)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

// Runs before the base class destroys the child widgets, so the views still exist when they are
// removed.
CDocFrame::~CDocFrame() { DetachDocument(); }

void CDocFrame::AttachViews(QWidget* client, std::vector<CPlaceholderView*> views)
{
    setWidget(client);
    m_views = std::move(views);
    for (CPlaceholderView* view : m_views) m_pDocument->AddView(view);
    UpdateTitle();
}

void CDocFrame::DetachDocument()
{
    // A second call does nothing, so the destructor may follow an explicit detach.
    if (!m_pDocument) return;
    for (CPlaceholderView* view : m_views)
        if (view->GetDocument()) m_pDocument->RemoveView(view);
    m_pDocument = nullptr;
}

void CDocFrame::UpdateTitle()
{
    if (!m_pDocument) return;
    CString title = m_pDocument->GetTitle();
    if (m_kind == Kind::Construction) {
        const CString suffix = LoadString(131);
        // A title that already contains the suffix is left as it is.
        if (title.find(suffix) == CString::npos) title += suffix;
    }
    setWindowTitle(QString::fromStdString(title) + (m_pDocument->IsModified() ? "*" : ""));
}

void CDocFrame::closeEvent(QCloseEvent* event)
{
    // The main window decides: hiding one of two windows, or closing the document.
    if (m_pDocument) {
        SavePlacement();
        event->ignore();
        emit closeRequested(this);
        return;
    }
    CMDIChildWndPos::closeEvent(event);
}
