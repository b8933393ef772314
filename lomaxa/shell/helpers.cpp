// The helpers every menu command uses: file pairing with the numbered output
// name, the drill table loader, line scanning with range checks, the line
// counter, T-line handling and the closing message.
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "shell/lomax.h"

namespace lomaxa {

namespace {

struct SplitName {
    std::string dir;   // drive and directory, with the trailing separator
    std::string name;  // file name without extension
    std::string ext;   // extension with its dot, or empty
};

// Only a dot after the last slash starts an extension: "a.b/deska" has none, while "a/deska.001"
// gives "a/", "deska" and ".001". The three parts joined always give the path back.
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

// Device and inode are compared instead of the text, so links and other spellings of a path are
// recognised. A file that does not exist yet equals nothing.
bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// NaN fails this test but infinity passes, so the callers check the range as well.
bool whole(double v) {
    return std::floor(v) == v;
}

// Casting a double that does not fit is undefined in C++, so NaN becomes 0 and large values stop
// at the ends of the range before the cast. Fractions go towards zero: -2.9 gives -2.
std::int32_t truncate32(double v) {
    if (!(v == v)) {
        return 0;
    }
    if (v >= 2147483647.0) {
        return INT32_MAX;
    }
    if (v <= -2147483648.0) {
        return INT32_MIN;
    }
    return static_cast<std::int32_t>(v);
}

// The C string a C library call would see: everything before a NUL.
std::string_view cview(const std::string& s) {
    return std::string_view(s.c_str());
}

}  // namespace

// Takes one sign at most: for "+-5" pos stops at the minus, and atoiText then finds no digit and
// gives 0.
NumberStart numberStart(std::string_view s) {
    NumberStart n;
    while (n.pos < s.size() && (s[n.pos] == ' ' || (s[n.pos] >= '\t' && s[n.pos] <= '\r'))) {
        ++n.pos;
    }
    if (n.pos < s.size() && (s[n.pos] == '+' || s[n.pos] == '-')) {
        n.negative = s[n.pos] == '-';
        ++n.pos;
    }
    return n;
}

long long atoiText(std::string_view s) {
    const NumberStart lead = numberStart(s);
    std::size_t i = lead.pos;
    long long v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        // Stopping at INT_MAX + 1 keeps long digit strings from overflowing and still lets a
        // negative number reach INT_MIN; the clamp below brings a positive one back to INT_MAX.
        v = std::min<long long>(v * 10 + (s[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    }
    v = lead.negative ? -v : v;
    return std::clamp<long long>(v, INT_MIN, INT_MAX);
}

void TLomax::closeAll() {
    infile.close();
    outfile.close();
    drifile.close();
}

// Without a given extension the number in the input's one goes up by one: "deska.001" gives
// "deska.002" and "deska.009" gives "deska.010". An extension that does not start with a number
// counts as 0, so "deska.dat" gives "deska.001".
std::string TLomax::proposeOutput(const std::string& input, std::string_view out_ext) {
    SplitName s = splitName(input);
    std::string ext;
    if (!out_ext.empty()) {
        ext = out_ext;
    } else {
        // The test for an empty extension is needed because substr(1) throws on an empty view.
        long long v =
            atoiText(s.ext.empty() ? std::string_view{} : std::string_view(s.ext).substr(1));
        char buf[32];
        std::snprintf(buf, sizeof buf, "%03lld", v + 1);
        ext = v == 0 ? "001" : buf;
    }
    return s.dir + s.name + (ext[0] == '.' ? "" : ".") + ext;
}

// The exact name wins over other spellings. If nothing matches, the exact path is returned all the
// same, so that the open in get_io fails and reports it.
std::string TLomax::driPath(const std::string& input) {
    SplitName s = splitName(input);
    std::string wanted = s.name + ".dri";
    std::string exact = s.dir + wanted;
    if (exists(exact)) {
        return exact;
    }
    // On a case-sensitive file system DESKA.DRI serves as well.
    std::error_code ec;
    namespace fs = std::filesystem;
    // The error_code forms end the search quietly when the directory cannot be read, where the
    // plain ones would throw.
    for (fs::directory_iterator it(s.dir.empty() ? "." : s.dir, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string n = it->path().filename().string();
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

bool TLomax::openFile(std::string& name) {
    return ui().fileDialog(FileDialogKind::Open, name);
}

bool TLomax::saveFile(std::string& name) {
    return ui().fileDialog(FileDialogKind::Save, name);
}

bool TLomax::owerwrite(const std::string& name) {
    return ui().confirmOverwrite(name);
}

// Asks for the input, loads its drill table, then asks for the output; true means all three files
// are open. After false, files opened so far stay open until the next closeAll, which is also the
// first step here.
bool TLomax::get_io(std::string_view out_ext) {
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
    // Refusing to overwrite leads back to the save dialog with the name just entered; only
    // cancelling the dialog gives up.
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
    // Opened last, so a cancelled dialog or a failed check leaves an existing output as it was.
    if (!outfile.open(outname, "wt")) {
        ui().error("\x03Soubor nelze otevrit");
        return false;
    }
    return true;
}

// Fills m_vrtak in file order, not by T number; unused entries keep their default value. One bad T
// line rejects the whole table.
bool TLomax::readDri() {
    m_vrtak.fill(VRTAK{});
    int count = 0;
    std::string line;
    while (drifile.gets(line, 39)) {
        if (line[0] != 'T') {
            continue;
        }
        std::string work(cview(line));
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
        if (auto comma = work.find(','); comma != std::string::npos) {
            // sscanf expects a point in the "C" locale, so "T1C0,8" is read as 0.8.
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
        // With a decimal point the diameter is divided by 0.00254 and rounded: 0.8 gives 314.96,
        // stored as 315. A whole number is multiplied by ten: 32 is stored as 320.
        double tenths = mm ? std::floor(d / 0.00254 + 0.5) : std::floor(10 * d);
        if (tenths > 32767) {
            return bad();
        }
        m_vrtak[count].cislo = static_cast<std::int16_t>(t);
        m_vrtak[count].prumer = static_cast<std::int16_t>(tenths);
        ++count;
        // Tested after counting, so a file that fills the last slot is refused and an accepted
        // table keeps at least one default entry at its end.
        if (count == MAXVRT) {
            ui().error("Prilis mnoho vrtaku v souboru *.dri : " + line);
            return false;
        }
    }
    return true;
}

// True means stop, not success. The message has been shown by then, so the caller only has to
// clean up and return.
bool TLomax::inc(std::uint16_t& counter) {
    ++counter;
    if (counter > maxLines) {
        ui().error("\x03Soubor obsahuje prilis mnoho radku\n\x03maximum je 30000");
        return true;
    }
    return false;
}

// Returns which axes the line holds: 'x', 'y', 'z' for both, '0' for neither or for a value out of
// range. A missing axis reads as 0, so "X100" gives 'x' with y = 0 and the caller needs the kind
// to tell this from a real zero.
char TLomax::scanxy(const std::string& line, std::int32_t& x, std::int32_t& y, double limit) {
    double X = 0, Y = 0;
    char kind = '0';
    const char* s = line.c_str();
    if (s[0] == 'X') {
        std::sscanf(s, " X%lf ", &X);
        kind = 'x';
        if (const char* py = std::strchr(s, 'Y')) {
            std::sscanf(py, "Y%lf ", &Y);
            kind = 'z';
        }
    } else if (s[0] == 'Y') {
        std::sscanf(s, "Y%lf ", &Y);
        kind = 'y';
    }
    // A limit of 0 turns the check off: fractions are then cut and huge values clamped by
    // truncate32 instead of being reported.
    if (limit != 0) {
        auto ok = [limit](double v) { return v >= -limit && v <= limit && whole(v); };
        if (!ok(X) || !ok(Y)) {
            ui().error(centred("Souradnice mimo limit !\n" + std::string(cview(line))));
            x = y = 0;
            return '0';
        }
    }
    x = truncate32(X);
    y = truncate32(Y);
    return kind;
}

// Stricter than the signed form: negative values and fractions are refused. The check comes before
// the casts, which would otherwise change such values.
bool TLomax::scanxy(const std::string& line, std::uint16_t& x, std::uint16_t& y) {
    double X = 0, Y = 0;
    std::sscanf(line.c_str(), " X%lf Y%lf ", &X, &Y);
    auto ok = [](double v) { return v >= 0 && v <= maxCoordinate && whole(v); };
    if (!ok(X) || !ok(Y)) {
        ui().error(centred("Souradnice mimo limit !\n" + std::string(cview(line))));
        x = y = 0;
        return false;
    }
    x = static_cast<std::uint16_t>(X);
    y = static_cast<std::uint16_t>(Y);
    return true;
}

// An axis takes part only when the line names it, so "X100" does not pull ymin down to 0. An axis
// that never occurs keeps its minimum above its maximum.
std::int32_t TLomax::limits(std::int32_t& xmin, std::int32_t& ymin, std::int32_t& xmax,
                            std::int32_t& ymax) {
    xmin = ymin = 2147483647;
    xmax = ymax = -2147483647;
    std::int32_t count = 0;
    radek = 0;
    infile.rewind();
    std::string line;
    while (infile.gets(line, 29)) {
        if (line[0] != 'X' && line[0] != 'Y') {
            continue;
        }
        std::int32_t x = 0, y = 0;
        char kind = scanxy(line, x, y, 0);
        ++radek;
        ++count;
        if (kind == 'x' || kind == 'z') {
            xmin = std::min(xmin, x);
            xmax = std::max(xmax, x);
        }
        if (kind == 'y' || kind == 'z') {
            ymin = std::min(ymin, y);
            ymax = std::max(ymax, y);
        }
    }
    infile.rewind();
    return count;
}

// Returns 0 for a file without X lines, and also after an error already reported by inc or scanxy.
// In the error case the file is not rewound.
std::uint16_t TLomax::limits(std::uint16_t& xmin, std::uint16_t& ymin, std::uint16_t& xmax,
                             std::uint16_t& ymax) {
    xmin = ymin = 32767;
    xmax = ymax = 0;
    radek = 0;
    infile.rewind();
    std::string line;
    while (infile.gets(line, 15)) {
        if (line[0] != 'X') {
            continue;
        }
        if (inc(radek)) {
            return 0;
        }
        std::uint16_t x = 0, y = 0;
        if (!scanxy(line, x, y)) {
            return 0;
        }
        xmin = std::min(xmin, x);
        xmax = std::max(xmax, x);
        ymin = std::min(ymin, y);
        ymax = std::max(ymax, y);
    }
    infile.rewind();
    return radek;
}

// Written without a line end, because the sort's coordinate lines bring their own newline in
// front; one kept here would leave a blank line.
void TLomax::tisk_t(std::string line) {
    if (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    // Every T line but the one that opens the file starts on a line of its
    // own, also when no coordinates came since the previous one (a short
    // T line must not run into the next: T1T2 would read as drill 1).
    if (outfile.written() > 0) {
        outfile.puts("\n");
    }
    outfile.puts(line);
}

// A T line is empty when the next line is not a coordinate: in "T1", "T2", "X5" the first is empty
// and the second is not. The file must stand just behind the given line.
bool TLomax::empty_T(const std::string& line) {
    if (line[0] == 'X' || line[0] == 'Y') {
        return false;
    }
    if (line[0] != 'T') {
        return true;
    }
    long pos = infile.tell();
    std::string next;
    bool got = infile.gets(next, 29);
    // Steps back so the caller's next read gets the peeked line.
    infile.seek(pos);
    return !(got && (next[0] == 'X' || next[0] == 'Y'));
}

void TLomax::endmsg(std::optional<std::string_view> extra) {
    infile.close();
    // Closing comes before the success message because buffered output can still fail here. After
    // a failure inname stays as it was, so the next command is not offered a broken file.
    if (!outfile.close()) {
        ui().error(centred("Chyba pri zapisu souboru\n" + outname));
        return;
    }
    // The distance report (extension DIS) is never proposed as an input.
    std::string file = outname.substr(outname.find_last_of('/') + 1);
    std::string lower = file;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.find("dis") == std::string::npos) {
        // This chains the commands: after writing "deska.001" the next one starts from it and
        // proposes "deska.002".
        inname = outname;
    }
    std::string text = "Zpracovano " + std::to_string(radek) + " souradnic.";
    if (extra) {
        text += '\n';
        text.append(extra->substr(0, 50));
    }
    ui().info(centred(text));
}

// Reads numbers with trailing zeros left out: fewer than five digits are filled up on the right,
// so "X12" is 12000 but "X00012" is 12. A letter that is missing leaves its variable unchanged, so
// the caller's previous coordinate carries over.
bool readXYLine(std::string_view line, std::int32_t& x, std::int32_t& y) {
    line = line.substr(0, line.find('\0'));
    auto field = [line](char letter, std::int32_t& v) {
        std::size_t p = line.find(letter);
        if (p == std::string_view::npos) {
            return false;
        }
        ++p;
        while (p < line.size() && line[p] != '\n' &&
               (line[p] == ' ' || (line[p] >= '\t' && line[p] <= '\r'))) {
            ++p;
        }
        bool neg = p < line.size() && line[p] == '-';
        if (neg) {
            ++p;
        }
        long long val = 0;
        int digits = 0;
        for (; p < line.size() && line[p] >= '0' && line[p] <= '9'; ++p, ++digits) {
            // The cap keeps long digit strings from overflowing; the clamp below then brings the
            // value into 32 bits.
            val = std::min<long long>(val * 10 + (line[p] - '0'), 1'000'000'000'000LL);
        }
        for (int i = digits; i < 5; ++i) {
            val *= 10;
        }
        val = neg ? -val : val;
        v = static_cast<std::int32_t>(std::clamp<long long>(val, INT32_MIN, INT32_MAX));
        return true;
    };
    // Both fields are read before the results are joined; a direct || would skip Y whenever X is
    // present.
    bool hasX = field('X', x);
    bool hasY = field('Y', y);
    return hasX || hasY;
}

bool readXYLine(std::string_view line, std::int16_t& x, std::int16_t& y) {
    // Started from the old values, so an axis missing from the line comes back unchanged. Values
    // too large for 16 bits are clamped, not wrapped: "X40000" gives 32767.
    std::int32_t wx = x, wy = y;
    bool r = readXYLine(line, wx, wy);
    x = static_cast<std::int16_t>(std::clamp<std::int32_t>(wx, INT16_MIN, INT16_MAX));
    y = static_cast<std::int16_t>(std::clamp<std::int32_t>(wy, INT16_MIN, INT16_MAX));
    return r;
}

}  // namespace lomaxa
