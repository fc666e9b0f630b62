#pragma once
// A child window of the main window that shows one document: the construction
// window (video strips over sound strips) or the project window (the clip bin).
#include "platform/framework/String.h"
#include "ui/frames/MDIChildWndPos.h"

class CDocument;
class CPlaceholderView;

class CDocFrame : public CMDIChildWndPos {
    Q_OBJECT
public:
    enum class Kind { Construction, Project };
    ~CDocFrame() override;

    Kind GetKind() const { return m_kind; }
    CDocument* GetDocument() const { return m_pDocument; }
    // Takes the document's title; the construction window adds " (Construction)" once.
    void UpdateTitle();
    // The document is going: the frame closes without asking.
    void DetachDocument();

signals:
    void closeRequested(CDocFrame* frame);

protected:
    CDocFrame(Kind kind, CProfile& profile, CDocument& doc, QWidget* parent);
    // The frame's views, shown in it and attached to the document.
    void AttachViews(QWidget* client, std::vector<CPlaceholderView*> views);
    void closeEvent(QCloseEvent* event) override;

private:
    Kind m_kind;
    CDocument* m_pDocument;
    std::vector<CPlaceholderView*> m_views;
};
