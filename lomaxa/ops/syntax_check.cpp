// The strict syntax check of drill data files with its statistics (konsyn).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "lomaxa/ops/file_commands.h"

namespace lomaxa {

namespace {

// Path length from one point to the next, in mils.
double distance(std::uint16_t ax, std::uint16_t ay, std::uint16_t bx, std::uint16_t by) {
    // The operands are widened to int so that the subtraction can go below zero; the absolute
    // difference of two 16-bit values always fits in 16 bits again.
    auto dx = static_cast<std::uint16_t>(std::abs(int(ax) - int(bx)));
    auto dy = static_cast<std::uint16_t>(std::abs(int(ay) - int(by)));
    return std::sqrt(LomaxState::moc(dx) + LomaxState::moc(dy));
}

// The error code of a hole line (one starting with "X"), 0 when it has the
// strict form X#####Y#####.
int holeLineCode(std::string_view l) {
    // The length is checked first because the tests below index up to l[11] without looking at the
    // size. A line with several errors gets the code of the first test it fails.
    if (!(l.size() == 12 || (l.size() == 13 && l[12] == '\n'))) {
        return 3;
    }
    if (l[6] != 'Y') {
        return 4;
    }
    for (std::size_t i = 1; i <= 5; ++i) {
        if (!isDigit(l[i])) {
            return 5;
        }
    }
    for (std::size_t i = 7; i <= 11; ++i) {
        if (!isDigit(l[i])) {
            return 6;
        }
    }
    return 0;
}

// Reads five characters from `from` on without any check, so the line must have passed
// holeLineCode first.
unsigned fiveDigits(std::string_view l, std::size_t from) {
    unsigned v = 0;
    for (std::size_t i = from; i < from + 5; ++i) {
        v = v * 10 + unsigned(l[i] - '0');
    }
    return v;
}

// " T%d ": blanks, the letter T, a decimal number (saturated to int).
bool drillNumber(std::string_view l, int& out) {
    // On failure `out` keeps its old value, and konsyn relies on that for lines without a number.
    std::size_t i = 0;
    while (i < l.size() && isBlank(l[i])) {
        ++i;
    }
    if (i >= l.size() || l[i] != 'T') {
        return false;
    }
    ++i;
    while (i < l.size() && isBlank(l[i])) {
        ++i;
    }
    bool neg = false;
    if (i < l.size() && (l[i] == '+' || l[i] == '-')) {
        neg = l[i] == '-';
        ++i;
    }
    if (i >= l.size() || !isDigit(l[i])) {
        return false;
    }
    long long v = 0;
    for (; i < l.size() && isDigit(l[i]); ++i) {
        // Capping at every digit keeps v from overflowing however many digits follow. The cap is
        // one above the largest int so that -2147483648 can still be reached; T99999999999 stops
        // at 2147483648 and is clamped to 2147483647 below.
        v = std::min<long long>(v * 10 + (l[i] - '0'), 2147483648LL);
    }
    v = neg ? -v : v;
    out = static_cast<int>(std::clamp<long long>(v, -2147483647LL - 1, 2147483647LL));
    return true;
}

// The first entry with a negative number ends the table, so a negative `cislo` is never found.
bool inTable(const std::array<VRTAK, MAXVRT>& table, int cislo) {
    for (const VRTAK& d : table) {
        if (d.cislo < 0) {
            break;
        }
        if (d.cislo == cislo) {
            return true;
        }
    }
    return false;
}

// One mil is 0.0254 mm: a value of 1000 under "Xmin = " gives "Xmin = 1000  = 25.4 mm".
std::string extentRow(const char* name, unsigned v) {
    char head[32], row[96];
    std::snprintf(head, sizeof head, "%s%u", name, v);
    std::snprintf(row, sizeof row, "%-12s = %g mm", head, v * 0.0254);
    return row;
}

}  // namespace

std::string_view syntaxErrorText(int code) {
    switch (code) {
        case 1:
            return "Chybny prvni znak radku";
        case 2:
            return "Za 'T' musi nasledovat cele kladne cislo";
        case 3:
            return "Chybna delka radku";
        case 4:
            return "Na 7.pozici neni 'Y'";
        case 5:
            return "X-ova souradnice obsahuje nenumericky znak";
        case 6:
            return "Y-ova souradnice obsahuje nenumericky znak";
        case 7:
            return "Prilis mnoho znaku za pismenem T";
        case 8:
            return "Vrtak neni v souboru *.dri";
        default:
            return "";
    }
}

std::string listingRow(const SyntaxListing& e, const std::array<VRTAK, MAXVRT>& table) {
    // A drill missing from the table takes the diameter stored in the entry that ends it; -1 is
    // left only when the table is full and has no such entry.
    int prumer = -1;
    for (const VRTAK& d : table) {
        if (d.cislo < 0) {
            prumer = d.prumer;
            break;
        }
        if (d.cislo == e.cislo) {
            prumer = d.prumer;
            break;
        }
    }
    char name[32], row[96];
    std::snprintf(name, sizeof name, "T%.4g", double(e.cislo));
    // One unit of `prumer` is a tenth of a mil, 0.00254 mm. The added 0.005 comes on top of the
    // rounding printf does itself: 315 gives 0.8051 and is shown as 0.81.
    std::snprintf(row, sizeof row, "%-6s%7.2f", name, prumer * 0.00254 + 0.005);
    std::string s = row;
    if (s.size() < 11) {
        s.resize(11, ' ');
    }
    std::snprintf(row, sizeof row, " : %5d", int(e.count));
    return s + row;
}

Form statisticsForm(const SyntaxStats& s, const std::array<VRTAK, MAXVRT>& table) {
    Form f(" Kontrola syntaxe O.K. ", {10, 2, 70, 21});
    f.button({25, 16, 35, 18}, "~O~K", tv::cmOK, true);
    auto row = [&f](int y, std::string text) { f.staticText({30, y, 55, y + 1}, std::move(text)); };
    row(2, extentRow("Xmin = ", s.xmin));
    row(4, extentRow("Xmax = ", s.xmax));
    row(6, extentRow("Ymin = ", s.ymin));
    row(8, extentRow("Ymax = ", s.ymax));
    row(10, "Pocet vrtaku : " + std::to_string(s.drills));
    row(12, "Pocet der    : " + std::to_string(s.holes));
    row(14, "Delka trasy  : " + std::to_string(static_cast<long long>(s.path)));
    for (std::size_t i = 1; i <= s.listing.size(); ++i) {
        const SyntaxListing& e = s.listing[i - 1];
        // Slots with a count of -1 get no row, while a drill without holes has a count of 0 and is
        // still listed. The thirteen slots konsyn sets up take rows 2 to 14.
        if (e.count != -1) {
            int y = static_cast<int>(i) + 1;
            f.staticText({3, y, 25, y + 1}, listingRow(e, table));
        }
    }
    if (s.drills > 13) {
        f.staticText({5, 14, 15, 16}, "dalsi ...");
    }
    return f;
}

// Checks every line against the strict form the other commands rely on and
// against the drill table; shows the first bad line or the statistics.
void LomaxCommands::konsyn() {
    SyntaxStats st;
    st.listing.assign(13, SyntaxListing{});
    std::uint16_t pocxy = 0;
    int cislov = 0;  // before the first T line: looked up as T0
    std::uint16_t lx = 0, ly = 0;
    radek = 0;
    if (!openFile(inname)) {
        return;
    }
    if (!infile.open(inname, "rt")) {
        ui().error("\x03Soubor nelze otevrit");
        return;
    }
    driname = driPath(inname);
    if (!drifile.open(driname, "rt")) {
        ui().error("\x03Soubor *.dri nelze otevrit");
        return;
    }
    if (!readDri()) {
        return;
    }
    int chyba = 0;
    std::string line;
    while (chyba == 0 && infile.gets(line, 29)) {
        std::string_view l = cline(line);
        unsigned char first = l.empty() ? 0 : static_cast<unsigned char>(l[0]);
        // Only X and T lines advance `radek`, so the number in an error message leaves out lines
        // that start otherwise.
        if (first == 'X' || first == 'T') {
            if (inc(radek)) {
                return;
            }
        }
        if (first == 'X') {
            chyba = holeLineCode(l);
            if (chyba == 0) {
                ++pocxy;
                auto x = static_cast<std::uint16_t>(fiveDigits(l, 1));
                auto y = static_cast<std::uint16_t>(fiveDigits(l, 7));
                st.path += distance(lx, ly, x, y);
                lx = x;
                ly = y;
                // Holes before the first T line, or after the fourteenth one, still count in the
                // total and the path but belong to no listing slot.
                if (st.drills >= 1 && st.drills <= 13) {
                    ++st.listing[st.drills - 1].count;
                }
            }
        } else if (first == 'T' || isBlank(first) || first == 0xFF) {
            if (l.size() > 12) {
                chyba = 7;
                break;
            }
            // What follows a 'C' is not checked, so T01C0.80 passes and is read as drill 1. A sign
            // gives error 2 here, although drillNumber would accept it.
            for (std::size_t i = 1; i < l.size() && l[i] != 'C'; ++i) {
                if (!isDigit(l[i]) && !isBlank(l[i])) {
                    chyba = 2;
                    break;
                }
            }
            // The result is ignored on purpose of the lookup below: a line without a number is
            // checked with the number read last, or 0 if there was none.
            drillNumber(l, cislov);
            if (chyba == 0 && !inTable(m_vrtak, cislov)) {
                chyba = 8;
            }
            if (chyba == 0) {
                // Each accepted line takes a slot of its own, even when its number came before.
                // `drills` goes on counting past 13, which tells statisticsForm to add the note
                // that there are more.
                if (st.drills < 13) {
                    st.listing[st.drills] = {static_cast<std::int16_t>(cislov), 0};
                }
                ++st.drills;
                // A drill change takes the path back to the origin, and the next hole is measured
                // from there.
                st.path += distance(lx, ly, 0, 0);
                lx = ly = 0;
            }
        } else {
            chyba = 1;
        }
    }
    // The loop tests `chyba` before it reads again, so `line` still holds the line that failed.
    if (chyba != 0) {
        ui().error(centred("Radek " + std::to_string(radek) + " : " + std::string(cline(line)) +
                           "\n" + std::string(syntaxErrorText(chyba))));
        return;
    }
    // The path closes with the way from the last hole back to the origin.
    st.path += distance(lx, ly, 0, 0);
    st.holes = pocxy;
    if (limits(st.xmin, st.ymin, st.xmax, st.ymax) == 0) {
        return;
    }
    Record none;
    ui().dialog(statisticsForm(st, m_vrtak), none);
    infile.close();
}

}  // namespace lomaxa
