// TLomax, the terminal tool's application object: menus and dispatch, the
// System commands, the state the menu commands share (file names and
// streams, the coordinate-line counter, the drill table) and the helpers
// every command uses. The commands themselves (excell ... drawit) are
// defined in lomaxa/ops, one source file per family.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "shell/dosfile.h"
#include "shell/ui.h"
#include "tv/app.h"

namespace lomaxa {

// Command codes of the menus.
enum : tv::Command {
    cmDosShell = 200,
    cmInfo = 201,
    cmLimity = 202,
    cmvE = 210,
    cmvK = 211,
    cmvZ = 212,
    cmvS = 213,
    cmvR = 214,
    cmvU = 215,
    cmvV = 216,
    cmvD = 217,
    cmvI = 218,
    cmvX = 219,
    cmvY = 220,
    cmvA = 221,
    cmvN = 222,
    cmvT = 223,
    cmvC = 224,
    cmvM = 225,
    cmvO = 226,
    cmvL = 227,
    cmvP = 228,
};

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

class TLomax : public tv::Application {
  public:
    // With ui == nullptr the commands talk to the user through dialogs on
    // the driver's screen; otherwise through ui (the batch front end).
    explicit TLomax(tv::Driver& driver, UserInterface* ui = nullptr);
    ~TLomax() override;

    static std::unique_ptr<tv::MenuBar> initMenuBar(tv::Rect r);
    static std::unique_ptr<tv::StatusLine> initStatusLine(tv::Rect r);

    void handleEvent(tv::Event& e) override;
    void outOfMemory() override;
    // Runs the handler of a menu command (nothing for an unknown one).
    // Returns false when there is none.
    bool dispatch(tv::Command cmd);

    UserInterface& ui() { return *ui_; }

    // System commands.
    void changeDir();
    void dosShell();
    void infoPane();
    void limitBox();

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

    // ---- Commands (lomaxa/ops) ----------------------------------------
    void excell();
    void konsyn();
    void prejed();
    void sortby(char osa);
    void soptim();
    void zmenxy();
    void posuv();
    void xy_rot(char osa);
    void kor_xy();
    void m_copy();
    void prnpcb();
    void duplic();
    void deldup();
    void distan();
    void konvrt();
    void drawit();

    // Shown by a command that is not built yet.
    void notAvailable(std::string_view what);

  private:
    void closeAll();

    std::unique_ptr<UserInterface> ownUi_;
    UserInterface* ui_;
};

// ORBA coordinates: the first X and the first Y of the line, each a 5-digit
// field whose trailing zeros may be missing; a missing letter keeps the
// value. True when the line has an X or a Y. Computed without overflow;
// values beyond the type saturate.
bool readXYLine(std::string_view line, std::int32_t& x, std::int32_t& y);
bool readXYLine(std::string_view line, std::int16_t& x, std::int16_t& y);

// Where the C library's number conversions start reading a text: after the
// leading blanks (space, '\t' to '\r') and an optional sign.
struct NumberStart {
    std::size_t pos = 0;  // the first character after the blanks and the sign
    bool negative = false;
};
NumberStart numberStart(std::string_view s);

// The C library's atoi on a text, kept within the range of int (no
// undefined overflow): leading blanks, a sign, digits.
long long atoiText(std::string_view s);

}  // namespace lomaxa
