#pragma once
// The application object without its windows: where its settings and data files
// are, the preferences, the presets and custom transitions of the data file, and
// the file steps of start-up and exit.
#include <memory>
#include <vector>

#include "app/AppWindows.h"
#include "app/InterfaceColors.h"
#include "platform/framework/CmdTarget.h"
#include "platform/framework/DocManager.h"
#include "platform/framework/String.h"
#include "platform/win/Profile.h"
#include "project/services/ApplicationState.h"

struct ISoundOutput;

class CFrelApp : public CApplicationState {
public:
    // `programPath`: the program file the settings are named after (the running
    // executable when empty).
    explicit CFrelApp(const CString& programPath = CString());
    ~CFrelApp() override;

    // The settings file and data file names for a program file: its name after the
    // last '/', cut at its last '.' when it has one, in the data folder.
    static CString SettingsFileFor(const CString& programPath);
    static CString DataFileFor(const CString& programPath);

    // Start-up as far as files go: names, transition tools, the data file, the
    // preferences and the "MISC" keys. FALSE ends the program.
    BOOL InitInstance();
    // The windows start-up makes (none: the program runs headless) and the command
    // line: the first argument not starting with '-' is the file to open.
    void SetWindows(IAppWindows* windows) { m_pWindows = windows; }
    void SetCommandLine(const std::vector<CString>& args);
    // Opens a project file after the header test; an old project is converted first
    // when the user agrees. Null when it was not opened.
    CDocument* OpenDocumentFile(const CString& path);
    // Help for a topic (HELP_CONTEXT), a control's popup (HELP_CONTEXTPOPUP) or the
    // default topic (HELP_FINDER); the same pages for both "HELP"/"HTMLHelp" values.
    void WinHelp(DWORD data, UINT command);
    // The commands the application handles: New, Open and Recover.
    CCmdTarget& GetCommands() { return *m_pCommands; }
    // Recover: the "Recover projects" dialog, then the chosen files restored.
    void OnRecover();
    // Restores each auto-save file into a new project of its own; a file that fails
    // is passed over.
    void RestoreAutoSaved(const std::vector<CString>& paths);
    // TRUE when an open project saves into that auto-save file.
    BOOL IsAutoSaveFileInUse(const CString& path) const;
    // From here until exit, settings writes collect and exit writes the file once.
    void BeginShutdown();
    // The close was refused after all: what collected is written now.
    void CancelShutdown();
    CDocManager& GetDocManager() { return m_docManager; }
    // Exit as far as files go: the "MISC" keys, the data file, then the preferences;
    // neither file is written when start-up did not read them.
    int ExitInstance();

    void ReadPreferences();
    void WritePreferences();
    void ReadDataFile();
    // FALSE when the file could not be written (the old one then stays).
    BOOL WriteDataFile();

    CProfile& GetProfile() { return CProfile::ForFile(m_strProfileName); }
    BOOL HasSingleDocument(const CDocument* doc) const override;
    int GetSettingInt(const CString& section, const CString& key, int defaultValue) override
    {
        return GetProfile().GetProfileInt(section, key, defaultValue);
    }

    CString m_strProgramPath;
    CString m_strProgramFolder;
    CString m_strDataFile;
    CString m_strProfileName;
    CInterfaceColors m_colors;
    BOOL m_bProcessing = FALSE;
    BOOL m_bRestoring = FALSE;
    // The sound output component's object; null when it could not be made.
    ISoundOutput* m_pSoundOutput = nullptr;
    CDocTemplate* m_pProjectTemplate = nullptr;
    CDocTemplate* m_pConstructionTemplate = nullptr;

protected:
    // The video system the program needs (start-up steps 3 and 4); FALSE ends the
    // program before any setting is read.
    virtual BOOL CheckVideoSystem();
    // Where the transition modules are; the program folder by default.
    virtual CString GetModuleFolder() const { return m_strProgramFolder; }

private:
    void InstallServices();
    void AddDocTemplates();
    void AddCommands();
    CDocument* OpenProjectFile(const CString& path);

    CDocManager m_docManager;
    std::unique_ptr<CCmdTarget> m_pCommands;
    std::unique_ptr<CProfileWriteBatch> m_pShutdownBatch;
    IAppWindows* m_pWindows = nullptr;
    CString m_strFileToOpen;

    // Set once start-up has read both files whole: only then does exit write them.
    bool m_bFilesRead = false;
    // The data file stopped at a damaged record: it is kept aside before exit writes.
    bool m_bDataFileDamaged = false;
    bool m_bServicesInstalled = false;
};

// The application whose start-up installed it, or null.
CFrelApp* GetFrelApp();
