#pragma once
// What the project asks of the main window: show a rendered frame, refresh the
// preview and the navigator, hand over preview settings, make the project's
// windows and name the classes of their views.
#include <functional>
#include <map>
#include <vector>

#include "platform/framework/Geometry.h"
#include "platform/framework/Menu.h"
#include "platform/framework/String.h"
#include "platform/win/WinTypes.h"
#include "project/PreviewSettings.h"

class CFrelDoc;
class CImage;
class CView;
struct CRuntimeClass;

// The views that show a project: the clip bin of the project window and the two
// strip views of the construction window.
enum class ProjectView { ClipBin, VideoStrips, SoundStrips };

class IMainFrameServices {
public:
    virtual ~IMainFrameServices() = default;
    // Shows `image` (null: no picture) in the preview window with `caption`.
    virtual void ShowPreviewFrame(const CImage* image, const CString& caption) = 0;
    virtual void RefreshPreview() = 0;
    virtual void RefreshNavigator(BOOL now) = 0;
    virtual void SetPreviewSettings(const PreviewSettings& settings) = 0;
    // A copy of the preview settings in use.
    virtual PreviewSettings GetPreviewSettings() { return PreviewSettings::MissingFileDefaults(); }
    // Redraws the main window and all its children at once.
    virtual void RedrawAll() {}
    // Enables or disables the preview window (while an output runs).
    virtual void EnablePreview(BOOL enable) = 0;
    // Makes the project window (with the clip bin) for a document.
    virtual void CreateProjectFrame(CFrelDoc* doc) = 0;
    // Makes the construction window (with the strip views) for a document and
    // nudges its size so that it lays itself out.
    virtual void CreateConstructionFrame(CFrelDoc* doc) = 0;
    // The run-time class of that kind of view; null while there are no windows.
    virtual const CRuntimeClass* GetViewClass(ProjectView view) = 0;
    // Has the clip bin rebuild its controls and lists.
    virtual void RebuildClipBin(CView* bin) = 0;
    // The size of the preview window's picture; FALSE when there is no preview window.
    virtual BOOL GetPreviewSize(CSize& size)
    {
        (void)size;
        return FALSE;
    }
    // Shows `menu` as a popup at the cursor with the main window as its owner: the
    // window's update pass enables and checks the items, and the chosen command goes
    // through the main window's routing. Without a window nothing shows.
    virtual void TrackPopupMenu(CMenu& menu) { (void)menu; }

    // --- the child windows of a document, each named by one of its views ---
    virtual BOOL IsFrameVisible(CView*) { return FALSE; }
    virtual void ShowFrame(CView*, BOOL /*show*/) {}
    // The frame's rectangle in the coordinates of the main window's client area;
    // FALSE when the view has no frame.
    virtual BOOL GetFrameRect(CView*, CRect&) { return FALSE; }
    // Moves and sizes the frame without changing its z-order.
    virtual void MoveFrame(CView*, const CRect&) {}
    // The client width of a view in pixels; 0 when it has none.
    virtual int GetClientWidth(CView*) { return 0; }
    // The primary screen's size; 0 x 0 without one.
    virtual CSize GetScreenSize() { return {0, 0}; }
    // Makes the client area lay itself out again (NudgeWindowSize).
    virtual void NudgeClientArea() {}
    // Sends a command to the main window, or to the preview window when `toPreview`.
    virtual void SendCommand(UINT /*id*/, BOOL /*toPreview*/) {}
};

class CNullMainFrameServices : public IMainFrameServices {
public:
    void ShowPreviewFrame(const CImage*, const CString&) override {}
    void RefreshPreview() override {}
    void RefreshNavigator(BOOL) override {}
    void SetPreviewSettings(const PreviewSettings&) override {}
    void EnablePreview(BOOL) override {}
    void CreateProjectFrame(CFrelDoc*) override {}
    void CreateConstructionFrame(CFrelDoc*) override {}
    const CRuntimeClass* GetViewClass(ProjectView) override { return nullptr; }
    void RebuildClipBin(CView*) override {}
};

// Records every call, for tests.
class CScriptedMainFrameServices : public IMainFrameServices {
public:
    void ShowPreviewFrame(const CImage* image, const CString& caption) override
    {
        ++m_nShown;
        m_pLastImage = image;
        m_strLastCaption = caption;
    }
    void RefreshPreview() override { ++m_nPreviewRefreshes; }
    void RefreshNavigator(BOOL now) override
    {
        ++m_nNavigatorRefreshes;
        m_bLastNavigatorNow = now;
    }
    void SetPreviewSettings(const PreviewSettings& settings) override
    {
        ++m_nPreviewSettingsSet;
        m_previewSettings = settings;
    }
    PreviewSettings GetPreviewSettings() override { return m_previewSettings; }
    void RedrawAll() override { ++m_nRedraws; }
    void EnablePreview(BOOL enable) override { m_bPreviewEnabled = enable; }
    void CreateProjectFrame(CFrelDoc* doc) override
    {
        ++m_nProjectFrames;
        if (m_onCreateProjectFrame) m_onCreateProjectFrame(doc);
    }
    void CreateConstructionFrame(CFrelDoc* doc) override
    {
        ++m_nConstructionFrames;
        if (m_onCreateConstructionFrame) m_onCreateConstructionFrame(doc);
    }
    const CRuntimeClass* GetViewClass(ProjectView view) override { return m_viewClasses[int(view)]; }
    void RebuildClipBin(CView* bin) override { m_rebuilt.push_back(bin); }
    BOOL GetPreviewSize(CSize& size) override
    {
        if (!m_bHasPreview) return FALSE;
        size = m_previewSize;
        return TRUE;
    }
    void TrackPopupMenu(CMenu& menu) override
    {
        if (m_onTrackPopupMenu) m_onTrackPopupMenu(menu);
        m_trackedMenus.push_back(menu);
    }
    BOOL IsFrameVisible(CView* view) override { return m_frames.count(view) && m_frames[view].visible; }
    void ShowFrame(CView* view, BOOL show) override
    {
        if (m_frames.count(view)) m_frames[view].visible = show;
    }
    BOOL GetFrameRect(CView* view, CRect& rect) override
    {
        if (!m_frames.count(view)) return FALSE;
        rect = m_frames[view].rect;
        return TRUE;
    }
    void MoveFrame(CView* view, const CRect& rect) override
    {
        if (m_frames.count(view)) m_frames[view].rect = rect;
    }
    int GetClientWidth(CView* view) override { return m_frames.count(view) ? m_frames[view].clientWidth : 0; }
    CSize GetScreenSize() override { return m_screen; }
    void NudgeClientArea() override { ++m_nNudges; }
    void SendCommand(UINT id, BOOL toPreview) override { m_sent.push_back({id, toPreview}); }

    int m_nShown = 0;
    const CImage* m_pLastImage = nullptr;
    CString m_strLastCaption;
    int m_nPreviewRefreshes = 0;
    int m_nNavigatorRefreshes = 0;
    BOOL m_bLastNavigatorNow = FALSE;
    int m_nPreviewSettingsSet = 0;
    PreviewSettings m_previewSettings = PreviewSettings::MissingFileDefaults();
    int m_nRedraws = 0;
    BOOL m_bPreviewEnabled = TRUE;
    int m_nProjectFrames = 0;
    int m_nConstructionFrames = 0;
    // What the windows would do on creation (attach their views), when set.
    std::function<void(CFrelDoc*)> m_onCreateProjectFrame;
    std::function<void(CFrelDoc*)> m_onCreateConstructionFrame;
    // By ProjectView.
    const CRuntimeClass* m_viewClasses[3] = {};
    std::vector<CView*> m_rebuilt;
    BOOL m_bHasPreview = FALSE;
    CSize m_previewSize{0, 0};
    // Every popup shown, as it stood when its owner was done with it.
    std::vector<CMenu> m_trackedMenus;
    // What the owner does with a popup (its update pass, the chosen command), when set.
    std::function<void(CMenu&)> m_onTrackPopupMenu;
    // The frames of the views that have one.
    struct Frame {
        CRect rect;
        BOOL visible = TRUE;
        int clientWidth = 0;
    };
    std::map<CView*, Frame> m_frames;
    CSize m_screen{1024, 768};
    int m_nNudges = 0;
    std::vector<std::pair<UINT, BOOL>> m_sent;
};
