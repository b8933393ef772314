/*
 * Ties menu commands and the view's double click to the dialogs and exports behind them.
 * BindDialogCommands creates the object and calls Bind, which registers a handler for each command
 * with the main frame, mostly together with a rule that tells whether the command is enabled. The
 * handlers pass the document's data to a dialog, run it through m_runModal and update the views
 * where the data may have changed.
 */
#include "dialog_commands.h"

#include <filesystem>

#include "hole_dialogs.h"
#include "info_dialogs.h"
#include "main_frame.h"
#include "pex/doc/doc_commands.h"
#include "pex/doc/excellon_io.h"
#include "pex/doc/export.h"
#include "pex/doc/gcode_export.h"
#include "pex/doc/pex_doc.h"
#include "pex/model/app_context.h"
#include "pex_view.h"
#include "property_sheet.h"

// The frame becomes the QObject parent and deletes this object, so the references to document and
// ui must stay valid as long as the frame keeps it.
CDialogCommands::CDialogCommands(CPexDoc& doc, CMainFrame& frame, IOperationUi& ui)
    : QObject(&frame), m_doc(doc), m_frame(frame), m_ui(ui) {
    setObjectName(QStringLiteral("dialogCommands"));
}

CDialogCommands& BindDialogCommands(CPexDoc& doc, CMainFrame& frame, IOperationUi& ui) {
    auto* commands = new CDialogCommands(doc, frame, ui);
    commands->Bind();
    return *commands;
}

void CDialogCommands::Bind() {
    // Makes the enabling rule of one command. The inner lambda copies the id, so it outlives this
    // function, and it asks IsCommandEnabled anew on each call.
    const auto rule = [this](int id) { return [this, id] { return IsCommandEnabled(m_doc, id); }; };
    m_frame.SetCommandHandler(
        cmd::kExportLpkf, [this] { OnExport(false); }, rule(cmd::kExportLpkf));
    m_frame.SetCommandHandler(
        cmd::kExportHpgl, [this] { OnExport(true); }, rule(cmd::kExportHpgl));
    m_frame.SetCommandHandler(
        cmd::kExportGcode, [this] { OnGcodeExportCommand(m_doc, Settings()); },
        rule(cmd::kExportGcode));
    m_frame.SetCommandHandler(
        cmd::kExportExcellon,
        [this] { OnExportExcellonCommand(m_doc, Settings().excellonInch != 0); },
        rule(cmd::kExportExcellon));
    m_frame.SetCommandHandler(
        cmd::kInformation, [this] { OnInformation(); }, rule(cmd::kInformation));
    m_frame.SetCommandHandler(
        cmd::kHoleSets, [this] { OnHoleSets(); }, rule(cmd::kHoleSets));
    m_frame.SetCommandHandler(
        cmd::kHolesAndDrills, [this] { OnHolesAndDrills(); }, rule(cmd::kHolesAndDrills));
    m_frame.SetCommandHandler(cmd::kParameters, [this] { OnParameters(); });
    // The view has to exist by now; without one the double click stays unbound.
    if (CPexView* view = m_frame.GetView()) {
        view->SetDoubleClickHandler([this](const LogicalPoint& p) { OnDoubleClick(p); });
    }
}

QWidget* CDialogCommands::DialogParent() const {
    CPexView* view = m_frame.GetView();
    // The cast gives both branches one type, since CPexView* and CMainFrame* do not convert to
    // each other.
    return view != nullptr ? static_cast<QWidget*>(view) : &m_frame;
}

void CDialogCommands::OnExport(bool hpgl) {
    OnExportCommand(m_doc, hpgl, m_ui);
}

void CDialogCommands::OnInformation() {
    const std::string name = std::filesystem::path(m_doc.m_dataPath).filename().string();
    CInfoDlg dlg(m_doc.m_pcb, m_doc.m_drills, name, DialogParent());
    m_runModal(dlg);
}

void CDialogCommands::OnHoleSets() {
    // The callback lets the dialog redraw the views while it is still open.
    CHoleSetsDlg dlg(
        m_doc.m_pcb, m_doc.m_drills, [this] { m_doc.UpdateAllViews(); }, m_runModal,
        DialogParent());
    m_runModal(dlg);
}

void CDialogCommands::OnHolesAndDrills() {
    ShowMessage(kNotAvailableText, MsgIcon::Error);
}

void CDialogCommands::OnParameters() {
    CProperty sheet(Settings(), m_ui, m_runModal, DialogParent());
    if (m_runModal(sheet) != QDialog::Accepted) {
        return;
    }
    // The drill info is brought up to date first, so that the views redraw from the new values.
    m_doc.m_pcb.UpdateDrillInfo(&m_doc.m_drills);
    m_doc.UpdateAllViews();
}

void CDialogCommands::OnDoubleClick(const LogicalPoint& point) {
    CPexView* view = m_frame.GetView();
    if (view == nullptr) {
        return;
    }
    std::int64_t x = 0, y = 0;
    view->LogicalToMils(point, x, y);
    QtHoleEditUi ui(view, m_runModal);
    const HoleEditResult result = OnHoleDoubleClick(m_doc, x, y, view->Scale(), ui);
    // Whenever the parameters dialog was open the bounds were recomputed,
    // so the scroll range follows too.
    if (result != HoleEditResult::Nothing) {
        m_doc.UpdateAllViews();
    }
}
