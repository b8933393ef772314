// Duplicate check (the DUP report) and deletion of duplicates.
#include "lomaxa/ops/duplicates.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "lomaxa/ops/checks.h"
#include "lomaxa/ops/commands.h"
#include "lomaxa/ops/records.h"

namespace lomaxa {

namespace duplicates {

Form checkWindow() {
    Form f(" Kontrola duplicit ", {19, 4, 61, 15});
    f.staticText({3, 2, 27, 3}, "Zpracovano souradnic   : ")
        .staticText({28, 2, 40, 3}, "0", "radek")
        .staticText({3, 4, 27, 5}, "Duplicitnich souradnic : ")
        .staticText({28, 4, 40, 5}, "0", "dupnum")
        .staticText({3, 6, 27, 7}, "Celkem duplicit        : ")
        .staticText({28, 6, 40, 7}, "0", "vrtnum")
        .button({16, 8, 26, 10}, "~O~K", tv::cmOK, true);
    return f;
}

Form modeDialog() {
    Form f("Mazani duplicit", {20, 2, 60, 12});
    f.label({4, 2, 34, 3}, "Smazat duplicity", "data")
        .radio({4, 4, 36, 6}, "data")
        .button({15, 7, 25, 9}, "~O~K", tv::cmOK, true);
    // No Cancel: Esc closes it with the selection made.
    f.keepValuesOnCancel = true;
    return f;
}

namespace {

bool blank(const std::string& s) {
    return s.find_first_not_of(" \t") == std::string::npos;
}

// Digits from s[i] as a number below 2^32; false when there are none or too
// many.
bool readNumber(const std::string& s, std::size_t& i, std::uint64_t& v) {
    const std::size_t start = i;
    v = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        v = v * 10 + static_cast<unsigned>(s[i] - '0');
        if (v > UINT32_MAX) {
            return false;
        }
        ++i;
    }
    return i > start;
}

bool parseHead(const std::string& s, Group& g) {
    std::size_t i = 1;
    std::uint64_t x = 0, y = 0;
    if (s[0] != 'X' || !readNumber(s, i, x) || i >= s.size() || s[i] != 'Y') {
        return false;
    }
    ++i;
    if (!readNumber(s, i, y) || !blank(s.substr(i)) || x > UINT16_MAX || y > UINT16_MAX) {
        return false;
    }
    g.x = static_cast<std::uint16_t>(x);
    g.y = static_cast<std::uint16_t>(y);
    return true;
}

bool parseOccurrence(const std::string& s, Occurrence& o) {
    std::size_t i = 0;
    std::uint64_t n = 0;
    if (!readNumber(s, i, n) || n == 0) {
        return false;
    }
    while (i < s.size() && s[i] == ' ') {
        ++i;
    }
    o.line = static_cast<std::uint32_t>(n);
    o.drill = s.substr(i);
    if (o.drill.empty()) {
        return true;
    }
    float value = 0;
    if (o.drill[0] != 'T' || std::sscanf(o.drill.c_str(), "T%f", &value) != 1) {
        return false;
    }
    o.drillValue = value;
    return true;
}

// The drill number a repeat is compared with: the previous entry's value,
// truncated.
std::optional<double> truncated(const std::optional<double>& v) {
    if (!v) {
        return std::nullopt;
    }
    return std::trunc(std::clamp(*v, -1e15, 1e15));
}

}  // namespace

Report parseReport(const std::string& text) {
    Report r;
    std::vector<std::uint32_t> seen;
    std::uint32_t number = 0;
    bool wantFirst = false;  // the line after a coordinate line
    auto fail = [&](std::string why) {
        r.badLine = number;
        r.problem = std::move(why);
        r.groups.clear();
        return r;
    };
    auto complete = [&] { return r.groups.empty() || r.groups.back().occurrences.size() >= 2; };
    std::size_t p = 0;
    while (p < text.size()) {
        const std::size_t nl = text.find('\n', p);
        ++number;
        if (nl == std::string::npos) {
            return fail("neukonceny radek");
        }
        const std::string line = text.substr(p, nl - p);
        p = nl + 1;
        if (blank(line)) {
            if (wantFirst) {
                return fail("chybi prvni vyskyt");
            }
            continue;
        }
        if (line[0] == 'X' || line[0] == 'Y') {
            if (!complete()) {
                return fail("souradnice s jedinym vyskytem");
            }
            Group g;
            if (!parseHead(line, g)) {
                return fail("chybna souradnice");
            }
            r.groups.push_back(std::move(g));
            wantFirst = true;
            continue;
        }
        Occurrence o;
        if (r.groups.empty() || !parseOccurrence(line, o)) {
            return fail("chybny radek vyskytu");
        }
        seen.push_back(o.line);
        r.groups.back().occurrences.push_back(std::move(o));
        wantFirst = false;
    }
    if (wantFirst || !complete()) {
        return fail("neuplna posledni souradnice");
    }
    std::sort(seen.begin(), seen.end());
    if (auto twice = std::adjacent_find(seen.begin(), seen.end()); twice != seen.end()) {
        number = 0;
        return fail("radek " + std::to_string(*twice) + " je uveden dvakrat");
    }
    return r;
}

std::vector<std::uint32_t> linesToDrop(const Report& report, unsigned mode) {
    std::vector<std::uint32_t> lines;
    for (const Group& g : report.groups) {
        std::optional<double> last = truncated(g.occurrences.front().drillValue);
        for (std::size_t i = 1; i < g.occurrences.size(); ++i) {
            const Occurrence& o = g.occurrences[i];
            const bool sameDrill =
                last.has_value() == o.drillValue.has_value() && (!last || *last == *o.drillValue);
            if (mode == 1 || sameDrill) {
                lines.push_back(o.line);
            }
            last = truncated(o.drillValue);
        }
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace duplicates

namespace {

// What the check and the deletion know of the input: every X line and
// every drill line that heads coordinates, numbered together in file order.
struct NumberedLine {
    bool isX = false;
    bool valid = false;  // X line: the coordinates are in range and whole
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::int32_t drill = -1;  // the drill line above it, -1 for none
};

std::string withoutLineEnd(std::string s) {
    if (!s.empty() && s.back() == '\n') {
        s.pop_back();
    }
    return s;
}

}  // namespace

// The check compares every X line with every later one. Here the X lines are
// read once, sorted by coordinate and grouped; a coordinate's group is
// written where its first occurrence stands, which is the report the pairwise
// comparison gives.
void LomaxCommands::duplic() {
    if (!get_io("DUP")) {
        return;
    }
    const std::uint32_t sum = countXLines(infile);
    std::string line;
    std::unique_ptr<ProgressWindow> window = ui().window(duplicates::checkWindow());

    struct Hole {
        std::uint16_t x, y;
        std::uint32_t line;
        std::int32_t drill;
    };
    std::vector<Hole> holes;
    std::vector<std::string> drills;
    std::uint32_t tline = 0;
    while (infile.gets(line, 15)) {
        if (line[0] == 'T' && !empty_T(line)) {
            ++tline;
            drills.push_back(line);
        } else if (line[0] == 'X') {
            if (holes.empty()) {
                window->setText("radek", progressText(1, sum));
            }
            // The first line that does not parse ends the check before
            // anything is written, as the comparison of the first X line
            // with all later ones would meet it.
            std::uint16_t x = 0, y = 0;
            if (!scanxy(line, x, y)) {
                infile.close();
                outfile.close();
                drifile.close();
                return;
            }
            const auto n = static_cast<std::uint32_t>(holes.size() + 1);
            holes.push_back({x, y, n + tline, static_cast<std::int32_t>(drills.size()) - 1});
        }
    }

    // Coordinate, then file order: every run of two or more is one
    // duplicated coordinate; runs are reported by their first occurrence.
    std::vector<std::uint64_t> keys(holes.size());
    for (std::size_t i = 0; i < holes.size(); ++i) {
        keys[i] = std::uint64_t{holes[i].x} << 48 | std::uint64_t{holes[i].y} << 32 | i;
    }
    std::sort(keys.begin(), keys.end());
    struct Run {
        std::size_t begin, end;  // into keys
    };
    std::vector<Run> runs;
    for (std::size_t b = 0; b < keys.size();) {
        std::size_t e = b + 1;
        while (e < keys.size() && keys[e] >> 32 == keys[b] >> 32) {
            ++e;
        }
        if (e - b >= 2) {
            runs.push_back({b, e});
        }
        b = e;
    }
    auto holeOf = [&](std::uint64_t key) { return static_cast<std::size_t>(key & 0xFFFFFFFFu); };
    std::sort(runs.begin(), runs.end(), [&](const Run& a, const Run& b) {
        return holeOf(keys[a.begin]) < holeOf(keys[b.begin]);
    });

    for (const Run& r : runs) {
        const Hole& first = holes[holeOf(keys[r.begin])];
        outfile.printf("\nX%05uY%05u\n", unsigned{first.x}, unsigned{first.y});
        for (std::size_t k = r.begin; k < r.end; ++k) {
            const Hole& h = holes[holeOf(keys[k])];
            // The drill text as printed (up to a NUL). A hole above every
            // drill line has none, and so no line end to close its entry:
            // the entry gets one, or the next entry would continue its line.
            const std::string_view drill =
                h.drill < 0 ? std::string_view()
                            : std::string_view(drills[static_cast<std::size_t>(h.drill)].c_str());
            outfile.printf("%-6u%.*s%s", h.line, static_cast<int>(drill.size()), drill.data(),
                           drill.empty() || drill.back() != '\n' ? "\n" : "");
        }
    }

    // The counters as the window shows them on each line: coordinates whose
    // first occurrence lies before that line.
    std::uint32_t dupnum = 0, vrtnum = 0;
    ProgressCounter progress(*window, "radek", sum);
    std::size_t nextRun = 0;
    for (std::uint32_t n = 1; n <= holes.size(); ++n) {
        while (nextRun < runs.size() && holeOf(keys[runs[nextRun].begin]) + 1 < n) {
            ++dupnum;
            vrtnum += static_cast<std::uint32_t>(runs[nextRun].end - runs[nextRun].begin);
            ++nextRun;
        }
        if (progress.show(n) && dupnum != 0) {
            window->setText("dupnum", std::to_string(dupnum));
            window->setText("vrtnum", std::to_string(vrtnum));
        }
    }
    infile.close();
    if (!outfile.close()) {
        ui().error(centred("Chyba pri zapisu souboru\n" + outname));
        return;
    }
    window->run();
}

// The deletion drops the repeats the report lists. The report's line
// numbers count X lines and the drill lines that head coordinates; the input
// is numbered the same way here, so lines of other kinds (a header, an M30,
// an empty line) never shift what is dropped. Before anything is written
// every listed line is checked to be an X line of the listed coordinate under
// the listed drill: a report of another file, of an older state of this one,
// or a damaged report is refused.
void LomaxCommands::deldup() {
    if (!get_io("")) {
        return;
    }
    const std::string dupname = proposeOutput(inname, "DUP");
    struct stat st {};
    if (::stat(dupname.c_str(), &st) != 0) {
        ui().error(centred("Nelze najit soubor " + dupname));
        return;
    }
    DosFile dupfile;
    if (!dupfile.open(dupname, "rt")) {
        ui().error(centred("Nelze otevrit soubor " + dupname));
        return;
    }

    // setdup: the mode, then the report.
    Record rec = records::DLGDAT();
    ui().dialog(duplicates::modeDialog(), rec);
    const unsigned mode = rec.choice("data");
    constexpr std::size_t kMaxReport = 64u << 20;
    std::string text, piece;
    while (text.size() <= kMaxReport && dupfile.gets(piece, 4096)) {
        text += piece;
    }
    dupfile.close();
    const duplicates::Report report = text.size() > kMaxReport
                                          ? duplicates::Report{{}, 0, "soubor je prilis velky"}
                                          : duplicates::parseReport(text);
    if (!report.ok()) {
        std::string where =
            report.badLine ? "radek " + std::to_string(report.badLine) + ": " : std::string();
        ui().error(centred("Soubor " + dupname + " je poskozen\n" + where + report.problem));
        return;
    }

    std::vector<NumberedLine> numbered;
    std::vector<std::string> drills;
    std::string line;
    while (infile.gets(line, 15)) {
        if (line[0] == 'T' && !empty_T(line)) {
            // As the report prints it: up to a NUL.
            drills.push_back(withoutLineEnd(line.c_str()));
            numbered.push_back({});
        } else if (line[0] == 'X') {
            NumberedLine n;
            n.isX = true;
            n.valid = quietXY(line, n.x, n.y);
            n.drill = static_cast<std::int32_t>(drills.size()) - 1;
            numbered.push_back(n);
        }
    }
    for (const duplicates::Group& g : report.groups) {
        for (const duplicates::Occurrence& o : g.occurrences) {
            const NumberedLine* n = o.line <= numbered.size() ? &numbered[o.line - 1] : nullptr;
            const std::string drill =
                n && n->drill >= 0 ? drills[static_cast<std::size_t>(n->drill)] : std::string();
            if (!n || !n->isX || !n->valid || n->x != g.x || n->y != g.y || drill != o.drill) {
                char head[32];
                std::snprintf(head, sizeof head, "X%05uY%05u", unsigned{g.x}, unsigned{g.y});
                ui().error(centred("Soubor " + dupname + "\nneodpovida souboru " + inname +
                                   "\nradek " + std::to_string(o.line) + " neni " + head +
                                   (o.drill.empty() ? "" : " pod " + o.drill) +
                                   "\nSpustte znovu kontrolu duplicit."));
                return;
            }
        }
    }

    const std::vector<std::uint32_t> drop = duplicates::linesToDrop(report, mode);
    std::size_t next = 0;
    std::uint32_t number = 0;
    infile.rewind();
    radek = 0;
    while (infile.gets(line, 15)) {
        if (inc(radek)) {
            return;
        }
        const bool isX = line[0] == 'X';
        if (isX || (line[0] == 'T' && !empty_T(line))) {
            ++number;
        }
        if (isX && next < drop.size() && drop[next] == number) {
            ++next;
            continue;
        }
        outfile.puts(line);
    }
    endmsg();
}

}  // namespace lomaxa
