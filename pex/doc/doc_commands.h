#pragma once
// Command ids of the editor's menus and the rules that enable them; plain
// functions of the document so that any front end can ask them.

#include "pex_doc.h"

namespace cmd {
// File menu
constexpr int kFileNew = 57600;
constexpr int kFileOpen = 57601;
constexpr int kFileSave = 57603;
constexpr int kFileSaveAs = 57604;
constexpr int kAppExit = 57665;
constexpr int kAppAbout = 57664;
constexpr int kEditUndo = 57643;
constexpr int kOpenDrills = 32771;
constexpr int kSaveDrills = 32772;
constexpr int kSaveDrillsAs = 32773;
constexpr int kImport = 32774;
constexpr int kExportLpkf = 32837;
constexpr int kExportHpgl = 32838;
constexpr int kExportGcode = 32840;
constexpr int kExportExcellon = 32850;
// Edit menu: 32777..32789 and 32811..32815
constexpr int kClearSelection = 32813;
constexpr int kDeleteSelected = 32814;
constexpr int kOptimizePath = 32815;
// Settings menu
constexpr int kHoleSets = 32795;
constexpr int kInformation = 32796;
constexpr int kHolesAndDrills = 32797;
constexpr int kParameters = 32798;
}  // namespace cmd

/// The board has at least one hole set (empty ones count).
bool HasHoleSets(const CPexDoc& doc);
/// ... and the drill table at least one drill.
bool HasHoleSetsAndDrills(const CPexDoc& doc);
/// ... and at least one hole of any set is selected.
bool HasSelection(const CPexDoc& doc);
/// The undo copy has at least one hole set.
bool CanUndo(const CPexDoc& doc);
/// The drill table has at least one drill.
bool HasDrills(const CPexDoc& doc);

/// Whether the document enables a command. Commands the document has no
/// rule for are enabled.
bool IsCommandEnabled(const CPexDoc& doc, int command);
