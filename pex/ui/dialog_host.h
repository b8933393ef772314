#pragma once
// The modal dialogs the application framework and the document commands
// open: the open and save file dialogs, the coefficient dialog of File
// Open, the zoom dialog, the About box and the format dialog of Import. The editor shows Qt
// dialogs; tests answer from a script.

#include <optional>
#include <string>

#include "pex/files/excellon.h"

class QWidget;

struct FileDialogRequest {
    std::string filter;  ///< "Name (*.ext)|*.ext|All Files (*.*)|*.*||"
    std::string preset;  ///< file name (or full path) to start with; may be empty
    std::string folder;  ///< the folder the dialog opens in
};

class IDialogHost {
  public:
    virtual ~IDialogHost() = default;
    /// An existing file to open; none when cancelled.
    virtual std::optional<std::string> GetOpenFileName(const FileDialogRequest& request) = 0;
    /// A file name to save under; none when cancelled.
    virtual std::optional<std::string> GetSaveFileName(const FileDialogRequest& request) = 0;
    /// The coefficient entered; none when cancelled.
    virtual std::optional<double> CoefficientDialog() = 0;
    /// Shows `zoom`; true with the zoom entered (OK), false (Cancel).
    virtual bool ZoomDialog(int& zoom) = 0;
    virtual void AboutDialog() = 0;
    /// The format dialog of Import, preset from the report; the format
    /// given on OK, none when cancelled.
    virtual std::optional<ExcellonOverrides> ExcellonDialog(const ExcellonReport& report,
                                                            bool slotsAsHoles) {
        (void)report;
        (void)slotsAsHoles;
        return std::nullopt;
    }
};

/// The file filter for all files, used when the document names none.
inline constexpr const char* kAllFilesFilter = "All Files (*.*)|*.*||";
/// The file filter of the drill table dialogs.
inline constexpr const char* kDrillFilesFilter = "Vrtáky (*.dri)|*.dri|All Files (*.*)|*.*||";

/// The dialogs as Qt shows them, modal to `parent`.
class QtDialogHost : public IDialogHost {
  public:
    explicit QtDialogHost(QWidget* parent) : m_parent(parent) {}
    std::optional<std::string> GetOpenFileName(const FileDialogRequest& request) override;
    std::optional<std::string> GetSaveFileName(const FileDialogRequest& request) override;
    std::optional<double> CoefficientDialog() override;
    bool ZoomDialog(int& zoom) override;
    void AboutDialog() override;
    std::optional<ExcellonOverrides> ExcellonDialog(const ExcellonReport& report,
                                                    bool slotsAsHoles) override;

  private:
    QWidget* m_parent;
};

/// A filter of the form "Name (*.ext)|*.ext|...||" as Qt's file dialogs take
/// it: one "Name (patterns)" per pair, with the patterns of the pair, and
/// "*.*" read as every file (with or without an extension).
std::string QtFileFilter(const std::string& filter);
