#pragma once
// The editor's commands that work through dialogs of their own: the two
// exports of the File menu (LPKF 32837, HPGL 32838, Excellon), the information
// dialog (32796), the hole sets dialog (32795), "Díry a vrtáky" (32797),
// the settings sheet (32798), and the hole editing of a double click in the
// view. The main frame owns the object.

#include <QObject>

#include "dialog_widgets.h"

class CMainFrame;
class CPexDoc;
class IOperationUi;
struct LogicalPoint;

inline constexpr const char* kNotAvailableText = "Na funkci se pracuje";

class CDialogCommands : public QObject {
  public:
    CDialogCommands(CPexDoc& doc, CMainFrame& frame, IOperationUi& ui);

    /// Binds the commands and the view's double click.
    void Bind();

    void OnExport(bool hpgl);
    void OnInformation();
    void OnHoleSets();
    void OnHolesAndDrills();
    void OnParameters();
    /// A left double click at a point of the view in logical units.
    void OnDoubleClick(const LogicalPoint& point);

    /// How the dialogs are run (tests work them instead).
    ModalRunner m_runModal = ExecModal;

  private:
    QWidget* DialogParent() const;

    CPexDoc& m_doc;
    CMainFrame& m_frame;
    IOperationUi& m_ui;
};

/// Makes the commands (owned by `frame`) and binds them.
CDialogCommands& BindDialogCommands(CPexDoc& doc, CMainFrame& frame, IOperationUi& ui);
