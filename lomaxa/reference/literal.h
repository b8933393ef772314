// The terminal tool's duplicate check and deletion, distance check and
// suboptimization written the plain way: every X line compared with every
// later one, the walk by comparing and exchanging list records in place.
// They define what the commands write; the commands compute the same result
// faster, and the tests and benchmarks compare the two.
//
// The plain forms keep the tool's file helpers, dialogs and windows, so both
// show the same messages. The checks read the input's lines once into memory
// and scan them from there (see detail::Lines). Where the commands differ on
// purpose the plain form is the original behaviour:
//  - the deletion counts every line of the input, not only X lines and the
//    drill lines that head coordinates (the two agree for files that hold
//    nothing else), and reads the report without checking it;
//  - a hole above every drill line has no drill text in the report, and no
//    line end either;
//  - the counters are 16 bits wide.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "lomaxa/ops/checks.h"
#include "lomaxa/ops/commands.h"
#include "lomaxa/ops/distance.h"
#include "lomaxa/ops/duplicates.h"
#include "lomaxa/ops/records.h"

namespace lomaxa::literal {

namespace detail {

// For the early ends of duplic and distan.
inline void closeAll(LomaxState& t) {
    t.infile.close();
    t.outfile.close();
    t.drifile.close();
}

inline std::string progress(std::uint16_t radek, std::uint16_t sum) {
    char text[64];
    std::snprintf(text, sizeof text, "%-6u%d %%", unsigned{radek},
                  static_cast<int>(radek * 100.0 / sum));
    return text;
}

// Lines that start with X count whether or not their coordinates are valid. The piece length of 15
// must be the same as in Lines, or the total would not match the lines the checks go through. The
// rewind leaves the input at its start for the next reader.
inline std::uint16_t countX(LomaxState& t) {
    std::uint16_t sum = 0;
    std::string line;
    while (t.infile.gets(line, 15)) {
        if (line[0] == 'X') {
            ++sum;
        }
    }
    t.infile.rewind();
    return sum;
}

inline bool acceptedT(LomaxState& t, const std::string& line) {
    return line[0] == 'T' && !t.empty_T(line);
}

// One line of the input as the checks read it (pieces of at most 15
// characters), read once: the forward scans of the checks go over these
// instead of rereading the file, which gives them the same lines in the same
// order at a fraction of the cost.
struct Line {
    // Other also takes in the T lines that empty_T turns away, so the checks neither count them
    // nor take their drill text.
    enum Kind { Other, Drill, X } kind = Other;
    // The text keeps its line end. duplic prints it as it is and so ends its report lines, while
    // distan cuts off the last character.
    std::string text;
    bool valid = false;  // X: what the unsigned line parse accepts
    std::uint16_t x = 0, y = 0;
};

class Lines {
  public:
    // Reads from the current position to the end, so the input must stand at its start, and
    // rewinds it afterwards. acceptedT is asked for each line directly after it is read, before
    // the next gets.
    explicit Lines(LomaxState& t) {
        std::string text;
        while (t.infile.gets(text, 15)) {
            Line l;
            l.text = text;
            if (acceptedT(t, text)) {
                l.kind = Line::Drill;
            } else if (text[0] == 'X') {
                l.kind = Line::X;
                // The parse is silent here because a bad line may show its message only when a
                // scan really reaches it; reject does that later.
                l.valid = quietXY(text, l.x, l.y);
            }
            lines_.push_back(std::move(l));
        }
        t.infile.rewind();
    }
    std::size_t size() const { return lines_.size(); }
    const Line& operator[](std::size_t i) const { return lines_[i]; }
    // Shows the message of the line parse for an X line it rejects.
    void reject(LomaxState& t, const Line& l) const {
        // The values are thrown away. scanxy is called again only for the message it shows.
        std::uint16_t x = 0, y = 0;
        t.scanxy(l.text, x, y);
    }

  private:
    std::vector<Line> lines_;
};

}  // namespace detail

// Compares each hole with all later ones. The first match at a new place opens a group, and the
// rest of the same scan adds the further listings of that place. A group is held in memory and
// written when the next one opens or the input ends. The list of DUP records remembers every place
// reported, so later listings do not open a second group for it.
inline void duplic(LomaxState& t) {
    if (!t.get_io("DUP")) {
        return;
    }
    const std::uint16_t sum = detail::countX(t);
    std::unique_ptr<ProgressWindow> window = t.ui().window(duplicates::checkWindow());
    const detail::Lines lines(t);

    // One listing of the hole in the group being gathered: the drill's text and the line number.
    // This list is emptied for every new group, whereas the DUP list grows to the end.
    struct VRT {
        std::string cislo;
        std::uint16_t line;
        VRT* dalsi;
    };
    struct DUP {
        std::uint16_t xx, yy;
        DUP* dalsi;
    };
    DUP* pdup = nullptr;
    DUP* adup = nullptr;
    VRT* pvrt = nullptr;
    VRT* avrt = nullptr;
    // A null avrt means the list is empty and the new record becomes its head.
    auto addVrt = [&](const std::string& cislo, std::uint16_t line) {
        VRT* v = new VRT{cislo, line, nullptr};
        (avrt ? avrt->dalsi : pvrt) = v;
        avrt = v;
    };
    auto freeVrt = [&] {
        while (pvrt) {
            VRT* n = pvrt->dalsi;
            delete pvrt;
            pvrt = n;
        }
        // Must go back to null together with the list, or addVrt would append to a deleted record.
        avrt = nullptr;
    };
    auto freeAll = [&] {
        freeVrt();
        while (pdup) {
            DUP* n = pdup->dalsi;
            delete pdup;
            pdup = n;
        }
    };
    // Writes the group of the newest DUP record, so at least one must exist; the callers check
    // that first. The first line break leaves an empty line between groups.
    auto writeLast = [&] {
        t.outfile.printf("\nX%05uY%05u\n", unsigned{adup->xx}, unsigned{adup->yy});
        for (VRT* v = pvrt; v; v = v->dalsi) {
            t.outfile.printf("%-6u%s", unsigned{v->line}, v->cislo.c_str());
        }
    };

    t.radek = 0;
    std::uint16_t radekd = 0, tline = 0, tlined = 0, dupnum = 0, vrtnum = 0;
    std::string vrtak, vrtakd;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const detail::Line& line = lines[i];
        if (line.kind == detail::Line::Drill) {
            ++tline;
            vrtak = vrtakd = line.text;
        } else if (line.kind == detail::Line::X) {
            ++t.radek;
            window->setText("radek", detail::progress(t.radek, sum));
            if (dupnum != 0) {
                window->setText("dupnum", std::to_string(dupnum));
                window->setText("vrtnum", std::to_string(vrtnum));
            }
            // The inner counters go on from the outer ones, so that radekd + tlined is the line
            // number of the later hole, just as radek + tline is that of this one.
            radekd = t.radek;
            tlined = tline;
            bool aktual = false;
            // This can only be met on the first X line: its scan below visits every later X line
            // and ends at the first bad one. For the same reason no group has been written yet
            // when a bad coordinate ends the check.
            if (!line.valid) {
                lines.reject(t, line);
                freeAll();
                detail::closeAll(t);
                return;
            }
            const std::uint16_t x = line.x, y = line.y;
            for (std::size_t j = i + 1; j < lines.size(); ++j) {
                const detail::Line& ld = lines[j];
                if (ld.kind == detail::Line::Drill) {
                    ++tlined;
                    vrtakd = ld.text;
                } else if (ld.kind == detail::Line::X) {
                    ++radekd;
                    if (!ld.valid) {
                        lines.reject(t, ld);
                        freeAll();
                        detail::closeAll(t);
                        return;
                    }
                    const std::uint16_t xd = ld.x, yd = ld.y;
                    if (xd == x && yd == y) {
                        bool novy = true;
                        for (DUP* d = pdup; d; d = d->dalsi) {
                            if (d->xx == x && d->yy == y) {
                                novy = false;
                            }
                        }
                        if (novy) {
                            if (pdup) {
                                writeLast();
                                freeVrt();
                            }
                            DUP* d = new DUP{x, y, nullptr};
                            (adup ? adup->dalsi : pdup) = d;
                            adup = d;
                            addVrt(vrtak, static_cast<std::uint16_t>(t.radek + tline));
                            ++dupnum;
                            ++vrtnum;
                            aktual = true;
                        }
                        // Also runs for the match that has just opened the group, so that match
                        // adds two listings, the earlier hole and the later one. dupnum counts
                        // places, vrtnum the listings at them.
                        if (aktual && adup->xx == xd && adup->yy == yd) {
                            addVrt(vrtakd, static_cast<std::uint16_t>(radekd + tlined));
                            ++vrtnum;
                        }
                    }
                }
            }
            // The inner scan leaves the drill of the last section here; the next scan has to start
            // again from the drill of its own hole.
            vrtakd = vrtak;
        }
    }
    // The last group is still in memory, as no new one came to push it out.
    if (dupnum != 0) {
        writeLast();
    }
    freeAll();
    t.infile.close();
    t.outfile.close();
    window->run();
}

// Gathers the line numbers to delete from the report, sorts them, and then copies the input once,
// leaving those lines out.
inline void deldup(LomaxState& t) {
    if (!t.get_io("")) {
        return;
    }
    const std::string name = LomaxState::proposeOutput(t.inname, "DUP");
    // Tried only to tell a report that is not there from one that cannot be opened, as the two
    // have different messages.
    if (std::FILE* f = std::fopen(name.c_str(), "rb")) {
        std::fclose(f);
    } else {
        t.ui().error(centred("Nelze najit soubor " + name));
        return;
    }
    DosFile dupfile;
    if (!dupfile.open(name, "rt")) {
        t.ui().error(centred("Nelze otevrit soubor " + name));
        return;
    }
    // setdup
    Record rec = records::DLGDAT();
    // The answer of the dialog is not used; the choice standing in the record decides.
    t.ui().dialog(duplicates::modeDialog(), rec);
    const unsigned mode = rec.choice("data");
    struct DUPLINE {
        std::uint16_t line;
        DUPLINE* dalsi;
    };
    DUPLINE* first = nullptr;
    DUPLINE* last = nullptr;
    long last_d_vrtak = 0;
    unsigned d_radek = 0;
    float d_vrtak = 0;
    std::string line;
    while (dupfile.gets(line, 15)) {
        if (line[0] == 'X' || line[0] == 'Y') {
            // The line after the coordinates is the first listing of the group. It is never put in
            // the list, so one hole of each group always remains; only its drill is noted for
            // comparison.
            if (!dupfile.gets(line, 15)) {
                break;
            }
            std::sscanf(line.c_str(), "%u T%f ", &d_radek, &d_vrtak);
            last_d_vrtak = static_cast<long>(d_vrtak);
        } else if (std::strchr(line.c_str(), 'T')) {
            std::sscanf(line.c_str(), "%u T%f ", &d_radek, &d_vrtak);
            if (static_cast<float>(last_d_vrtak) == d_vrtak || mode == 1) {
                DUPLINE* d = new DUPLINE{static_cast<std::uint16_t>(d_radek), nullptr};
                (last ? last->dalsi : first) = d;
                last = d;
            }
            last_d_vrtak = static_cast<long>(d_vrtak);
        }
    }
    dupfile.close();
    for (DUPLINE* a = first; a; a = a->dalsi) {
        for (DUPLINE* b = a->dalsi; b; b = b->dalsi) {
            if (b->line < a->line) {
                std::swap(a->line, b->line);
            }
        }
    }
    auto freeList = [&] {
        while (first) {
            DUPLINE* n = first->dalsi;
            delete first;
            first = n;
        }
    };
    t.radek = 0;
    DUPLINE* cur = first;
    while (t.infile.gets(line, 15)) {
        if (t.inc(t.radek)) {
            freeList();
            return;
        }
        // cur waits for exactly its number and moves on only then, so a number that has already
        // been passed would block all that follow.
        if (cur && t.radek == cur->line) {
            cur = cur->dalsi;
        } else {
            t.outfile.puts(line);
        }
    }
    freeList();
    t.endmsg();
}

// Lists for each hole the later holes within the given distance, so a close pair appears once,
// under the earlier of the two.
inline void distan(LomaxState& t) {
    Record dv = records::DV();
    if (!t.get_io("DIS")) {
        return;
    }
    // The files are already open when the dialog comes, so giving up has to close them.
    if (t.ui().dialog(distance::distanceDialog(), dv) != tv::cmOK) {
        detail::closeAll(t);
        return;
    }
    const auto d_value = static_cast<std::uint16_t>(std::atoi(dv.text("dv").c_str()));
    const std::uint16_t sum = detail::countX(t);
    std::unique_ptr<ProgressWindow> window = t.ui().window(distance::checkWindow());
    const detail::Lines lines(t);
    bool ErrInFile = false;
    std::string vrtak, vrtakd;
    t.radek = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const detail::Line& line = lines[i];
        if (line.kind == detail::Line::Drill) {
            // Cuts off the line end, because the hole's number follows the drill text on the same
            // report line.
            vrtak = line.text.substr(0, line.text.size() - 1);
        } else if (line.kind == detail::Line::X) {
            // The count goes first, so the line limit takes precedence over a bad coordinate. The
            // test on radek below keeps the parse message from being shown when the limit was the
            // reason.
            if (t.inc(t.radek) || !line.valid) {
                if (!line.valid && t.radek <= maxLines) {
                    lines.reject(t, line);
                }
                detail::closeAll(t);
                return;
            }
            const std::uint16_t x = line.x, y = line.y;
            window->setText("radek", detail::progress(t.radek, sum));
            vrtakd = vrtak;
            std::uint16_t radekd = t.radek;
            bool xyprint = false;
            for (std::size_t j = i + 1; j < lines.size(); ++j) {
                const detail::Line& ld = lines[j];
                if (ld.kind == detail::Line::Drill) {
                    vrtakd = ld.text.substr(0, ld.text.size() - 1);
                } else if (ld.kind == detail::Line::X) {
                    if (t.inc(radekd)) {
                        detail::closeAll(t);
                        return;
                    }
                    if (!ld.valid) {
                        lines.reject(t, ld);
                        detail::closeAll(t);
                        return;
                    }
                    const std::uint16_t xd = ld.x, yd = ld.y;
                    const double xxd = std::fabs(static_cast<double>(x) - xd);
                    const double yyd = std::fabs(static_cast<double>(y) - yd);
                    // A shortcut: if both differences exceed the limit, so does the distance, and
                    // the root need not be taken.
                    if (xxd > d_value && yyd > d_value) {
                        continue;
                    }
                    // The distance is cut to a whole number before it is compared. With a limit of
                    // 5, a hole 5 and 3 away is at 5.83, which counts as 5 and is reported; one 5
                    // and 4 away is at 6.4 and is not.
                    if (static_cast<long>(std::sqrt(xxd * xxd + yyd * yyd)) > d_value) {
                        continue;
                    }
                    // The heading is written once, at the first close pair. The flag also picks
                    // the closing message, so a file without errors gets an empty report.
                    if (!ErrInFile) {
                        t.outfile.printf("Kontrola der do vzdalenosti %u miles", unsigned{d_value});
                        ErrInFile = true;
                    }
                    // The hole itself is written only once a close one is found, and once for all
                    // its neighbours.
                    if (!xyprint) {
                        t.outfile.printf("\n\nX%05uY%05u  %s %u", unsigned{x}, unsigned{y},
                                         vrtak.c_str(), unsigned{t.radek});
                        xyprint = true;
                    }
                    t.outfile.printf("\n- X%05uY%05u  %s %u", unsigned{xd}, unsigned{yd},
                                     vrtakd.c_str(), unsigned{radekd});
                }
            }
        }
    }
    // The progress window is taken away before the closing message is shown.
    window.reset();
    t.endmsg(ErrInFile ? "Soubor obsahuje chyby!" : "Soubor je bez chyb.");
}

// The walk on the list records of one section, exchanging coordinates.
struct DAT {
    std::uint16_t x, y;
    DAT* next;
};

// Puts the nearest remaining hole in each place in turn, starting from the origin. From 300, 100,
// 200 on one row the first pass exchanges 300 and 100, the second 300 and 200, which leaves 100,
// 200, 300.
inline void walk(DAT* p1dat) {
    if (!p1dat) {
        return;
    }
    long lx = 0, ly = 0;
    for (DAT* pd = p1dat; pd->next; pd = pd->next) {
        for (DAT* pt = pd->next; pt; pt = pt->next) {
            const double tr1 = std::pow(static_cast<double>(pd->x - lx), 2) +
                               std::pow(static_cast<double>(pd->y - ly), 2);
            const double tr2 = std::pow(static_cast<double>(pt->x - lx), 2) +
                               std::pow(static_cast<double>(pt->y - ly), 2);
            // At equal distance the record further forward stays. Every exchange also moves a hole
            // further back and so changes which one wins a later tie; another way of computing the
            // walk must reproduce that order to write the same file.
            if (tr1 > tr2) {
                // Only the coordinates change places, so the head of the list and both loop
                // pointers stay valid.
                std::swap(pd->x, pt->x);
                std::swap(pd->y, pt->y);
            }
        }
        // The next search measures from the hole just settled. The last record needs no pass of
        // its own, since nothing is left to compare it with.
        lx = pd->x;
        ly = pd->y;
    }
}

// Returns null so that the caller can reset its pointers in the same statement.
inline DAT* clearDAT(DAT* list) {
    while (list) {
        DAT* n = list->next;
        delete list;
        list = n;
    }
    return nullptr;
}

// Holes are gathered up to the next drill line that heads coordinates, then ordered and written,
// so no hole ever moves to another drill.
inline void soptim(LomaxState& t) {
    if (!t.get_io("")) {
        return;
    }
    t.radek = 0;
    DAT* p1dat = nullptr;
    DAT* pdat = nullptr;
    auto finish = [&] {
        // Nothing has been gathered yet when the first drill line comes.
        if (!p1dat) {
            return;
        }
        walk(p1dat);
        for (DAT* d = p1dat; d; d = d->next) {
            t.outfile.printf("\nX%05uY%05u", unsigned{d->x}, unsigned{d->y});
        }
        // pdat must be reset too, because it decides whether the next hole starts a new list or is
        // appended.
        p1dat = pdat = clearDAT(p1dat);
    };
    std::string line;
    while (t.infile.gets(line, 15)) {
        if (line[0] == 'X') {
            std::uint16_t x = 0, y = 0;
            // On the line limit or a bad coordinate the unfinished section is dropped; the
            // sections before it have already been written.
            if (t.inc(t.radek) || !t.scanxy(line, x, y)) {
                clearDAT(p1dat);
                return;
            }
            DAT* d = new DAT{x, y, nullptr};
            (pdat ? pdat->next : p1dat) = d;
            pdat = d;
        } else if (detail::acceptedT(t, line)) {
            // The old section has to be written before the new T line, or its holes would end up
            // under the wrong drill.
            finish();
            t.tisk_t(line);
        }
    }
    // No T line follows the last section, so it is written here.
    finish();
    t.endmsg();
}

}  // namespace lomaxa::literal
