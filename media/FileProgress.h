#pragma once
// Shows a small progress window with a Cancel button while a picture file is read.
// The window comes from an installable factory, so the media code runs headless
// (no window at all) until the user interface installs its dialog.
#include <functional>
#include <memory>

#include "lib/Orvex97/Orvex97.h"
#include "platform/framework/String.h"
#include "platform/win/WinTypes.h"

class IFileProgressWindow {
public:
    virtual ~IFileProgressWindow() = default;
    // Opens the window, centred and shown, with the file name; Cancel works only
    // when `cancelAllowed`.
    virtual void Create(const CString& name, BOOL cancelAllowed) = 0;
    virtual void SetRange(int low, int high) = 0;
    virtual void SetPos(int position) = 0;
    // True once the user cancelled (never when cancelling is not allowed).
    virtual bool Cancelled() const = 0;
    virtual void Destroy() = 0;
};

using FileProgressWindowFactory = std::function<std::unique_ptr<IFileProgressWindow>()>;
// Installs the factory of progress windows; an empty one (the default) makes none.
void SetFileProgressWindowFactory(FileProgressWindowFactory factory);

class CFileProgress : public CProgress {
public:
    CFileProgress(const CString& path, BOOL cancelAllowed);
    ~CFileProgress() override;
    CFileProgress(const CFileProgress&) = delete;
    CFileProgress& operator=(const CFileProgress&) = delete;

    void Begin() override;
    void End() override;
    // Moves the bar, handles the waiting events, and answers FALSE once cancelled.
    BOOL Step(int position, int range) override;

    // The file name with its extension, without its folder.
    const CString& GetName() const { return m_strName; }
    bool HasWindow() const { return m_pWindow != nullptr; }

private:
    CString m_strName;
    BOOL m_bCancelAllowed;
    std::unique_ptr<IFileProgressWindow> m_pWindow;
};
