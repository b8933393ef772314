/*
 * Decides from the document's state which commands are available. The predicates build on each
 * other, from hole sets through drills to a selection, and IsCommandEnabled assigns each command
 * id to one of them. They only read the document, so they may be called at any time.
 */
#include "doc_commands.h"

bool HasHoleSets(const CPexDoc& doc) {
    return !doc.m_pcb.IsEmpty();
}

bool HasHoleSetsAndDrills(const CPexDoc& doc) {
    return HasHoleSets(doc) && !doc.m_drills.IsEmpty();
}

bool HasSelection(const CPexDoc& doc) {
    // Selected holes alone are not enough: with an empty drill table this is false.
    return HasHoleSetsAndDrills(doc) && doc.m_pcb.AnySelected();
}

bool CanUndo(const CPexDoc& doc) {
    return !doc.m_undo.IsEmpty();
}

bool HasDrills(const CPexDoc& doc) {
    return !doc.m_drills.IsEmpty();
}

bool IsCommandEnabled(const CPexDoc& doc, int command) {
    if (command == cmd::kFileSave || command == cmd::kFileSaveAs ||
        (command >= 32777 && command <= 32786) || command == cmd::kOptimizePath ||
        command == cmd::kHoleSets || command == cmd::kInformation ||
        command == cmd::kHolesAndDrills || command == cmd::kExportExcellon) {
        return HasHoleSets(doc);
    }
    if (command == 32788 || command == 32789 || command == 32811 || command == 32812 ||
        command == cmd::kExportLpkf || command == cmd::kExportHpgl ||
        command == cmd::kExportGcode) {
        return HasHoleSetsAndDrills(doc);
    }
    if (command == cmd::kClearSelection || command == cmd::kDeleteSelected) {
        return HasSelection(doc);
    }
    if (command == cmd::kEditUndo) {
        return CanUndo(doc);
    }
    if (command == cmd::kSaveDrills || command == cmd::kSaveDrillsAs) {
        return HasDrills(doc);
    }
    // A new command is enabled all the time until its id joins a group above.
    return true;
}
