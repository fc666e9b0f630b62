#pragma once
// What the project asks of the main window: show a rendered frame, refresh the
// preview and the navigator, hand over preview settings.
#include "platform/framework/String.h"
#include "platform/win/WinTypes.h"

class CFrelDoc;
class CImage;
struct PreviewSettings;

class IMainFrameServices {
public:
    virtual ~IMainFrameServices() = default;
    // Shows `image` (null: no picture) in the preview window with `caption`.
    virtual void ShowPreviewFrame(const CImage* image, const CString& caption) = 0;
    virtual void RefreshPreview() = 0;
    virtual void RefreshNavigator(BOOL now) = 0;
    virtual void SetPreviewSettings(const PreviewSettings& settings) = 0;
    // Enables or disables the preview window (while an output runs).
    virtual void EnablePreview(BOOL enable) = 0;
    // Makes the project window (with the clip bin) for a new document.
    virtual void CreateProjectFrame(CFrelDoc* doc) = 0;
};

class CNullMainFrameServices : public IMainFrameServices {
public:
    void ShowPreviewFrame(const CImage*, const CString&) override {}
    void RefreshPreview() override {}
    void RefreshNavigator(BOOL) override {}
    void SetPreviewSettings(const PreviewSettings&) override {}
    void EnablePreview(BOOL) override {}
    void CreateProjectFrame(CFrelDoc*) override {}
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
    void SetPreviewSettings(const PreviewSettings&) override { ++m_nPreviewSettingsSet; }
    void EnablePreview(BOOL enable) override { m_bPreviewEnabled = enable; }
    void CreateProjectFrame(CFrelDoc*) override { ++m_nProjectFrames; }

    int m_nShown = 0;
    const CImage* m_pLastImage = nullptr;
    CString m_strLastCaption;
    int m_nPreviewRefreshes = 0;
    int m_nNavigatorRefreshes = 0;
    BOOL m_bLastNavigatorNow = FALSE;
    int m_nPreviewSettingsSet = 0;
    BOOL m_bPreviewEnabled = TRUE;
    int m_nProjectFrames = 0;
};
