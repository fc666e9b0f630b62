#pragma once
// The application's windows on Qt Widgets: the main window and the document
// windows, and the services the project asks of the main window.
#include <memory>

#include "app/AppWindows.h"
#include "project/services/MainFrameServices.h"

class CFrelApp;
class CMainFrame;

class CWidgetWindows : public IAppWindows, public CNullMainFrameServices {
public:
    explicit CWidgetWindows(CFrelApp& app);
    ~CWidgetWindows() override;

    CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }

    BOOL CreateMainFrame() override;
    BOOL CreateDocumentFrame(CDocTemplate& tmpl, CDocument& doc) override;
    void CloseDocumentFrames(CDocument& doc) override;
    void ShowMainFrame() override;
    CDocument* GetActiveDocument() override;
    void ShowHelpPopup(const CString& text) override;

    void CreateProjectFrame(CFrelDoc* doc) override;
    void CreateConstructionFrame(CFrelDoc* doc) override;
    const CRuntimeClass* GetViewClass(ProjectView view) override;
    void RebuildClipBin(CView*) override {}
    // At the cursor; the chosen command goes through the main window's routing once
    // the popup has closed.
    void TrackPopupMenu(CMenu& menu) override;
    // The preview settings in use: "prev.dat" as the main window starts, written
    // back when a started editor ends.
    void SetPreviewSettings(const PreviewSettings& settings) override { m_previewSettings = settings; }
    PreviewSettings GetPreviewSettings() override { return m_previewSettings; }
    BOOL GetPreviewSize(CSize& size) override;
    BOOL IsFrameVisible(CView* view) override;
    void ShowFrame(CView* view, BOOL show) override;
    BOOL GetFrameRect(CView* view, CRect& rect) override;
    void MoveFrame(CView* view, const CRect& rect) override;
    int GetClientWidth(CView* view) override;
    CSize GetScreenSize() override;
    void NudgeClientArea() override;
    void SendCommand(UINT id, BOOL toPreview) override;

private:
    CFrelApp& m_app;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    PreviewSettings m_previewSettings = PreviewSettings::MissingFileDefaults();
    bool m_bShown = false;
};
