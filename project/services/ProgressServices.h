#pragma once
// Progress shown while an output runs: the strip views' progress lines, the
// navigator's mark and the "Processing..." dialog.
#include <vector>

#include "platform/framework/String.h"
#include "platform/win/WinTypes.h"

class IStripViewProgress {
public:
    virtual ~IStripViewProgress() = default;
    // `video` picks the video strips view, else the sound strips view.
    virtual void ResetProgressLine(BOOL video) = 0;
    virtual void SetProgressLine(BOOL video, int x) = 0;
    virtual void HideProgressLine(BOOL video) = 0;
};

class INavigatorProgress {
public:
    virtual ~INavigatorProgress() = default;
    virtual BOOL IsVisible() = 0;
    virtual void StartProgress(int frame) = 0;
    virtual void SetProgress(int frame) = 0;
    virtual void ClearProgress() = 0;
    virtual void Enable(BOOL enable) = 0;
};

class IProcessingDialog {
public:
    virtual ~IProcessingDialog() = default;
    virtual void Create() = 0;
    virtual void Destroy() = 0;
    virtual void SetRange(int low, int high) = 0;
    virtual void SetStep(int step) = 0;
    virtual void SetPos(int pos) = 0;
    virtual void SetText(const CString& text) = 0;
    // Handles waiting input (at most a bounded number of messages); TRUE when the
    // user asked to stop (Esc or Cancel).
    virtual BOOL PumpMessages() = 0;
};

class CNullStripViewProgress : public IStripViewProgress {
public:
    void ResetProgressLine(BOOL) override {}
    void SetProgressLine(BOOL, int) override {}
    void HideProgressLine(BOOL) override {}
};

class CNullNavigatorProgress : public INavigatorProgress {
public:
    BOOL IsVisible() override { return FALSE; }
    void StartProgress(int) override {}
    void SetProgress(int) override {}
    void ClearProgress() override {}
    void Enable(BOOL) override {}
};

class CNullProcessingDialog : public IProcessingDialog {
public:
    void Create() override {}
    void Destroy() override {}
    void SetRange(int, int) override {}
    void SetStep(int) override {}
    void SetPos(int) override {}
    void SetText(const CString&) override {}
    BOOL PumpMessages() override { return FALSE; }
};

// Records the lines drawn, for tests.
class CScriptedStripViewProgress : public IStripViewProgress {
public:
    void ResetProgressLine(BOOL video) override { m_lines[video ? 0 : 1] = -1; }
    void SetProgressLine(BOOL video, int x) override { m_lines[video ? 0 : 1] = x; }
    void HideProgressLine(BOOL video) override { m_lines[video ? 0 : 1] = -1; }
    int m_lines[2] = {-1, -1};  // video, sound; -1: none
};

class CScriptedNavigatorProgress : public INavigatorProgress {
public:
    BOOL IsVisible() override { return m_bVisible; }
    void StartProgress(int frame) override { m_nMark = frame; }
    void SetProgress(int frame) override { m_nMark = frame; }
    void ClearProgress() override { m_nMark = -1; }
    void Enable(BOOL enable) override { m_bEnabled = enable; }
    BOOL m_bVisible = TRUE;
    BOOL m_bEnabled = TRUE;
    int m_nMark = -1;
};

// Asks to stop after a set number of pumps (never when negative).
class CScriptedProcessingDialog : public IProcessingDialog {
public:
    void Create() override { m_bExists = TRUE; }
    void Destroy() override { m_bExists = FALSE; }
    void SetRange(int low, int high) override { m_nLow = low; m_nHigh = high; }
    void SetStep(int) override {}
    void SetPos(int pos) override { m_positions.push_back(pos); }
    void SetText(const CString& text) override { m_strText = text; }
    BOOL PumpMessages() override { return m_nCancelAfter >= 0 && ++m_nPumps > m_nCancelAfter; }

    BOOL m_bExists = FALSE;
    int m_nLow = 0, m_nHigh = 0;
    std::vector<int> m_positions;
    CString m_strText;
    int m_nPumps = 0;
    int m_nCancelAfter = -1;
};
