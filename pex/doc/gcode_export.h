#pragma once
// The editor's G-code export: the settings as the writer takes them, the
// tools the user's drill bits give, a last check of the profile and the
// bits, then NAME.ngc beside the document's file. The document is left as
// it was.

#include <string>

#include "pex/files/drill_bits.h"
#include "pex/files/gcode.h"
#include "pex/model/settings.h"
#include "pex_doc.h"

inline constexpr const char* kGcodeDoneText = "Export G-kódu hotov";

/// The bits in stock and their tolerance; false, with the word that does
/// not read in `bad`, when the stored list is not a list of diameters.
bool DrillBitsOf(const CSettings& s, DrillBits& bits, std::string* bad = nullptr);

/// The document's path without its extension, with ".ngc".
std::string GcodeFileName(const std::string& docPath);

/// Writes the program into `path` through a new file that replaces it only
/// when complete. False, with the error number, when it cannot be written.
bool WriteGcodeFile(const std::string& path, const CPcb& pcb, const ToolPlan& plan,
                    const GcodeParams& params, int& errorNumber);

/// The editor's messages about drills that no bit fits: one line per drill,
/// naming it, its diameter and the nearest bits in stock.
std::string BitMissText(const ToolPlan& plan, double tolerance);
/// The last check: profile, unit, mirroring, the file and one line per tool
/// with the drills it stands for and its number of holes.
std::string GcodeCheckText(const GcodeParams& params, const ToolPlan& plan,
                           const std::string& path);

/// The export with the settings: stops with a box when the document has no
/// path, a setting is wrong or a drill has no bit (nothing written); asks
/// the last check (OK/Cancel) and before it overwrites a file. True when the
/// file was written; its path goes to `written` when given.
bool ExportGcode(CPexDoc& doc, const CSettings& settings, std::string* written = nullptr);

/// The menu command "&G-code": the export, then the completion box when the
/// file was written.
bool OnGcodeExportCommand(CPexDoc& doc, const CSettings& settings, std::string* written = nullptr);
