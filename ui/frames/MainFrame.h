#pragma once
// The main window: menus from menu 113 over one action registry, the status bar,
// the MDI area for the construction and project windows, and the routing of every
// command (the active window's document, the main window, the application).
#include <QMainWindow>
#include <functional>

#include "platform/framework/CmdTarget.h"

class CActionRegistry;
class CAutoSaveTimer;
class CDocFrame;
class CDocManager;
class CFrameToolBar;
class CFrelApp;
class CMiniFrameWndPos;
class CDocument;
class CMenu;
class QMdiArea;
class QMenu;
class QTimer;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(CFrelApp& app, QWidget* parent = nullptr);
    ~CMainFrame() override;

    CActionRegistry& Actions() { return *m_pActions; }
    QMdiArea* GetMdiArea() const { return m_pMdiArea; }
    CDocFrame* GetActiveFrame() const;
    CDocument* GetActiveDocument() const;
    // The frames that show `doc`.
    std::vector<CDocFrame*> FramesOf(const CDocument* doc) const;
    void AddFrame(CDocFrame* frame);
    // Closes the frames of a document that is going.
    void CloseFramesOf(const CDocument* doc);

    // Routing as the commands travel: the active document, the main window's own
    // commands, then the application.
    bool RouteCommand(UINT id);
    bool RouteUpdate(CCmdUI& ui);
    void SetProcessing(bool processing) { m_bProcessing = processing; }
    // The processing dialog is up (or SetProcessing said so): commands and closing are refused.
    bool IsProcessing() const;

    // Docks the floating windows stored as docked and shows those stored as visible.
    void RestoreFloatingWindows();
    CMiniFrameWndPos* GetPreviewWnd() const { return m_pPreview; }
    CMiniFrameWndPos* GetPalette() const { return m_pPalette; }
    CMiniFrameWndPos* GetNavigator() const { return m_pNavigator; }
    // The toolbar in use: 1 with text labels, 0 pictures only.
    CFrameToolBar* GetToolBar() const { return m_pToolBars[m_bTextLabels ? 1 : 0]; }
    CFrameToolBar* GetToolBar(int index) const { return m_pToolBars[index ? 1 : 0]; }
    // Repaints the toolbar band, the floating windows and the project windows in
    // the current interface colours.
    void ApplyInterfaceColors();
    // The idle update of every command and of the ruler-units list.
    void UpdateCommands();
    CAutoSaveTimer& GetAutoSaveTimer() const { return *m_pAutoSave; }
    // The help topic of the active window: its template's, or the main window's.
    DWORD GetHelpTopic() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    class CFrameCommands : public CCmdTarget {
    public:
        using CCmdTarget::AddCommand;
    };

    void BuildMenus();
    void FillMenu(QMenu* menu, const CMenu& source);
    void AddFileCommands(QMenu* file);
    void FillRecentFiles();
    void FillWindowList(QMenu* window);
    void OnFrameCloseRequested(CDocFrame* frame);
    void AddFrameCommands();
    // The dialogs the main window opens: interface colours and preview options.
    void AddDialogCommands();
    CMiniFrameWndPos* CreateFloatingWindow(const char* section, UINT titleId, int width, int height);
    void AddToggle(UINT id, CMiniFrameWndPos* window);
    void CreateToolBars();
    // Shows the toolbar in use while the band is shown, and hides the other one.
    void ShowToolBarInUse();

    CFrelApp& m_app;
    CFrameToolBar* m_pToolBars[2] = {};
    // "Toolbar": the band with the toolbar in use is shown.
    bool m_bToolBarShown = true;
    CMiniFrameWndPos* m_pPreview = nullptr;
    CMiniFrameWndPos* m_pPalette = nullptr;
    CMiniFrameWndPos* m_pNavigator = nullptr;
    // "TOOLBAR"/"COOL": the toolbar shows text labels.
    bool m_bTextLabels = true;

    CDocManager& m_documents;
    CActionRegistry* m_pActions;
    QMdiArea* m_pMdiArea;
    QTimer* m_pIdleTimer;
    QMenu* m_pFileMenu = nullptr;
    QAction* m_pRecentSeparator = nullptr;
    CFrameCommands m_commands;
    bool m_bProcessing = false;
    CAutoSaveTimer* m_pAutoSave = nullptr;
};
