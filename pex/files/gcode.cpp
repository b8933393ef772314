#include "gcode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "pex/model/pcb.h"

namespace {

// Numbers are written in units of 1/10000 of the output's unit: exact for
// every coordinate in mils (a mil is 0.0254 mm and 0.001 inch).
constexpr std::int64_t kScale = 10000;

// v / 10000 with up to four decimals and no trailing zeros, into `out` (at
// least 24 bytes); returns the number of characters written.
int FormatScaled(std::int64_t v, char* out) {
    char* p = out;
    std::uint64_t u;
    if (v < 0) {
        *p++ = '-';
        u = static_cast<std::uint64_t>(-(v + 1)) + 1;
    } else {
        u = static_cast<std::uint64_t>(v);
    }
    std::uint64_t whole = u / kScale;
    unsigned frac = static_cast<unsigned>(u % kScale);
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    while (n > 0) {
        *p++ = digits[--n];
    }
    if (frac != 0) {
        *p++ = '.';
        for (unsigned div = 1000; frac != 0; div /= 10) {
            *p++ = static_cast<char>('0' + frac / div);
            frac %= div;
        }
    }
    return static_cast<int>(p - out);
}

// Joins the parts into one string (plain `"literal" + string` sets off a
// false -Wrestrict warning in GCC 12).
std::string Cat(std::initializer_list<std::string_view> parts) {
    std::string s;
    for (const std::string_view p : parts) {
        s.append(p);
    }
    return s;
}

std::string Scaled(std::int64_t v) {
    char buf[24];
    return std::string(buf, static_cast<std::size_t>(FormatScaled(v, buf)));
}

class Program {
  public:
    Program(const CPcb& pcb, const GcodeParams& params, LineWriter& out)
        : m_params(params), m_out(out), m_grbl(params.m_profile != GcodeProfile::kLinuxCnc) {
        if (params.m_mirror) {
            // The board's extent over every hole, whatever bounds the board keeps.
            std::int64_t minX = std::numeric_limits<std::int32_t>::max();
            std::int64_t maxX = std::numeric_limits<std::int32_t>::min();
            for (const CHoleSet& set : pcb) {
                for (const CHole& h : set) {
                    minX = std::min<std::int64_t>(minX, h.m_x);
                    maxX = std::max<std::int64_t>(maxX, h.m_x);
                }
            }
            m_mirrorSum = minX + maxX;
        }
        m_depth = Length(params.m_depth);
        m_safe = Length(params.m_safe);
        m_plungeLine = Cat({"G1 Z", Scaled(m_depth), " F", Scaled(Length(params.m_plunge)), "\n"});
        m_liftLine = Cat({"G0 Z", Scaled(m_safe), "\n"});
        m_drillMoves = params.m_peck > 0 ? Pecks() : m_plungeLine + m_liftLine;
    }

    void Begin(const ToolPlan& plan) {
        const char* unit = m_params.m_inch ? "inch" : "mm";
        Comment(Cat({"pex: ", GcodeProfileName(m_params.m_profile), ", ", unit, ", ",
                     std::to_string(plan.m_tools.size()), " tools, ", std::to_string(plan.m_holes),
                     " holes"}));
        const char* units = m_params.m_inch ? "G20" : "G21";
        if (m_params.m_profile == GcodeProfile::kMarlin) {
            // Marlin takes one command per line and has no G94.
            Line(units);
            Line("G90");
        } else {
            Line(std::string(units) + " G90 G94");
        }
    }

    void Tool(const GcodeTool& tool) {
        // A bit as the user listed it; a drill of the table to the 0.01 mm
        // it was meant as (the table keeps tenths of a mil).
        std::string name = FormatMillimetres(tool.m_diameter, tool.m_bit ? 4 : 2) + " mm";
        if (tool.m_drills.size() != 1 || tool.m_drills.front() != tool.m_number) {
            // Lines stay short for every controller and sender: a long
            // list of drills ends in "...".
            name += ", drills";
            for (const int t : tool.m_drills) {
                if (name.size() > 50) {
                    name += " ...";
                    break;
                }
                name += Cat({" T", std::to_string(t)});
            }
        }
        const std::string number = Cat({"T", std::to_string(tool.m_number)});
        Line("M5");
        Line(Cat({"G0 Z", Scaled(Length(m_params.m_change))}));
        if (m_grbl) {
            Comment(Cat({"change to ", number, " ", name}));
            Line("M0");
        } else {
            Line(Cat({number, " M6 (", name, ")"}));
        }
        Line(Cat({"M3 S", std::to_string(m_params.m_spindle)}));
        const std::string dwell = Scaled(std::llround(m_params.m_dwell * kScale));
        Line(Cat({m_params.m_profile == GcodeProfile::kMarlin ? "G4 S" : "G4 P", dwell}));
        m_out.WriteString(m_liftLine);
        m_firstHole = true;
        for (const CHoleSet* set : tool.m_sets) {
            for (const CHole& h : *set) {
                Hole(h);
            }
        }
        if (!m_grbl) {
            Line("G80");
        }
    }

    void End() {
        Line("M5");
        Line(Cat({"G0 Z", Scaled(Length(m_params.m_change))}));
        if (m_params.m_profile != GcodeProfile::kMarlin) {
            Line("M30");
        }
    }

  private:
    // A length or feed in mm (mm/min) in the output's unit.
    std::int64_t Length(double mm) const {
        return std::llround((m_params.m_inch ? mm / 25.4 : mm) * kScale);
    }

    std::int64_t Coordinate(std::int64_t mils) const {
        return m_params.m_inch ? mils * 10 : mils * 254;
    }

    void Line(const std::string& text) {
        m_out.WriteString(text);
        m_out.WriteString("\n");
    }

    void Comment(const std::string& text) {
        Line(m_grbl ? Cat({"; ", text}) : Cat({"(", text, ")"}));
    }

    // "X... Y..." of a hole into `p`; returns the end.
    char* PutXY(char* p, const CHole& h) const {
        const std::int64_t x = m_params.m_mirror ? m_mirrorSum - h.m_x : h.m_x;
        *p++ = 'X';
        p += FormatScaled(Coordinate(x), p);
        *p++ = ' ';
        *p++ = 'Y';
        p += FormatScaled(Coordinate(h.m_y), p);
        return p;
    }

    void Hole(const CHole& h) {
        char buf[128];
        char* p = buf;
        if (m_grbl) {
            std::memcpy(p, "G0 ", 3);
            p = PutXY(p + 3, h);
            *p++ = '\n';
            m_out.WriteString(std::string_view(buf, static_cast<std::size_t>(p - buf)));
            m_out.WriteString(m_drillMoves);
            return;
        }
        if (m_firstHole) {
            m_firstHole = false;
            std::string cycle = m_params.m_peck > 0 ? "G99 G83 " : "G99 G81 ";
            m_out.WriteString(cycle);
            p = PutXY(p, h);
            std::string rest = Cat({" Z", Scaled(m_depth), " R", Scaled(m_safe)});
            if (m_params.m_peck > 0) {
                rest += Cat({" Q", Scaled(Length(m_params.m_peck))});
            }
            rest += Cat({" F", Scaled(Length(m_params.m_plunge)), "\n"});
            m_out.WriteString(std::string_view(buf, static_cast<std::size_t>(p - buf)));
            m_out.WriteString(rest);
            return;
        }
        p = PutXY(p, h);
        *p++ = '\n';
        m_out.WriteString(std::string_view(buf, static_cast<std::size_t>(p - buf)));
    }

    // The moves at a hole of the grbl dialects with pecks: down by one peck
    // depth at the plunge feed, up to the safe height to clear the chips,
    // back down rapidly to just above the bottom reached so far, and so on.
    std::string Pecks() const {
        const std::int64_t step = std::max<std::int64_t>(Length(m_params.m_peck), 1);
        const std::int64_t clearance = Length(0.25);
        const std::string feed = Cat({" F", Scaled(Length(m_params.m_plunge)), "\n"});
        std::string moves;
        std::int64_t reached = 0;
        bool first = true;
        do {
            const std::int64_t z = std::max(m_depth, reached - step);
            if (!first) {
                moves += Cat({"G0 Z", Scaled(reached + clearance), "\n"});
            }
            moves += Cat({"G1 Z", Scaled(z), feed});
            moves += m_liftLine;
            reached = z;
            first = false;
        } while (reached > m_depth);
        return moves;
    }

    const GcodeParams& m_params;
    LineWriter& m_out;
    bool m_grbl;  // grbl and marlin: no canned cycles, no M6
    std::int64_t m_mirrorSum = 0;
    std::int64_t m_depth = 0;
    std::int64_t m_safe = 0;
    std::string m_plungeLine;
    std::string m_liftLine;
    std::string m_drillMoves;  // grbl dialects: the moves at every hole after the rapid one
    bool m_firstHole = true;
};

}  // namespace

GcodeParams GcodeParamsOf(const CSettings& s) {
    GcodeParams p;
    p.m_profile =
        static_cast<GcodeProfile>(s.gcodeProfile >= 0 && s.gcodeProfile < 3 ? s.gcodeProfile : 0);
    p.m_inch = s.gcodeInch != 0;
    p.m_mirror = s.gcodeMirror != 0;
    p.m_depth = s.gcodeDepth;
    p.m_safe = s.gcodeSafe;
    p.m_change = s.gcodeChange;
    p.m_plunge = s.gcodePlunge;
    p.m_spindle = s.gcodeSpindle;
    p.m_peck = s.gcodePeck;
    p.m_dwell = s.gcodeDwell;
    return p;
}

void StoreGcodeParams(const GcodeParams& p, CSettings& s) {
    s.gcodeProfile = static_cast<int>(p.m_profile);
    s.gcodeInch = p.m_inch ? 1 : 0;
    s.gcodeMirror = p.m_mirror ? 1 : 0;
    s.gcodeDepth = p.m_depth;
    s.gcodeSafe = p.m_safe;
    s.gcodeChange = p.m_change;
    s.gcodePlunge = p.m_plunge;
    s.gcodeSpindle = p.m_spindle;
    s.gcodePeck = p.m_peck;
    s.gcodeDwell = p.m_dwell;
}

const char* GcodeProfileName(GcodeProfile profile) {
    switch (profile) {
        case GcodeProfile::kGrbl:
            return "grbl";
        case GcodeProfile::kMarlin:
            return "marlin";
        case GcodeProfile::kLinuxCnc:
            break;
    }
    return "linuxcnc";
}

std::optional<GcodeProfile> ParseGcodeProfile(std::string_view name) {
    for (const GcodeProfile p :
         {GcodeProfile::kLinuxCnc, GcodeProfile::kGrbl, GcodeProfile::kMarlin}) {
        if (name == GcodeProfileName(p)) {
            return p;
        }
    }
    return std::nullopt;
}

GcodeParamsFault CheckGcodeParams(const GcodeParams& params) {
    if (!(params.m_depth < params.m_safe)) {
        return GcodeParamsFault::kDepthNotBelowSafe;
    }
    if (!(params.m_change >= params.m_safe)) {
        return GcodeParamsFault::kChangeBelowSafe;
    }
    if (!(params.m_plunge > 0)) {
        return GcodeParamsFault::kPlungeNotPositive;
    }
    if (params.m_spindle <= 0) {
        return GcodeParamsFault::kSpindleNotPositive;
    }
    if (!(params.m_peck >= 0)) {
        return GcodeParamsFault::kPeckNegative;
    }
    if (!(params.m_dwell >= 0)) {
        return GcodeParamsFault::kDwellNegative;
    }
    const auto within = [](double v, double limit) { return std::fabs(v) <= limit; };
    if (!within(params.m_depth, 1000) || !within(params.m_safe, 1000) ||
        !within(params.m_change, 1000) || !within(params.m_peck, 1000) ||
        !within(params.m_plunge, 100000) || params.m_spindle > 100000 ||
        !within(params.m_dwell, 3600)) {
        return GcodeParamsFault::kOutOfRange;
    }
    return GcodeParamsFault::kNone;
}

void WriteGcode(const CPcb& pcb, const ToolPlan& plan, const GcodeParams& params, LineWriter& out) {
    Program program(pcb, params, out);
    program.Begin(plan);
    for (const GcodeTool& tool : plan.m_tools) {
        program.Tool(tool);
    }
    program.End();
}
