/*
 * Runs the application's start-up, document commands and exit. Start-up checks the video system,
 * derives the settings and data file paths, reads both files, adds the document templates, and
 * then makes the windows and opens the file asked for. Exit writes back what start-up read,
 * provided it got that far. The services, colour source, commands and document manager reach back
 * into this object through bare pointers, so it must stay at its address while they are in use.
 * Calls through m_pWindows are made only when it is set.
 */
#include "app/FrelApp.h"

#include <cstdio>

#include "app/HelpPages.h"
#include "app/ProjectConverter.h"
#include "app/ShellRegistration.h"
#include "app/SoundComponent.h"
#include "effects/ToolHostSite.h"
#include "lib/Tonbrek/Tonbrek.h"
#include "platform/framework/MessageBox.h"
#include "res/Strings.h"
#include "platform/framework/Archive.h"
#include "platform/framework/ArchiveException.h"
#include "platform/framework/Exception.h"
#include "platform/framework/File.h"
#include "platform/win/AtomicWrite.h"
#include "platform/dshow/FilterGraph.h"
#include "platform/win/Folders.h"
#include "project/AutoSaveFiles.h"
#include "project/ClipPayloads.h"
#include "project/FrelDoc.h"
#include "project/services/InterfaceColorSource.h"
#include "project/services/ProjectServices.h"

namespace {
constexpr char kMisc[] = "MISC";
constexpr UINT kCmdRecover = 32923;
constexpr UINT kCmdRefreshScroll = 32915;
constexpr UINT kIdsBadDirectShow = 34;
constexpr UINT kIdsOldProjectFormat = 85;
constexpr UINT kIdsHelpNotStarted = 61703;

// The using-declaration makes AddCommand callable from outside the class, which
// CFrelApp::AddCommands needs to fill the table.
class CAppCommands : public CCmdTarget {
public:
    using CCmdTarget::AddCommand;
};
constexpr char kPreferences[] = "PREFERENCES";

// The smallest stored preset: two empty strings, six int32, the rectangle, the three
// records, the sound format, two int32 and the reserved bytes.
constexpr ULONGLONG kMinPresetBytes = 2 + 6 * 4 + 16 + PreviewSettings::kStoredSize +
                                      2 * CompressionSettings::kStoredSize + CPreset::kSoundFormatSize + 2 * 4 +
                                      CPreset::kReservedSize;

// Only the name after the last slash is searched for a dot, so a dot in a folder name does no
// harm: "/opt/v1.2/frel" keeps "frel", and "a.b.exe" becomes "a.b".
CString FileStem(const CString& programPath)
{
    const size_t slash = programPath.rfind('/');
    CString name = slash == CString::npos ? programPath : programPath.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != CString::npos) name.erase(dot);
    return GetDataFolder() + name;
}

bool FileExists(const CString& path)
{
    CFileStatus status;
    return CFile::GetStatus(path, status);
}
}

CFrelApp::CFrelApp(const CString& programPath)
    : m_strProgramPath(programPath.empty() ? GetProgramPath() : programPath)
{
    AddCommands();
}

// The services hold the base type; the cast gives null both when nothing is installed and when the
// installed object is of another class.
CFrelApp* GetFrelApp() { return dynamic_cast<CFrelApp*>(GetProjectServices().app); }

BOOL CFrelApp::CheckVideoSystem()
{
    // The graph layer must make a graph that the program can drive.
    CComPtr<CFilterGraph> graph(new CFilterGraph);
    IMediaSeeking* seeking = nullptr;
    if (FAILED(graph->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&seeking))) || !seeking) {
        AfxMessageBox(LoadString(kIdsBadDirectShow), MB_ICONEXCLAMATION);
        return FALSE;
    }
    // The interface was asked for only to see that it is there. QueryInterface added a reference,
    // which must be given back or the graph would outlive this check.
    seeking->Release();
    return TRUE;
}

void CFrelApp::AddCommands()
{
    auto commands = std::make_unique<CAppCommands>();
    // The enable test runs later, against the state of that moment: before AddDocTemplates has run
    // there is no template to restore into, and the command stays off.
    commands->AddCommand(kCmdRecover, [this] { OnRecover(); }, [this](CCmdUI& ui) {
        ui.Enable(m_pProjectTemplate && AnyAutoSaveFileLeft());
    });
    m_pCommands = std::move(commands);
}

CFrelApp::~CFrelApp()
{
    // Also when exit never ran (a start-up that stopped later).
    if (m_pSoundOutput) m_pSoundOutput->Release();
    // Only the object that is still the installed application clears the globals; if another has
    // taken its place, that one's entries must stay. Without this the colour hooks would point
    // into a destroyed object.
    if (m_bServicesInstalled && GetProjectServices().app == this) {
        ProjectServices services = GetProjectServices();
        services.app = nullptr;
        SetProjectServices(services);
        SetTransitionToolList(nullptr);
        SetInterfaceColorSource(nullptr);
        SetApplicationColors(nullptr);
    }
}

CString CFrelApp::SettingsFileFor(const CString& programPath) { return FileStem(programPath) + ".INI"; }
CString CFrelApp::DataFileFor(const CString& programPath) { return FileStem(programPath) + ".DAT"; }

void CFrelApp::InstallServices()
{
    // The current services are copied and only the app entry is changed, so the others stay as
    // they were set up before.
    ProjectServices services = GetProjectServices();
    services.app = this;
    SetProjectServices(services);
    // Windows and clips draw in the application's interface colours.
    SetApplicationColors(&m_colors);
    SetInterfaceColorSource([this](int index) { return m_colors.GetInterfaceColor(index); });
    m_bServicesInstalled = true;
}

BOOL CFrelApp::InitInstance()
{
    // Returning here leaves m_bFilesRead false, so a later ExitInstance writes neither file.
    if (!CheckVideoSystem()) return FALSE;

    m_strDataFile = DataFileFor(m_strProgramPath);
    m_strProfileName = SettingsFileFor(m_strProgramPath);
    const size_t slash = m_strProgramPath.rfind('/');
    // The folder keeps its trailing slash because file names are appended to it directly:
    // "/opt/frel/frel" gives "/opt/frel/", and a bare "frel" gives "./".
    m_strProgramFolder = slash == CString::npos ? CString("./") : m_strProgramPath.substr(0, slash + 1);
    SetToolSiteProfilePath(m_strProfileName);

    // GetModuleFolder returns m_strProgramFolder unless overridden, so the folder must be set by
    // now.
    m_transitionTools.LoadTransitionModules(GetModuleFolder());
    InstallServices();
    RegisterClipFormats();
    ReadDataFile();
    ReadPreferences();

    CProfile& profile = GetProfile();
    m_bAutoPlay = profile.GetProfileInt(kMisc, "AUTOPLAY", 1);
    m_colors.m_bAdaptColors = profile.GetProfileInt(kMisc, "ADAPT_COLOR", 1);
    m_colors.m_strColorSchemeName = profile.GetProfileString(kMisc, "COLOR_SCHEME_NAME", CString());
    // Set ahead of the steps below that can fail: when the main window or the file to open ends
    // start-up, ExitInstance still writes both files.
    m_bFilesRead = true;
    // Needs the scheme name read just above, which it looks up in the scheme file. The file can
    // override the adaptive setting: one whose schemes lack that name turns it on. When the file
    // cannot be read, the setting stands.
    m_colors.ReadColorScheme();
    m_docManager.m_recentFiles.ReadList(
        [&profile](const char* section, const CString& key) { return profile.GetProfileString(section, key, CString()); });

    // Must come before any file is opened, since OpenProjectFile goes straight through
    // m_pProjectTemplate.
    AddDocTemplates();
    if (m_pWindows && !m_pWindows->CreateMainFrame()) return FALSE;
    if (!m_strFileToOpen.empty() && !OpenDocumentFile(m_strFileToOpen)) return FALSE;
    if (m_pWindows) {
        // After the file to open was opened, so that a failed start-up writes nothing.
        const CString data = GetDataFolder();
        // Finds the parent of the data folder. The search starts before the trailing slash, so
        // "/home/u/frel/" is cut to "/home/u/"; without an earlier slash nothing is registered.
        const size_t cut = data.size() > 1 ? data.rfind('/', data.size() - 2) : CString::npos;
        if (cut != CString::npos) RegisterProjectFileType(m_strProgramPath, data.substr(0, cut + 1));
        m_pWindows->ShowMainFrame();
    }
    bool libraryFound = false;
    m_pSoundOutput = CreateSoundOutput(m_strProgramFolder, libraryFound);
    // A missing sound library is reported but does not end start-up.
    if (!libraryFound) AfxMessageBox(LoadString(107), MB_OK);
    return TRUE;
}

void CFrelApp::SetCommandLine(const std::vector<CString>& args)
{
    // Cleared first, so that arguments without a file name do not leave one from an earlier call.
    m_strFileToOpen.clear();
    for (const CString& arg : args)
        if (!arg.empty() && arg[0] != '-') {
            m_strFileToOpen = arg;
            break;
        }
}

void CFrelApp::AddDocTemplates()
{
    // A second call does nothing; otherwise the manager would hold two pairs of templates.
    if (m_pProjectTemplate) return;
    auto makeDoc = [] { return std::unique_ptr<CDocument>(new CFrelDoc); };
    auto project = std::make_unique<CDocTemplate>(127, "Project\nFR\n\n\n.FRP\nFR.Document\nFR Document", makeDoc);
    auto construction = std::make_unique<CDocTemplate>(
        119, "Construction\nFR\nFR\nFrel Project Files (*.frp)\n.FRP\nFR.Document\nFR Document", makeDoc);
    // The lambdas look at m_pWindows when they run, so windows set after this point are still
    // used. With none, the maker answers false and the closer does nothing.
    auto maker = [this](CDocTemplate& tmpl, CDocument& doc) {
        return m_pWindows && m_pWindows->CreateDocumentFrame(tmpl, doc);
    };
    auto closer = [this](CDocument& doc) {
        if (m_pWindows) m_pWindows->CloseDocumentFrames(doc);
    };
    for (CDocTemplate* tmpl : {project.get(), construction.get()}) {
        tmpl->SetFrameMaker(maker);
        tmpl->SetFrameCloser(closer);
    }
    // The raw pointers are taken before the moves below, which hand ownership to the manager and
    // leave both local pointers null.
    m_pProjectTemplate = project.get();
    m_pConstructionTemplate = construction.get();
    m_docManager.AddDocTemplate(std::move(project));
    m_docManager.AddDocTemplate(std::move(construction));
    m_docManager.SetActiveDocumentSource([this] { return m_pWindows ? m_pWindows->GetActiveDocument() : nullptr; });
    // OpenDocumentFile goes to the manager; this opener is the way back to OpenProjectFile, with
    // its header test and conversion.
    m_docManager.SetOpener([this](const CString& path) { return OpenProjectFile(path); });
}

CDocument* CFrelApp::OpenDocumentFile(const CString& path) { return m_docManager.OpenDocumentFile(path); }

CDocument* CFrelApp::OpenProjectFile(const CString& path)
{
    CString error;
    switch (TestProjectHeader(path, error)) {
    case ProjectHeader::Unreadable:
        AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    case ProjectHeader::Old:
        // Refusing the conversion cancels the opening, and the file is left as it was.
        if (AfxMessageBox(LoadString(kIdsOldProjectFormat), MB_OKCANCEL) != IDOK) return nullptr;
        // Without the converter the file is opened as it is, and its reading says why not.
        ConvertProject(m_strProgramFolder, path);
        break;
    case ProjectHeader::Current: break;
    }
    // A project that is already open is returned as it stands: no second document is made and its
    // selection is kept.
    if (CDocument* open = m_docManager.FindOpenDocument(path)) return open;
    // The document makes its own windows while it reads.
    auto* doc = static_cast<CFrelDoc*>(m_pProjectTemplate->OpenDocumentFile(path.c_str(), false));
    if (doc) {
        doc->DeselectAll();
        doc->UpdateAllViews(nullptr, kHintOpened);
    }
    return doc;
}

// A popup is finished inside its own case and stays silent when there is no text or no window. The
// two page commands fall through to the shared check at the end; unknown commands do nothing.
void CFrelApp::WinHelp(DWORD data, UINT command)
{
    CString page;
    switch (command) {
    case HELP_CONTEXT: page = HelpTopicPage(m_strProgramFolder, data); break;
    case HELP_FINDER: page = HelpDefaultPage(m_strProgramFolder); break;
    case HELP_CONTEXTPOPUP: {
        const CString text = HelpPopupText(m_strProgramFolder, data);
        if (!text.empty() && m_pWindows) m_pWindows->ShowHelpPopup(text);
        return;
    }
    default: return;
    }
    // The empty test comes first, so the shell is never asked to open an empty path. A missing
    // page and a failing shell give the same message.
    if (page.empty() || !GetProjectServices().shell->OpenFile(page))
        AfxMessageBox(LoadString(kIdsHelpNotStarted), MB_OK | MB_ICONEXCLAMATION);
}

BOOL CFrelApp::IsAutoSaveFileInUse(const CString& path) const
{
    // Opened projects belong to the project template and restored ones to the construction
    // template, so both are searched. Before AddDocTemplates both are null and the answer is
    // FALSE.
    for (CDocTemplate* tmpl : {m_pConstructionTemplate, m_pProjectTemplate}) {
        if (!tmpl) continue;
        for (const auto& doc : tmpl->GetDocuments())
            if (static_cast<const CFrelDoc*>(doc.get())->IsAutoSaveFile(path.c_str())) return TRUE;
    }
    return FALSE;
}

void CFrelApp::OnRecover()
{
    std::vector<CString> chosen;
    if (!GetProjectServices().dialogs->RunRecoverProjects(chosen)) return;
    RestoreAutoSaved(chosen);
    GetProjectServices().mainFrame->SendCommand(kCmdRefreshScroll, FALSE);
}

void CFrelApp::RestoreAutoSaved(const std::vector<CString>& paths)
{
    if (!m_pConstructionTemplate) return;
    m_bRestoring = TRUE;
    SetRestoringProjects(TRUE);
    for (const CString& path : paths) {
        // Caught file by file, framework and standard exceptions neither skip the remaining files
        // nor jump past the lines that reset the two restoring flags.
        try {
            // The cast holds because makeDoc in AddDocTemplates creates nothing but CFrelDoc. A
            // template with another document class would break it here, in OpenProjectFile and in
            // IsAutoSaveFileInUse.
            auto* doc = static_cast<CFrelDoc*>(m_pConstructionTemplate->OpenDocumentFile(nullptr, true));
            if (doc) doc->RestoreFromAutoSave(path);
        } catch (CException* e) {
            // Framework exceptions are thrown by pointer, so the handler has to free them.
            e->Delete();
        } catch (const std::exception&) {
        }
    }
    SetRestoringProjects(FALSE);
    m_bRestoring = FALSE;
}

void CFrelApp::BeginShutdown()
{
    // Settings writes collect for as long as the batch lives, and destroying it writes the file;
    // CancelShutdown and ExitInstance both end it that way. A repeated call keeps the batch
    // already running.
    if (!m_pShutdownBatch) m_pShutdownBatch = std::make_unique<CProfileWriteBatch>(GetProfile());
}

void CFrelApp::CancelShutdown() { m_pShutdownBatch.reset(); }

int CFrelApp::ExitInstance()
{
    m_clipboard.RemoveAll();
    if (m_bFilesRead) {
        CProfile& profile = GetProfile();
        profile.WriteProfileInt(kMisc, "AUTOPLAY", m_bAutoPlay);
        profile.WriteProfileInt(kMisc, "ADAPT_COLOR", m_colors.m_bAdaptColors);
        profile.WriteProfileString(kMisc, "COLOR_SCHEME_NAME", m_colors.m_strColorSchemeName);
        WriteDataFile();
        WritePreferences();
        m_docManager.m_recentFiles.WriteList([&profile](const char* section, const CString& key, const CString& value) {
            profile.WriteProfileString(section, key, value);
        });
    }
    // Keeps a second ExitInstance from writing the files again, which would then store the lists
    // emptied below.
    m_bFilesRead = false;
    // Everything exit and the closing windows wrote, in one rewrite of the file.
    m_pShutdownBatch.reset();
    if (m_pSoundOutput) {
        m_pSoundOutput->Release();
        // Nulled so that the destructor does not release the object a second time.
        m_pSoundOutput = nullptr;
    }
    m_customTransitions.clear();
    m_presets.clear();
    return 0;
}

void CFrelApp::ReadPreferences()
{
    CProfile& profile = GetProfile();
    InsertPreferences& p = m_insertPreferences;
    p.autoInsertOverlap = profile.GetProfileInt(kPreferences, "NUMAUTOINSERT", 10);
    p.useAutoInsert = profile.GetProfileInt(kPreferences, "USEAUTOINSERT", 1);
    p.autoInsertTransition = profile.GetProfileInt(kPreferences, "AUTOINSERTTRANSID", -1);
    ResolveAutoInsertTransition();
    p.defaultTextLength = profile.GetProfileInt(kPreferences, "DEFTEXTSIZE", 30);
    p.defaultPictureLength = profile.GetProfileInt(kPreferences, "DEFPICTSIZE", 30);
    p.defaultTransitionLength = profile.GetProfileInt(kPreferences, "DEFTRANSSIZE", 10);
    p.sort = profile.GetProfileInt(kPreferences, "SORT", 0);
    p.sortInvert = profile.GetProfileInt(kPreferences, "SORTINVERT", 0);
}

void CFrelApp::WritePreferences()
{
    CProfile& profile = GetProfile();
    // Called before the values are written, so that an id it changes is stored in its changed
    // form.
    ResolveAutoInsertTransition();
    const InsertPreferences& p = m_insertPreferences;
    profile.WriteProfileInt(kPreferences, "NUMAUTOINSERT", p.autoInsertOverlap);
    profile.WriteProfileInt(kPreferences, "USEAUTOINSERT", p.useAutoInsert);
    profile.WriteProfileInt(kPreferences, "AUTOINSERTTRANSID", p.autoInsertTransition);
    profile.WriteProfileInt(kPreferences, "DEFTEXTSIZE", p.defaultTextLength);
    profile.WriteProfileInt(kPreferences, "DEFPICTSIZE", p.defaultPictureLength);
    profile.WriteProfileInt(kPreferences, "DEFTRANSSIZE", p.defaultTransitionLength);
    profile.WriteProfileInt(kPreferences, "SORT", p.sort);
    profile.WriteProfileInt(kPreferences, "SORTINVERT", p.sortInvert);
}

void CFrelApp::ReadDataFile()
{
    // Reset ahead of the early returns: a missing or empty file counts as undamaged. Presets are
    // appended below, so the list must be empty beforehand.
    m_bDataFileDamaged = false;
    CFile file;
    if (!file.Open(m_strDataFile.c_str(), CFile::modeRead)) return;
    // An empty file holds empty lists; anything else that stops short is damaged.
    if (file.GetLength() == 0) return;
    try {
        CArchive ar(&file, CArchive::load, 4096);
        ReadCustomTransitions(ar, m_customTransitions);
        LONG count;
        ar >> count;
        if (count < 0) AfxThrowArchiveException(CArchiveException::badIndex, m_strDataFile);
        // Measures the count against the smallest size a preset can take, before the loop makes
        // any.
        ar.CheckAvailable(ULONGLONG(count), kMinPresetBytes);
        for (LONG i = 0; i < count; ++i) {
            auto preset = std::make_unique<CPreset>();
            preset->Serialize(ar);
            // Added only after Serialize has returned, so a preset that breaks off midway is
            // dropped while the whole ones before it stay.
            m_presets.push_back(std::move(preset));
        }
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        m_bDataFileDamaged = true;
    }
}

BOOL CFrelApp::WriteDataFile()
{
    // Everything is stored in memory first, so an exception from a preset leaves the file on disk
    // untouched.
    CMemFile memory(4096);
    {
        CArchive ar(&memory, CArchive::store, 4096);
        WriteCustomTransitions(ar, m_customTransitions);
        ar << LONG(m_presets.size());
        for (const auto& preset : m_presets) preset->Serialize(ar);
        // Closing flushes the archive's buffer into memory; without it the length taken below
        // could miss the last bytes.
        ar.Close();
    }
    if (m_bDataFileDamaged && FileExists(m_strDataFile)) {
        const CString bad = m_strDataFile + ".bad";
        // Whether rename replaces an existing file depends on the platform, so an older ".bad"
        // copy is removed first.
        std::remove(bad.c_str());
        // Stopping here keeps the damaged file, which the write below would replace. After a
        // successful rename the flag is cleared, so that a later write does not move the new file
        // over the kept copy.
        if (std::rename(m_strDataFile.c_str(), bad.c_str()) != 0) return FALSE;
        m_bDataFileDamaged = false;
    }
    const size_t size = size_t(memory.GetLength());
    std::vector<BYTE> bytes(size);
    // Storing left the position at the end, and the read has to start from the beginning.
    memory.SeekToBegin();
    memory.Read(bytes.data(), UINT(size));
    return WriteFileAtomically(m_strDataFile, bytes.data(), bytes.size()) ? TRUE : FALSE;
}

// Each template is counted on its own: with one document in each, either of them gives TRUE, while
// two in the same template give FALSE.
BOOL CFrelApp::HasSingleDocument(const CDocument* doc) const
{
    for (const CDocTemplate* tmpl : {m_pProjectTemplate, m_pConstructionTemplate})
        if (tmpl && tmpl->GetDocuments().size() == 1 && tmpl->GetDocuments()[0].get() == doc) return TRUE;
    return FALSE;
}
