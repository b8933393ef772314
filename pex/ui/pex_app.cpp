/*
 * Runs the editor around one document: start-up loads the settings, builds the main window and
 * binds its commands, the handlers open, import and save files, and exit writes the settings back.
 * Drill data and drill table pass through the same open and save functions, and App().m_fileMode,
 * set around those calls, says which one is meant. The frame's caption is working state too, since
 * the drill table's name is derived from it, so the drill table paths put the caption back after
 * SetPathName has changed it. The document reports changes through the observer methods, which do
 * nothing while there is no frame.
 */
#include "pex_app.h"

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <algorithm>
#include <filesystem>

#include "command_table.h"
#include "dialog_commands.h"
#include "dialog_host.h"
#include "doc_zoom.h"
#include "main_frame.h"
#include "pex/doc/doc_commands.h"
#include "pex/doc/doc_files.h"
#include "pex/doc/edit_commands.h"
#include "pex/doc/excellon_io.h"
#include "pex/model/app_context.h"
#include "pex_view.h"
#include "qt_messages.h"
#include "qt_operation_ui.h"
#include "qt_settings_storage.h"
#include "qt_setup.h"
#include "toolbar_icons.h"

namespace {

// Loading and saving share this prefix and number from 1, so the first entry has the key "Recent
// File List/File1".
const QString kRecentGroup = QStringLiteral("Recent File List");

// A drill table as the recent-file list knows it: by its extension.
bool IsDrillTableName(const std::string& path) {
    // extension() keeps the dot and takes the last one: "BOARD.DRI" gives ".DRI" and matches after
    // lowering, while "board.dri.txt" gives ".txt" and does not.
    std::string ext = std::filesystem::path(path).extension().string();
    // The unsigned char parameter matters: tolower is undefined for the negative values a plain
    // char can hold in non-ASCII names.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".dri";
}

// A bare name such as "board.txt" has an empty parent_path, so the path goes through FullPath
// first.
std::string FolderOf(const std::string& path) {
    return std::filesystem::path(FullPath(path)).parent_path().string();
}

// A file the framework saves into without asking for a name: it exists and
// may be written.
bool IsWritableFile(const std::string& path) {
    // access fails for a missing file as well as for a read-only one, so DoSave asks for a name in
    // both cases.
    return !path.empty() && ::access(path.c_str(), W_OK) == 0;
}

}  // namespace

// The previous message sink is captured before it is replaced, so that the destructor can put it
// back. m_dialogs and m_operationUi may still be null afterwards; InitInstance fills them, because
// the Qt versions take the frame as parent.
CPexApp::CPexApp(PexAppOptions options)
    : m_settings(options.settings),
      m_previousMessages(App().m_messages),
      m_dialogs(options.dialogs),
      m_operationUi(options.operationUi) {
    if (m_settings == nullptr) {
        m_ownSettings =
            std::make_unique<QSettings>(QStringLiteral("Kelmar"), QStringLiteral("pex"));
        m_settings = m_ownSettings.get();
    }
    // The storage is built on *m_settings, so the choice between the caller's settings and our own
    // has to be made before this.
    m_storage = std::make_unique<QSettingsStorage>(*m_settings);
    if (options.messages != nullptr) {
        App().m_messages = options.messages;
    } else {
        m_ownMessages = std::make_unique<QtMessages>();
        App().m_messages = m_ownMessages.get();
    }
    m_doc = std::make_unique<CPexDoc>();
    m_doc->m_observer = this;
    // The lambda reads m_dialogs when it is called, not here, so it finds the dialog host that
    // InitInstance creates later.
    m_doc->m_coefficientDialog = [this] { return m_dialogs->CoefficientDialog(); };
    m_currentFolder = QDir::currentPath().toStdString();
}

// The edit commands and the frame were built on the document, so they go first. The global message
// pointer is put back before the members are destroyed, because it may point at m_ownMessages.
CPexApp::~CPexApp() {
    m_editCommands.reset();
    m_frame.reset();
    m_doc->m_observer = nullptr;
    App().m_messages = m_previousMessages;
}

// Needs the frame, so it may be called only after InitInstance has created it.
CPexView& CPexApp::View() {
    return *m_frame->GetView();
}

bool CPexApp::InitInstance(const std::vector<std::string>& args, bool show) {
    Settings().LoadSettings(*m_storage);
    LoadStdProfileSettings();
    // A CPexView registers itself here only when the pointer is null, so clearing it lets the new
    // frame's view take the place.
    App().m_pView = nullptr;
    m_frame = std::make_unique<CMainFrame>(*m_doc);
    if (m_dialogs == nullptr) {
        m_ownDialogs = std::make_unique<QtDialogHost>(m_frame.get());
        m_dialogs = m_ownDialogs.get();
    }
    if (m_ownMessages) {
        m_ownMessages->SetParent(m_frame.get());
    }
    // Noted before the fallback below fills m_operationUi; after that the pointer is set either
    // way and no longer tells whether the caller supplied it.
    const bool allOperations = m_operationUi != nullptr;
    if (m_operationUi == nullptr) {
        m_ownOperationUi = std::make_unique<QtOperationUi>(m_frame.get());
        m_operationUi = m_ownOperationUi.get();
    }
    // Takes a reference to the operation windows, so m_operationUi must have its final value by
    // now.
    m_editCommands = std::make_unique<CEditCommands>(*m_doc, *m_operationUi);
    m_frame->setWindowIcon(ProgramIcon());
    m_frame->resize(960, 720);
    m_frame->SetCloseQuery([this] { return CanCloseFrame(); });
    m_frame->SetRecentFiles(m_recent);
    BindCommands();
    BindEditCommands(allOperations);
    BindDialogCommands(*m_doc, *m_frame, *m_operationUi);
    // The observer ignores zoom reports while there is no frame, so the current zoom is passed on
    // once by hand.
    SetZoomPane(m_doc->m_zoom);

    if (!args.empty()) {
        App().m_fileMode = FM_NONE;
        // On false RunEditor returns 1 without calling ExitInstance, so a failed start writes no
        // settings.
        if (!OpenDocumentFile(args.front())) {
            return false;
        }
        // A drill table named after the board is read instead of the one
        // beside it.
        if (args.size() > 1) {
            OpenDrillTable(args[1]);
        } else {
            LoadDrillsBesideBoard(FolderOf(args.front()));
        }
    } else {
        m_doc->OnNewDocument();
        m_title = kUntitled;
        UpdateFrameTitle();
    }
    View().UpdateScrollSizes();
    if (show) {
        m_frame->show();
    }
    m_frame->UpdateCommandUI();
    return true;
}

int CPexApp::ExitInstance() {
    Settings().SaveSettings(*m_storage);
    SaveStdProfileSettings();
    // sync writes the pending values out now instead of leaving that to the event loop or the
    // QSettings destructor.
    m_settings->sync();
    return 0;
}

void CPexApp::BindCommands() {
    CMainFrame& f = *m_frame;
    CPexDoc& doc = *m_doc;
    // docRule(id) makes an enabling test that copies the id but refers to the document, so the
    // document must outlive the handlers stored in the frame.
    const auto docRule = [&doc](int id) {
        return [&doc, id] { return IsCommandEnabled(doc, id); };
    };

    f.SetCommandHandler(cmd::kFileNew, [this] { OnFileNew(); });
    f.SetCommandHandler(cmd::kFileOpen, [this] { OnFileOpen(); });
    f.SetCommandHandler(cmd::kImport, [this] { OnImport(); });
    f.SetCommandHandler(
        cmd::kFileSave, [this] { OnFileSave(); }, docRule(cmd::kFileSave));
    f.SetCommandHandler(
        cmd::kFileSaveAs, [this] { OnFileSaveAs(); }, docRule(cmd::kFileSaveAs));
    f.SetCommandHandler(cmd::kOpenDrills, [this] { OnOpenDrills(); });
    f.SetCommandHandler(
        cmd::kSaveDrills, [this] { OnSaveDrills(); }, docRule(cmd::kSaveDrills));
    f.SetCommandHandler(
        cmd::kSaveDrillsAs, [this] { OnSaveDrillsAs(); }, docRule(cmd::kSaveDrillsAs));
    f.SetCommandHandler(cmd::kAppExit, [this] { OnAppExit(); });
    f.SetCommandHandler(cmd::kAppAbout, [this] { OnAppAbout(); });
    // The menu ids must be consecutive from kFileMru1. Each lambda copies its own i, which is the
    // index into m_recent.
    for (int i = 0; i < cmd::kRecentFiles; ++i) {
        f.SetCommandHandler(cmd::kFileMru1 + i, [this, i] { OnOpenRecentFile(i); });
    }
    f.SetCommandHandler(
        cmd::kEditUndo, [this] { OnEditUndo(); }, docRule(cmd::kEditUndo));

    f.SetCommandHandler(cmd::kZoomIn, [&doc] { OnZoomIn(doc); });
    f.SetCommandHandler(cmd::kZoomOut, [&doc] { OnZoomOut(doc); });
    f.SetCommandHandler(cmd::kZoom100, [&doc] { OnZoom100(doc); });
    // The viewport is measured when the command runs, so the fit follows the window's present
    // size.
    f.SetCommandHandler(cmd::kZoomAll, [this, &doc] {
        const QSize client = View().viewport()->size();
        OnZoomAll(doc, client.width(), client.height());
    });
    f.SetCommandHandler(cmd::kZoomDialog, [this, &doc] {
        OnZoomDialog(doc, [this](int& zoom) { return m_dialogs->ZoomDialog(zoom); });
    });
}

void CPexApp::BindEditCommands(bool all) {
    for (int id : CEditCommands::Ids()) {
        // Undo already has its handler from BindCommands. With the built-in Qt windows, commands
        // that HasWindowsFor rejects stay unbound; operation windows supplied by the caller get
        // all the rest.
        if (id == cmd::kEditUndo || (!all && !QtOperationUi::HasWindowsFor(id))) {
            continue;
        }
        m_frame->SetCommandHandler(
            id, [this, id] { m_editCommands->Run(id); },
            [this, id] { return m_editCommands->IsEnabled(id); });
    }
}

// Files ------------------------------------------------------------------

bool CPexApp::OpenDocumentFile(const std::string& path) {
    // Counts as success without a prompt or a new read, so a caller such as OnOpenRecentFile goes
    // on to the drill table.
    if (IsCurrentDocument(*m_doc, path)) {
        return true;
    }
    if (!SaveModified()) {
        return false;
    }
    // CannotOpen is the one status treated as failure; with any other the document is taken as
    // read and gets its path and title below.
    if (::OpenDocumentFile(*m_doc, path) == OpenStatus::CannotOpen) {
        return false;
    }
    // What was just read matches the file, so the next SaveModified has nothing to ask about.
    m_doc->SetModifiedFlag(false);
    SetPathName(m_doc->m_pathName, true);
    return true;
}

// The two callbacks re-enter RunSave from inside the prompt, possibly in the middle of an open, so
// they must leave App().m_fileMode as they found it.
bool CPexApp::SaveModified() {
    return m_doc->SaveModified([this] { return OnFileSaveAs(); },
                               [this] { return OnSaveDrillsAs(); }, m_title);
}

bool CPexApp::CanCloseFrame() {
    return SaveModified();
}

// False means that the user cancelled or that writing failed; in both cases the document's path
// and title are left as they were.
bool CPexApp::DoSave(bool askAlways) {
    std::string target = m_doc->m_pathName;
    if (askAlways || !IsWritableFile(target)) {
        std::string preset = target.empty() ? m_title : target;
        // An import has a title but no path: "board.drl" is proposed as "board.txt", so that
        // accepting the preset does not name the imported file itself.
        if (target.empty() && m_imported) {
            preset = std::filesystem::path(m_title).stem().string() + ".txt";
        }
        std::optional<std::string> chosen =
            m_dialogs->GetSaveFileName({kAllFilesFilter, preset, m_currentFolder});
        if (!chosen) {
            return false;
        }
        RememberFolderOf(*chosen);
        target = *chosen;
    }
    if (!SaveDocumentFile(*m_doc, target)) {
        return false;
    }
    SetPathName(m_doc->m_pathName, true);
    return true;
}

// An empty path clears the document's path but keeps title, caption and import mark. RunSave
// relies on this for a document without a file, since DoSave then builds its preset from the
// title.
void CPexApp::SetPathName(const std::string& path, bool addToRecent) {
    m_doc->m_pathName = path;
    if (path.empty()) {
        return;
    }
    m_imported = false;
    m_title = std::filesystem::path(path).filename().string();
    UpdateFrameTitle();
    if (addToRecent) {
        AddToRecentFileList(path);
    }
}

// Gives, for example, "board.txt - Pexora". DriNameFromTitle takes its name from this text and
// LoadDrillsBesideBoard looks for kUntitled in it, so a change of format affects both.
void CPexApp::UpdateFrameTitle() {
    m_frame->SetCaption(m_title + " - " + kWindowTitle);
}

std::optional<std::string> CPexApp::DriNameFromTitle() const {
    return ::DriNameFromTitle(m_frame->Caption());
}

void CPexApp::RememberFolderOf(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(FullPath(path)).parent_path();
    // A path without a parent folder leaves the previous folder in place rather than emptying it.
    if (!folder.empty()) {
        m_currentFolder = folder.string();
    }
}

// Recent files -----------------------------------------------------------

void CPexApp::AddToRecentFileList(const std::string& path) {
    // Removing the path before inserting it moves a known file to the front without a duplicate:
    // a, b, c, d with c opened becomes c, a, b, d. Opening a new e instead gives e, a, b, c, and d
    // drops off.
    m_recent.erase(std::remove(m_recent.begin(), m_recent.end(), path), m_recent.end());
    m_recent.insert(m_recent.begin(), path);
    if (m_recent.size() > static_cast<std::size_t>(cmd::kRecentFiles)) {
        m_recent.resize(cmd::kRecentFiles);
    }
    m_frame->SetRecentFiles(m_recent);
}

void CPexApp::LoadStdProfileSettings() {
    m_recent.clear();
    for (int i = 1; i <= cmd::kRecentFiles; ++i) {
        const QString file =
            m_settings->value(kRecentGroup + QStringLiteral("/File%1").arg(i)).toString();
        // Empty slots are skipped and the rest close up: with File2 missing, File3 becomes the
        // second entry.
        if (!file.isEmpty()) {
            m_recent.push_back(file.toStdString());
        }
    }
}

void CPexApp::SaveStdProfileSettings() {
    // The whole group goes first; otherwise a list that has become shorter would leave old entries
    // behind its end.
    m_settings->remove(kRecentGroup);
    for (std::size_t i = 0; i < m_recent.size(); ++i) {
        m_settings->setValue(kRecentGroup + QStringLiteral("/File%1").arg(i + 1),
                             QString::fromStdString(m_recent[i]));
    }
}

// Application commands ---------------------------------------------------

void CPexApp::OnFileNew() {
    // Must come before OnNewDocument, which replaces the content; a cancelled prompt leaves
    // everything untouched.
    if (!SaveModified()) {
        return;
    }
    m_doc->OnNewDocument();
    m_title = kUntitled;
    m_imported = false;
    UpdateFrameTitle();
    View().OnUpdate();
}

void CPexApp::OnImport() {
    const std::optional<std::string> path =
        m_dialogs->GetOpenFileName({kExcellonFilter, "", m_currentFolder});
    if (!path) {
        return;
    }
    RememberFolderOf(*path);
    if (!SaveModified()) {
        return;
    }
    const std::string name = std::filesystem::path(*path).filename().string();
    ExcellonOverrides overrides;
    // Each round reads the same file again with the current overrides. The loop ends when the file
    // cannot be read or is refused, when the user accepts the report, or when the format dialog is
    // cancelled, which keeps the last import.
    for (;;) {
        ExcellonReport report;
        ExcellonRefusal refusal = ExcellonRefusal::None;
        const ImportStatus status = ImportExcellon(*m_doc, *path, overrides, report, refusal);
        if (status == ImportStatus::CannotOpen) {
            return;
        }
        if (status == ImportStatus::Refused) {
            ShowMessage(ExcellonRefusalText(refusal, name, true), MsgIcon::Warning);
            return;
        }
        m_title = name;
        m_imported = true;
        UpdateFrameTitle();
        View().OnUpdate();
        m_frame->UpdateCommandUI();
        if (ShowMessage(ExcellonReportBoxText(report, name) + kCorrectFormatText,
                        MsgIcon::Information, MsgButtons::YesNo) != MsgAnswer::Yes) {
            return;
        }
        const std::optional<ExcellonOverrides> corrected =
            m_dialogs->ExcellonDialog(report, overrides.slotsAsHoles);
        if (!corrected) {
            return;
        }
        overrides = *corrected;
    }
}

void CPexApp::OnFileOpen() {
    // Set before the read because the document's load hook goes by it. The recent list and the
    // command line open a board under FM_NONE instead.
    App().m_fileMode = FM_OPEN_DATA;
    if (std::optional<std::string> path =
            m_dialogs->GetOpenFileName({kAllFilesFilter, "", m_currentFolder})) {
        RememberFolderOf(*path);
        OpenDocumentFile(*path);
    }
    App().m_fileMode = FM_NONE;
    LoadDrillsBesideBoard(m_currentFolder);
}

void CPexApp::LoadDrillsBesideBoard(const std::string& folder) {
    const std::string caption = m_frame->Caption();
    if (Settings().autoDriLoad == 0 || caption.find(kUntitled) != std::string::npos) {
        return;
    }
    if (std::optional<std::string> dri = DriNameFromTitle()) {
        // Without a folder the bare name is used, which is then relative to the working directory.
        OpenDrillTable(folder.empty() ? *dri : (std::filesystem::path(folder) / *dri).string());
    }
}

// OpenDocumentFile puts the table's name in the caption through SetPathName. The saved caption
// returns whether or not the read succeeded, so the window goes on naming the board.
void CPexApp::OpenDrillTable(const std::string& path) {
    const std::string caption = m_frame->Caption();
    App().m_fileMode = FM_OPEN_DRILLS;
    OpenDocumentFile(path);
    App().m_fileMode = FM_NONE;
    m_frame->SetCaption(caption);
}

void CPexApp::OnOpenDrills() {
    const std::string preset = DriNameFromTitle().value_or("");
    if (std::optional<std::string> path =
            m_dialogs->GetOpenFileName({kDrillFilesFilter, preset, m_currentFolder})) {
        RememberFolderOf(*path);
        OpenDrillTable(*path);
    }
}

void CPexApp::OnOpenRecentFile(int index) {
    // All the menu slots are bound at start-up, while the list may be shorter, so an index past
    // its end is ignored.
    if (index < 0 || static_cast<std::size_t>(index) >= m_recent.size()) {
        return;
    }
    // A copy, not a reference: opening the file reorders m_recent, and the path is still needed
    // for the check at the end.
    const std::string path = m_recent[static_cast<std::size_t>(index)];
    if (IsDrillTableName(path)) {
        OpenDrillTable(path);
    } else {
        App().m_fileMode = FM_NONE;
        if (OpenDocumentFile(path)) {
            LoadDrillsBesideBoard(FolderOf(path));
        }
    }
    if (::access(path.c_str(), R_OK) != 0) {
        // A file that is gone leaves the list; a cancelled prompt does not.
        m_recent.erase(std::remove(m_recent.begin(), m_recent.end(), path), m_recent.end());
        m_frame->SetRecentFiles(m_recent);
    }
}

void CPexApp::OnAppAbout() {
    m_dialogs->AboutDialog();
}

// Goes through the window's close so that the close query, and with it the prompt for unsaved
// changes, applies here too.
void CPexApp::OnAppExit() {
    m_frame->close();
}

// Document commands ------------------------------------------------------

bool CPexApp::OnFileSave() {
    return RunSave(FM_SAVE_DATA, false);
}

bool CPexApp::OnFileSaveAs() {
    return RunSave(FM_SAVE_DATA, true);
}

bool CPexApp::OnSaveDrills() {
    return RunSave(FM_SAVE_DRILLS, false);
}

bool CPexApp::OnSaveDrillsAs() {
    return RunSave(FM_SAVE_DRILLS, true);
}

bool CPexApp::RunSave(int mode, bool askAlways) {
    const bool drills = mode == FM_SAVE_DRILLS;
    // A reference into the document, so the assignment after a successful save updates the
    // remembered path itself.
    std::string& remembered = drills ? m_doc->m_drillPath : m_doc->m_dataPath;
    const std::string caption = m_frame->Caption();
    // The mode is put back as it was, for the drill table too: a save asked
    // for by the prompt of Open drill table must not turn that open into an
    // open of drill data.
    const int previous = App().m_fileMode;
    App().m_fileMode = mode;
    // m_pathName holds the file handled last, whichever kind it was. After saving "a.dri" it names
    // the table, so a following Save of the data must first set it back to "a.txt" from
    // m_dataPath.
    SetPathName(remembered, false);
    const bool saved = DoSave(askAlways);
    if (saved) {
        // The next Save writes where the user saved last.
        remembered = m_doc->m_pathName;
    }
    App().m_fileMode = previous;
    if (drills) {
        // The caption keeps naming the drill data file.
        m_frame->SetCaption(caption);
    }
    return saved;
}

void CPexApp::OnEditUndo() {
    m_doc->OnEditUndo();
}

// Document observer ------------------------------------------------------

void CPexApp::UpdateAllViews() {
    // The constructor registers this observer before the frame exists, so reports can arrive with
    // nothing to update.
    if (m_frame) {
        View().OnUpdate();
        m_frame->RequestCommandUpdate();
    }
}

void CPexApp::SetZoomPane(int zoom) {
    if (m_frame) {
        m_frame->SetZoomPane(zoom);
    }
}

int RunEditor(int argc, char** argv) {
    QApplication app(argc, argv);
    SetUpQtForEditor(app);
    QApplication::setOrganizationName(QStringLiteral("Kelmar"));
    QApplication::setApplicationName(QStringLiteral("pex"));
    QApplication::setWindowIcon(ProgramIcon());
    std::vector<std::string> args;
    // Runs after QApplication has taken its own options out of argc and argv, so the first
    // argument left is the board. argv[0] is the program.
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    // Declared after the QApplication and so destroyed before it, as the widgets it owns require.
    CPexApp pex;
    if (!pex.InitInstance(args)) {
        return 1;
    }
    QApplication::exec();
    return pex.ExitInstance();
}
