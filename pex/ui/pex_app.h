#pragma once
// The editor's application object: start-up and exit with the settings, the
// one document with its main window and view, and the small application
// framework the commands rely on: File New, Open, Save and Save As with
// their dialogs, the recent-file list of 4 entries, the document's path and
// title, and the file mode that tells the document's load/store hook which
// of the two files is meant.

#include <QSettings>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pex/doc/pex_doc.h"

class CEditCommands;
class CMainFrame;
class CPexView;
class IDialogHost;
class IMessages;
class IOperationUi;
class QtMessages;
class QSettingsStorage;

struct PexAppOptions {
    /// Where settings and the recent-file list live; none: the user's
    /// profile of organisation "Kelmar", application "pex".
    QSettings* settings = nullptr;
    /// The message boxes; none: Qt message boxes.
    IMessages* messages = nullptr;
    /// The file, coefficient, zoom and About dialogs; none: Qt dialogs.
    IDialogHost* dialogs = nullptr;
    /// The dialogs and progress windows of the board operations; none: the
    /// Qt windows, and the commands whose windows those lack stay unbound.
    IOperationUi* operationUi = nullptr;
};

class CPexApp : public IDocObserver {
  public:
    static constexpr const char* kWindowTitle = "Pexora";
    static constexpr const char* kUntitled = "Untitled";

    explicit CPexApp(PexAppOptions options = {});
    ~CPexApp() override;
    CPexApp(const CPexApp&) = delete;
    CPexApp& operator=(const CPexApp&) = delete;

    /// Loads the settings and the recent-file list, creates the main
    /// window and opens the file named by the first argument (or starts a
    /// new document). False when the file cannot be opened: the program
    /// ends then. Shows the main window when `show` is set.
    bool InitInstance(const std::vector<std::string>& args, bool show = true);
    /// Saves the settings (the run counter one higher) and the recent
    /// files; the program's exit status.
    int ExitInstance();

    CPexDoc& Doc() { return *m_doc; }
    CMainFrame& Frame() { return *m_frame; }
    CPexView& View();

    // Application commands.
    void OnFileNew();
    void OnFileOpen();
    /// Import (32774): an Excellon file into a new document, its report,
    /// and the format dialog as often as the user wants to correct it.
    void OnImport();
    void OnOpenDrills();
    void OnOpenRecentFile(int index);
    void OnAppAbout();
    void OnAppExit();

    // Document commands; the save commands return whether they saved.
    bool OnFileSave();
    bool OnFileSaveAs();
    bool OnSaveDrills();
    bool OnSaveDrillsAs();
    void OnEditUndo();

    /// The framework's open of a document file: nothing when it is the
    /// document's current file; otherwise the prompt for unsaved changes,
    /// then the read. False when nothing was read.
    bool OpenDocumentFile(const std::string& path);
    /// The prompt for unsaved changes with the Save As commands behind Yes.
    bool SaveModified();
    /// Asked when the main window closes.
    bool CanCloseFrame();

    /// The drill table in `folder` named after the board just read, when
    /// `autoDriLoad` is on.
    void LoadDrillsBesideBoard(const std::string& folder);
    /// Reads a drill table as Open drill table does, without its dialog.
    void OpenDrillTable(const std::string& path);

    /// The drill table name that belongs to the caption's data file.
    std::optional<std::string> DriNameFromTitle() const;
    const std::string& Title() const { return m_title; }
    const std::vector<std::string>& RecentFiles() const { return m_recent; }
    /// The folder the file dialogs last left; names without a folder are
    /// looked up there.
    const std::string& CurrentFolder() const { return m_currentFolder; }

    // IDocObserver
    void UpdateAllViews() override;
    void SetZoomPane(int zoom) override;

  private:
    void BindCommands();
    /// The commands of the "Úpr&avy" menu; all of them, or only those whose
    /// windows the Qt front end shows.
    void BindEditCommands(bool all);
    /// The framework's Save (askAlways false: a name is asked only for a
    /// new, missing or read-only file) and Save As, with the store hook
    /// under the current file mode.
    bool DoSave(bool askAlways);
    /// Save (askAlways false) or Save As of the drill data file (FM_SAVE_DATA)
    /// or the drill table (FM_SAVE_DRILLS), the remembered path of that file
    /// made the document's path first and the file written remembered after.
    bool RunSave(int mode, bool askAlways);
    void SetPathName(const std::string& path, bool addToRecent);
    void UpdateFrameTitle();
    void AddToRecentFileList(const std::string& path);
    void LoadStdProfileSettings();
    void SaveStdProfileSettings();
    void RememberFolderOf(const std::string& path);

    std::unique_ptr<QSettings> m_ownSettings;
    QSettings* m_settings;
    std::unique_ptr<QSettingsStorage> m_storage;
    std::unique_ptr<QtMessages> m_ownMessages;
    IMessages* m_previousMessages;
    std::unique_ptr<IDialogHost> m_ownDialogs;
    IDialogHost* m_dialogs;
    std::unique_ptr<IOperationUi> m_ownOperationUi;
    IOperationUi* m_operationUi = nullptr;
    std::unique_ptr<CPexDoc> m_doc;
    std::unique_ptr<CEditCommands> m_editCommands;
    std::unique_ptr<CMainFrame> m_frame;
    std::string m_title = kUntitled;
    std::vector<std::string> m_recent;
    std::string m_currentFolder;
    /// The document came from Import and has not been saved since: Save
    /// proposes NAME.txt rather than the Excellon file's own name.
    bool m_imported = false;
};

/// The editor's main: a Qt application around CPexApp.
int RunEditor(int argc, char** argv);
