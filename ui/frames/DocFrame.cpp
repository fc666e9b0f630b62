#include "ui/frames/DocFrame.h"

#include <QCloseEvent>
#include <QSplitter>

#include "platform/framework/Document.h"
#include "res/Strings.h"
#include "ui/views/PlaceholderView.h"

CDocFrame::CDocFrame(Kind kind, CDocument& doc, QWidget* parent)
    : QMdiSubWindow(parent), m_kind(kind), m_pDocument(&doc)
{
    setAttribute(Qt::WA_DeleteOnClose);
    if (kind == Kind::Construction) {
        m_pSplitter = new QSplitter(Qt::Vertical, this);
        m_pSplitter->setObjectName("59648");
        m_pSplitter->setChildrenCollapsible(false);
        auto* video = new CPlaceholderVideoView(m_pSplitter);
        auto* sound = new CPlaceholderSoundView(m_pSplitter);
        m_views = {video, sound};
        m_pSplitter->addWidget(video);
        m_pSplitter->addWidget(sound);
        setWidget(m_pSplitter);
        resize(600, 400);
    } else {
        auto* bin = new CPlaceholderBinView(this);
        m_views = {bin};
        setWidget(bin);
        resize(200, 400);
    }
    for (CPlaceholderView* view : m_views) doc.AddView(view);
    UpdateTitle();
}

CDocFrame::~CDocFrame() { DetachDocument(); }

void CDocFrame::DetachDocument()
{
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
        if (title.find(suffix) == CString::npos) title += suffix;
    }
    setWindowTitle(QString::fromStdString(title) + (m_pDocument->IsModified() ? "*" : ""));
}

void CDocFrame::closeEvent(QCloseEvent* event)
{
    // The main window decides: hiding one of two windows, or closing the document.
    if (m_pDocument) {
        event->ignore();
        emit closeRequested(this);
        return;
    }
    QMdiSubWindow::closeEvent(event);
}
