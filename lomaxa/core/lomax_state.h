// The state the menu commands share inside the application object (file
// names and streams, the coordinate-line counter, the drill table) and the
// helpers every command uses: choosing and opening the three files, loading
// the drill table, parsing coordinate lines with range checks, counting
// lines against the limit, copying T lines and the closing message. The
// commands (lomaxa/ops) derive from it; the application (lomaxa/shell)
// derives from the commands.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lomaxa/core/dosfile.h"
#include "lomaxa/core/line_scan.h"
#include "lomaxa/core/ui.h"

namespace lomaxa {

// One drill of the drill table: T number and diameter in tenths of a mil;
// -1/-1 marks an empty slot.
struct VRTAK {
    std::int16_t cislo = -1;
    std::int16_t prumer = -1;
};
constexpr int MAXVRT = 32;

// The limits the tool enforces.
constexpr unsigned maxCoordinate = 30000;
constexpr unsigned maxLines = 30000;

class LomaxState {
  public:
    // ui talks to the user; it may be given later (setUi) by an owner that
    // makes its interface after this object.
    explicit LomaxState(UserInterface* ui) : ui_(ui) {}
    LomaxState(const LomaxState&) = delete;
    LomaxState& operator=(const LomaxState&) = delete;

    UserInterface& ui() { return *ui_; }

    // ---- Shared state -------------------------------------------------
    std::string inname = "*.*";   // input drill data file; what the open dialog proposes
    std::string outname = "*.*";  // output file; what the save dialog proposes
    std::string driname;          // drill table of the input
    DosFile infile;
    DosFile outfile;
    DosFile drifile;
    std::uint16_t radek = 0;              // coordinate lines of the running command
    std::array<VRTAK, MAXVRT> m_vrtak{};  // drill table of the current input

    // ---- Helpers ------------------------------------------------------
    // Chooses and opens input, drill table and output, loads the table;
    // out_ext (e.g. "DUP") replaces the numbered output extension.
    bool get_io(std::string_view out_ext);
    bool openFile(std::string& name);
    bool saveFile(std::string& name);
    bool owerwrite(const std::string& name);
    bool readDri();
    // Adds 1; true (after the message) when the counter is above 30000.
    bool inc(std::uint16_t& counter);
    static double moc(std::uint16_t i) { return static_cast<double>(i) * i; }
    // Signed line parse: kind 'x', 'y', 'z' (both) or '0'; limit 0 = none.
    char scanxy(const std::string& line, std::int32_t& x, std::int32_t& y, double limit);
    // Unsigned line parse "X...Y...", both 0..30000 and whole.
    bool scanxy(const std::string& line, std::uint16_t& x, std::uint16_t& y);
    // Extremes of the X and Y lines (signed), returns their number.
    std::int32_t limits(std::int32_t& xmin, std::int32_t& ymin, std::int32_t& xmax,
                        std::int32_t& ymax);
    // Extremes of the X lines (unsigned, checked), their number or 0.
    std::uint16_t limits(std::uint16_t& xmin, std::uint16_t& ymin, std::uint16_t& xmax,
                         std::uint16_t& ymax);
    void tisk_t(std::string line);
    bool empty_T(const std::string& line);
    void endmsg(std::optional<std::string_view> extra = std::nullopt);

    // Output name that get_io proposes for an input (exposed for tests).
    static std::string proposeOutput(const std::string& input, std::string_view out_ext);
    // Drill table path of an input: its extension replaced by ".dri" (an
    // existing file whose name differs only in letter case is taken).
    static std::string driPath(const std::string& input);

    // Shown by a command that is not built yet.
    void notAvailable(std::string_view what);

  protected:
    void setUi(UserInterface* ui) { ui_ = ui; }

  private:
    void closeAll();

    UserInterface* ui_;
};

}  // namespace lomaxa
