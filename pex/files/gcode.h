#pragma once
// G-code for CNC drilling machines: the holes of the board seen from the
// top (or mirrored about the board's vertical axis, for drilling from the
// bottom), one tool change per tool of a ToolPlan, in millimetres or
// inches, in the dialect of one of three firmwares:
// - linuxcnc: tool changes with Tn M6, canned cycles G81 (G83 with pecks);
// - grbl: no canned cycles and no M6 (grbl refuses both): a pause M0 for
//   the change, every hole as a rapid move, a plunge and a lift;
// - marlin: as grbl, but dwells in G4 S<seconds> and without M30 (in
//   Marlin that deletes a file on the SD card).

#include <optional>
#include <string>
#include <string_view>

#include "drill_bits.h"
#include "line_io.h"
#include "pex/model/settings.h"

enum class GcodeProfile { kLinuxCnc = 0, kGrbl = 1, kMarlin = 2 };

/// "linuxcnc", "grbl" or "marlin".
const char* GcodeProfileName(GcodeProfile profile);
/// The profile of such a name; none for any other text.
std::optional<GcodeProfile> ParseGcodeProfile(std::string_view name);

/// How the machine drills. Heights, depths and feeds in millimetres (and
/// mm/min) whatever the output's unit; Z 0 is the top of the board.
struct GcodeParams {
    GcodeProfile m_profile = GcodeProfile::kLinuxCnc;
    bool m_inch = false;    ///< G20 and inches instead of G21 and millimetres
    bool m_mirror = false;  ///< X mirrored about the board's vertical axis
    double m_depth = -1.8;  ///< Z of the bottom of a hole
    double m_safe = 2;      ///< Z of the moves between holes
    double m_change = 20;   ///< Z of the tool change
    double m_plunge = 60;   ///< feed into the board, per minute
    double m_peck = 0;      ///< depth of one peck; 0 drills each hole in one plunge
    double m_dwell = 2;     ///< seconds for the spindle to come up to speed
    int m_spindle = 10000;  ///< rpm
};

/// The drilling parameters of the settings; a stored profile out of range
/// reads as linuxcnc.
GcodeParams GcodeParamsOf(const CSettings& s);
/// The parameters into the settings' G-code keys.
void StoreGcodeParams(const GcodeParams& p, CSettings& s);

/// What is wrong with a set of parameters, if anything.
enum class GcodeParamsFault {
    kNone,
    kDepthNotBelowSafe,   ///< the depth must lie below the safe height
    kChangeBelowSafe,     ///< the tool change height must be at least the safe height
    kPlungeNotPositive,   ///< the plunge feed must be above 0
    kSpindleNotPositive,  ///< the spindle speed must be above 0
    kPeckNegative,        ///< the peck depth must not be negative
    kDwellNegative,       ///< the dwell must not be negative
    kOutOfRange,  ///< a height beyond 1000 mm, a feed or speed beyond 100000, a dwell beyond an
                  ///< hour
};
GcodeParamsFault CheckGcodeParams(const GcodeParams& params);

/// Writes the program: the tools of `plan` in order, the holes of each
/// tool's sets set by set and, within a set, in the set's order. `plan`
/// must have no misses and `params` no fault.
void WriteGcode(const CPcb& pcb, const ToolPlan& plan, const GcodeParams& params, LineWriter& out);
