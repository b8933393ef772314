// Choosing and opening the files of a command: the input, its drill table
// (same name, extension ".dri") and the output with the proposed numbered
// name, the overwrite question and the drill table loader.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "lomaxa/core/lomax_state.h"

namespace lomaxa {

namespace {

struct SplitName {
    std::string dir;   // drive and directory, with the trailing separator
    std::string name;  // file name without extension
    std::string ext;   // extension with its dot, or empty
};

// The dot is looked for only after the last slash, so "a.b/deska" has no extension. Joining the
// three parts gives the path back unchanged.
SplitName splitName(const std::string& path) {
    SplitName s;
    std::size_t slash = path.find_last_of('/');
    std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    s.dir = path.substr(0, start);
    std::string file = path.substr(start);
    std::size_t dot = file.find_last_of('.');
    if (dot == std::string::npos) {
        s.name = file;
    } else {
        s.name = file.substr(0, dot);
        s.ext = file.substr(dot);
    }
    return s;
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Compares device and inode, so two spellings of a path or a link to the same file are recognised.
// False when either file does not exist, which lets a new output name through.
bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

}  // namespace

void LomaxState::closeAll() {
    infile.close();
    outfile.close();
    drifile.close();
}

// Without a given extension the number in the input's extension goes up by one: ".001" gives
// ".002" and ".009" gives ".010". An extension that reads as 0, such as ".txt" or none, gives
// ".001". A given out_ext may come with or without its dot.
std::string LomaxState::proposeOutput(const std::string& input, std::string_view out_ext) {
    SplitName s = splitName(input);
    std::string ext;
    if (!out_ext.empty()) {
        ext = out_ext;
    } else {
        long long v =
            atoiText(s.ext.empty() ? std::string_view{} : std::string_view(s.ext).substr(1));
        char buf[32];
        std::snprintf(buf, sizeof buf, "%03lld", v + 1);
        ext = v == 0 ? "001" : buf;
    }
    return s.dir + s.name + (ext[0] == '.' ? "" : ".") + ext;
}

// The exact name wins; otherwise the first directory entry equal but for case is taken. When
// nothing matches, the exact name is returned all the same, and opening it then reports the
// failure.
std::string LomaxState::driPath(const std::string& input) {
    SplitName s = splitName(input);
    std::string wanted = s.name + ".dri";
    std::string exact = s.dir + wanted;
    if (exists(exact)) {
        return exact;
    }
    // On a case-sensitive file system DESKA.DRI serves as well.
    std::error_code ec;
    namespace fs = std::filesystem;
    // The error code form ends the search on an unreadable directory instead of throwing.
    for (fs::directory_iterator it(s.dir.empty() ? "." : s.dir, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string n = it->path().filename().string();
        // The sizes must be compared first, since std::equal gets no end for wanted and would read
        // past it.
        if (n.size() == wanted.size() &&
            std::equal(n.begin(), n.end(), wanted.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            })) {
            return s.dir + n;
        }
    }
    return exact;
}

bool LomaxState::openFile(std::string& name) {
    return ui().fileDialog(FileDialogKind::Open, name);
}

bool LomaxState::saveFile(std::string& name) {
    return ui().fileDialog(FileDialogKind::Save, name);
}

bool LomaxState::owerwrite(const std::string& name) {
    return ui().confirmOverwrite(name);
}

// The order matters: the drill table is found from the chosen input name and loaded before an
// output name is proposed. A failure part way leaves the files opened so far open, until the next
// closeAll().
bool LomaxState::get_io(std::string_view out_ext) {
    closeAll();
    if (!openFile(inname)) {
        return false;
    }
    if (!infile.open(inname, "rt")) {
        ui().error("\x03Soubor nelze otevrit");
        return false;
    }
    driname = driPath(inname);
    if (!drifile.open(driname, "rt")) {
        ui().error("\x03Soubor *.dri nelze otevrit");
        return false;
    }
    if (!readDri()) {
        return false;
    }
    outname = proposeOutput(inname, out_ext);
    // Declining to overwrite leads back to the save dialog with the name kept; only cancelling
    // that dialog gives up.
    for (;;) {
        if (!saveFile(outname)) {
            return false;
        }
        if (!exists(outname) || owerwrite(outname)) {
            break;
        }
    }
    // Writing over the input or its drill table would destroy what is read.
    if (sameFile(outname, inname) || sameFile(outname, driname)) {
        ui().error("\x03Soubor nelze otevrit\n\x03Vystup nesmi prepsat vstupni soubor.");
        return false;
    }
    if (!outfile.open(outname, "wt")) {
        ui().error("\x03Soubor nelze otevrit");
        return false;
    }
    return true;
}

// Loads the T lines of the open drill table into m_vrtak in file order and skips other lines. The
// first bad line ends the load with false, and the drills read before it stay in the array.
bool LomaxState::readDri() {
    m_vrtak.fill(VRTAK{});
    int count = 0;
    std::string line;
    while (drifile.gets(line, 39)) {
        if (line[0] != 'T') {
            continue;
        }
        std::string work(cline(line));
        auto bad = [&] {
            ui().error(
                "\x03"
                "Chybny vrtak : " +
                line);
            return false;
        };
        if (work.find('C') == std::string::npos) {
            return bad();
        }
        // A decimal comma becomes a point, which is what sscanf expects in the default C locale.
        if (auto comma = work.find(','); comma != std::string::npos) {
            work[comma] = '.';
        }
        double t = 0, d = 0;
        if (std::sscanf(work.c_str(), "T%lf C%lf ", &t, &d) != 2) {
            return bad();
        }
        // T numbers and diameters are stored in 16 bits; larger ones would
        // wrap into other drills.
        if (!(t >= 0) || !whole(t) || t > 32767 || !(d > 0)) {
            return bad();
        }
        bool mm = work.find_first_of(".,") != std::string::npos;
        // A value written with a point or comma is divided by 0.00254 and rounded: "C0,8" gives
        // 314.96 and is stored as 315. One without is multiplied by 10: "C32" is stored as 320.
        double tenths = mm ? std::floor(d / 0.00254 + 0.5) : std::floor(10 * d);
        if (tenths > 32767) {
            return bad();
        }
        m_vrtak[count].cislo = static_cast<std::int16_t>(t);
        m_vrtak[count].prumer = static_cast<std::int16_t>(tenths);
        ++count;
        // Checked after storing, so reaching MAXVRT drills is already refused and a successful
        // load holds at most MAXVRT - 1.
        if (count == MAXVRT) {
            ui().error("Prilis mnoho vrtaku v souboru *.dri : " + line);
            return false;
        }
    }
    return true;
}

}  // namespace lomaxa
