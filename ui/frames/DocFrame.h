#pragma once
// A child window of the main window that shows one document: the construction
// window (video strips over sound strips) or the project window (the clip bin).
#include <QMdiSubWindow>

#include "platform/framework/String.h"

class CDocument;
class CPlaceholderView;
class QSplitter;

class CDocFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    enum class Kind { Construction, Project };
    CDocFrame(Kind kind, CDocument& doc, QWidget* parent = nullptr);
    ~CDocFrame() override;

    Kind GetKind() const { return m_kind; }
    CDocument* GetDocument() const { return m_pDocument; }
    // The settings section of its placement.
    CString GetSection() const { return m_kind == Kind::Construction ? "CONSTRUCTION" : "PROJECT"; }
    // Takes the document's title; the construction window adds " (Construction)" once.
    void UpdateTitle();
    // The document is going: the frame closes without asking.
    void DetachDocument();
    QSplitter* GetSplitter() const { return m_pSplitter; }

signals:
    void closeRequested(CDocFrame* frame);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Kind m_kind;
    CDocument* m_pDocument;
    QSplitter* m_pSplitter = nullptr;
    std::vector<CPlaceholderView*> m_views;
};
