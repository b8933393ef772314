// The Excellon reader. It goes through the text twice: the first pass
// gathers what the file says about its number format (header, comments) and
// what its numbers look like (digit counts, leading and trailing zeros, the
// extent they give under each format); between the passes the format is
// decided; the second pass builds the board with it.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <utility>

#include "pex/files/excellon.h"

namespace {

constexpr double kMilsPerMm = 1.0 / 0.0254;
constexpr int kMaxLength = 19;  // digit counts kept apart for the extent

double Pow10(int e) {
    static const auto table = [] {
        std::array<double, 81> t{};
        for (int i = 0; i <= 80; ++i) {
            t[static_cast<std::size_t>(i)] = std::pow(10.0, i - 40);
        }
        return t;
    }();
    if (e < -40 || e > 40) {
        return std::pow(10.0, e);
    }
    return table[static_cast<std::size_t>(e + 40)];
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

std::string Upper(std::string_view s) {
    std::string u(s);
    for (char& c : u) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return u;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\x1a')) {
        s.remove_suffix(1);
    }
    return s;
}

// One number after a letter, as written.
struct Number {
    bool negative = false;
    bool point = false;
    int digits = 0;    // digits written, without sign and point
    int fraction = 0;  // digits after the point
    double whole = 0;  // all the digits as one integer
    bool leadingZero = false;
    bool trailingZero = false;
};

// Reads the digits at p into acc (and, past 19 digits, into big); returns
// how many there were.
int Digits(const char*& p, const char* end, std::uint64_t& acc, double& big, int before) {
    const char* start = p;
    for (; p < end; ++p) {
        const unsigned d = static_cast<unsigned>(*p - '0');
        if (d > 9) {
            break;
        }
        const int count = before + static_cast<int>(p - start);
        if (count < 19) {
            acc = acc * 10 + d;
        } else {
            if (count == 19) {
                big = static_cast<double>(acc);
            }
            big = big * 10 + d;
        }
    }
    return static_cast<int>(p - start);
}

// Reads [sign] digits [. digits] at p; false when there is no digit.
bool ParseNumber(const char*& p, const char* end, Number& n) {
    n = Number{};
    if (p < end && (*p == '+' || *p == '-')) {
        n.negative = *p == '-';
        ++p;
    }
    std::uint64_t acc = 0;
    double big = 0;
    const char* first = p;
    const int integers = Digits(p, end, acc, big, 0);
    const char* lastDigit = p - 1;
    if (p < end && *p == '.') {
        n.point = true;
        ++p;
        if (integers == 0) {
            first = p;
        }
        n.fraction = Digits(p, end, acc, big, integers);
        if (n.fraction > 0) {
            lastDigit = p - 1;
        }
    }
    n.digits = integers + n.fraction;
    if (n.digits == 0) {
        return n.point;  // a lone point reads as 0
    }
    n.whole = n.digits <= 19 ? static_cast<double>(acc) : big;
    const bool nonZero = n.whole != 0;
    n.leadingZero = n.digits > 1 && *first == '0' && nonZero;
    n.trailingZero = n.digits > 1 && *lastDigit == '0' && nonZero;
    return true;
}

// A command word: a letter and the number after it.
struct Word {
    char letter;
    Number number;
};

constexpr std::size_t kMaxWords = 16;

// Splits a line into letter-number words; false when the line is not of
// that form (or holds more words than any command has).
bool SplitWords(std::string_view line, std::array<Word, kMaxWords>& words, std::size_t& count) {
    count = 0;
    const char* p = line.data();
    const char* end = p + line.size();
    while (p < end) {
        if (*p == ' ' || *p == '\t') {
            ++p;
            continue;
        }
        if (!IsUpper(*p) || count == kMaxWords) {
            return false;
        }
        Word& w = words[count++];
        w.letter = *p++;
        if (!ParseNumber(p, end, w.number)) {
            return false;
        }
    }
    return true;
}

// The integer of a word with no point, if it is a small one (G and M codes,
// tool numbers).
int Code(const Number& n) {
    if (n.point || n.negative || n.digits == 0 || n.digits > 9) {
        return -1;
    }
    return static_cast<int>(n.whole);
}

struct Format {
    ExcellonUnits units;
    ExcellonZeros zeros;  // LZ or TZ for numbers without a point
    int integerDigits;
    int decimalDigits;
};

// A number in the file's units.
double ValueOf(const Number& n, const Format& f) {
    double v;
    if (n.point) {
        v = n.whole / Pow10(n.fraction);
    } else if (f.zeros == ExcellonZeros::LZ) {
        v = n.whole * Pow10(f.integerDigits - n.digits);
    } else {
        v = n.whole / Pow10(f.decimalDigits);
    }
    return n.negative ? -v : v;
}

double MilsPerUnit(ExcellonUnits u) {
    return u == ExcellonUnits::Inch ? 1000.0 : kMilsPerMm;
}

// A diameter in the given units as tenths of a mil.
int Diameter(double value, ExcellonUnits u) {
    const double tenths = value * MilsPerUnit(u) * 10;
    if (!(tenths > -2e9 && tenths < 2e9)) {
        return 0;
    }
    return static_cast<int>(std::llround(tenths));
}

// Per digit count, the smallest and largest value written without a point.
struct AxisStats {
    std::array<double, kMaxLength + 1> min;
    std::array<double, kMaxLength + 1> max;
    double pointMin = std::numeric_limits<double>::infinity();
    double pointMax = -std::numeric_limits<double>::infinity();
    AxisStats() {
        min.fill(std::numeric_limits<double>::infinity());
        max.fill(-std::numeric_limits<double>::infinity());
    }
};

// What the first pass learns.
struct Survey {
    bool sawHeader = false;
    std::size_t gerberLines = 0;
    std::size_t known = 0;
    std::size_t unknown = 0;
    std::size_t coordinates = 0;
    std::size_t tools = 0;
    // header (and M71/M72 anywhere)
    std::optional<ExcellonUnits> headerUnits;
    bool headerUnitsConflict = false;
    std::optional<ExcellonUnits> bodyUnits;  // the first units statement after the header
    std::optional<ExcellonZeros> headerZeros;
    std::optional<std::pair<int, int>> headerDigits;
    // comments
    std::vector<std::pair<int, int>> commentDigits;
    std::optional<ExcellonUnits> commentUnits;
    std::optional<ExcellonUnits> holesizeUnits;
    std::optional<ExcellonZeros> commentZeros;
    bool commentDecimal = false;
    // numbers
    std::vector<double> toolValues;
    AxisStats x, y;
    std::size_t plain = 0;   // coordinates without a point
    std::size_t points = 0;  // with a point
    std::size_t leadEvidence = 0;
    std::size_t trailEvidence = 0;
    int minLength = kMaxLength + 1;
    int maxLength = 0;
};

void Note(AxisStats& a, const Number& n, Survey& s) {
    const double v = n.negative ? -n.whole : n.whole;
    if (n.point) {
        const double d = v / Pow10(n.fraction);
        a.pointMin = std::min(a.pointMin, d);
        a.pointMax = std::max(a.pointMax, d);
        ++s.points;
        return;
    }
    const int len = std::min(n.digits, kMaxLength);
    a.min[static_cast<std::size_t>(len)] = std::min(a.min[static_cast<std::size_t>(len)], v);
    a.max[static_cast<std::size_t>(len)] = std::max(a.max[static_cast<std::size_t>(len)], v);
    ++s.plain;
    s.leadEvidence += n.leadingZero ? 1 : 0;
    s.trailEvidence += n.trailingZero ? 1 : 0;
    s.minLength = std::min(s.minLength, len);
    s.maxLength = std::max(s.maxLength, len);
}

// The extent of one axis in inches under a format; false when it has no numbers.
bool AxisRange(const AxisStats& a, const Format& f, double& lo, double& hi) {
    lo = std::numeric_limits<double>::infinity();
    hi = -lo;
    for (int len = 1; len <= kMaxLength; ++len) {
        const double mn = a.min[static_cast<std::size_t>(len)];
        if (mn > a.max[static_cast<std::size_t>(len)]) {
            continue;
        }
        const double scale = f.zeros == ExcellonZeros::LZ ? Pow10(f.integerDigits - len)
                                                          : 1 / Pow10(f.decimalDigits);
        lo = std::min(lo, mn * scale);
        hi = std::max(hi, a.max[static_cast<std::size_t>(len)] * scale);
    }
    lo = std::min(lo, a.pointMin);
    hi = std::max(hi, a.pointMax);
    if (lo > hi) {
        return false;
    }
    const double toInch = f.units == ExcellonUnits::Inch ? 1.0 : 1 / 25.4;
    lo *= toInch;
    hi *= toInch;
    return true;
}

// A board of a plausible size: within a metre of the origin, and between
// 0.2 and 40 inches across when it has holes apart.
bool Plausible(const Survey& s, const Format& f) {
    double x0, x1, y0, y1;
    const bool hx = AxisRange(s.x, f, x0, x1);
    const bool hy = AxisRange(s.y, f, y0, y1);
    if (!hx && !hy) {
        return true;
    }
    double far = 0, across = 0;
    if (hx) {
        far = std::max({far, std::fabs(x0), std::fabs(x1)});
        across = std::max(across, x1 - x0);
    }
    if (hy) {
        far = std::max({far, std::fabs(y0), std::fabs(y1)});
        across = std::max(across, y1 - y0);
    }
    return far <= 40 && across <= 40 && (across == 0 || across >= 0.2);
}

int DefaultIntegers(ExcellonUnits u) {
    return u == ExcellonUnits::Inch ? 2 : 3;
}
int DefaultDecimals(ExcellonUnits u) {
    return u == ExcellonUnits::Inch ? 4 : 3;
}

// "00.0000" and the like: the zeros before and after the point.
std::optional<std::pair<int, int>> DigitPattern(std::string_view t) {
    const std::size_t dot = t.find('.');
    if (dot == std::string_view::npos || t.empty()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (i != dot && t[i] != '0') {
            return std::nullopt;
        }
    }
    const int i = static_cast<int>(dot);
    const int d = static_cast<int>(t.size() - dot - 1);
    if (i + d == 0) {
        return std::nullopt;
    }
    return std::pair{i, d};
}

// "I:D" or "I.D" with I and D of one or two digits.
std::optional<std::pair<int, int>> DigitPair(std::string_view t, char sep) {
    t = Trim(t);
    const std::size_t at = t.find(sep);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view a = Trim(t.substr(0, at));
    const std::string_view b = Trim(t.substr(at + 1));
    auto small = [](std::string_view v) {
        if (v.empty() || v.size() > 2) {
            return -1;
        }
        int r = 0;
        for (char c : v) {
            if (!IsDigit(c)) {
                return -1;
            }
            r = r * 10 + (c - '0');
        }
        return r;
    };
    const int i = small(a), d = small(b);
    if (i < 0 || d < 0 || i + d == 0 || i + d > 12) {
        return std::nullopt;
    }
    return std::pair{i, d};
}

bool Contains(const std::string& haystack, const char* needle) {
    return haystack.find(needle) != std::string::npos;
}

class Reader {
  public:
    Reader(std::string_view text, const ExcellonOverrides& overrides, const ExcellonSideFile* side,
           CPcb& board, CDrillSet& drills, ExcellonReport& report)
        : m_text(text),
          m_over(overrides),
          m_side(side),
          m_board(board),
          m_drills(drills),
          m_report(report) {}

    ExcellonRefusal Run() {
        m_board.DeleteAll();
        m_drills.DeleteAll();
        m_report = ExcellonReport{};
        Pass(false);
        if (m_survey.gerberLines > 0 && !m_survey.sawHeader) {
            return ExcellonRefusal::Gerber;
        }
        if (!m_survey.sawHeader && ((m_survey.tools == 0 && m_survey.coordinates == 0) ||
                                    m_survey.unknown > m_survey.known)) {
            return ExcellonRefusal::NotExcellon;
        }
        Decide();
        Pass(true);
        Finish();
        return ExcellonRefusal::None;
    }

  private:
    // ------------------------------------------------------------ passes

    void Pass(bool build) {
        m_build = build;
        m_inHeader = false;
        m_ended = false;
        m_incremental = false;
        m_route = false;
        m_gMode = 0;
        m_x = m_y = 0;
        m_offsetX = m_offsetY = 0;
        m_tool = -1;
        m_units = m_format.units;
        m_pathOpen = false;
        m_pathSegments = 0;
        const char* p = m_text.data();
        const char* const end = p + m_text.size();
        int number = 0;
        while (p < end && !m_ended) {
            // A line ends at LF, CR LF or a CR alone.
            const char* lf = static_cast<const char*>(std::memchr(p, '\n', end - p));
            const char* stop = lf != nullptr ? lf : end;
            const char* next = lf != nullptr ? lf + 1 : end;
            if (const char* cr = static_cast<const char*>(std::memchr(p, '\r', stop - p))) {
                next = cr + 1 == stop ? next : cr + 1;
                stop = cr;
            }
            ++number;
            Line(Trim(std::string_view(p, static_cast<std::size_t>(stop - p))), number);
            p = next;
        }
        ClosePath();
    }

    void Line(std::string_view line, int number) {
        if (line.empty()) {
            return;
        }
        if ((line.front() == 'X' || line.front() == 'Y') && line.back() != '*') {
            std::array<Word, kMaxWords> words;
            std::size_t count;
            if (SplitWords(line, words, count)) {
                Known();
                Coordinates(words.data(), count, number, line);
                return;
            }
        }
        if (line.front() == ';' || line.front() == '(') {
            if (!m_build) {
                Comment(line);
            } else {
                HolesizeComment(line);
            }
            return;
        }
        if ((line.front() == '%' && line.size() > 2 && line.back() == '%') ||
            (line.back() == '*' && line.size() > 1)) {
            ++m_survey.gerberLines;
            Unknown(line, number);
            return;
        }
        if (line == "%" || line == "M95") {
            m_inHeader = false;
            Known();
            return;
        }
        if (line == "M48") {
            m_inHeader = true;
            m_survey.sawHeader = true;
            Known();
            return;
        }
        if (StartsWith(line, "M97") || StartsWith(line, "M98")) {
            if (m_build) {
                ++m_canned;
            }
            Known();
            return;
        }
        if (StartsWith(line, "M47") || StartsWith(line, "M45")) {  // operator messages
            Known();
            return;
        }
        const bool keyword = line.find(',') != std::string_view::npos ||
                             (line.size() > 1 && IsUpper(line[0]) && IsUpper(line[1]));
        if (keyword) {
            Keyword(line, number);
            return;
        }
        std::array<Word, kMaxWords> words;
        std::size_t count;
        if (!SplitWords(line, words, count) || count == 0) {
            Unknown(line, number);
            return;
        }
        Known();
        Command(words.data(), count, number, line);
    }

    void Known() { ++m_survey.known; }

    void Unknown(std::string_view line, int number) {
        ++m_survey.unknown;
        if (m_build) {
            if (m_unknown++ == 0) {
                m_firstUnknownLine = number;
                m_firstUnknown = std::string(line.substr(0, 60));
            }
        }
    }

    // INCH, METRIC, M71,TZ, FMAT,2, ICI,ON, VER,1 and the like.
    void Keyword(std::string_view line, int number) {
        std::vector<std::string_view> parts;
        std::size_t start = 0;
        while (true) {
            const std::size_t comma = line.find(',', start);
            parts.push_back(Trim(line.substr(start, comma - start)));
            if (comma == std::string_view::npos) {
                break;
            }
            start = comma + 1;
        }
        const std::string head = Upper(parts[0]);
        if (head == "INCH" || head == "METRIC" || head == "M71" || head == "M72" ||
            head == "ENGLISH") {
            Known();
            const ExcellonUnits u =
                (head == "METRIC" || head == "M71") ? ExcellonUnits::Metric : ExcellonUnits::Inch;
            std::optional<ExcellonZeros> zeros;
            std::optional<std::pair<int, int>> digits;
            for (std::size_t i = 1; i < parts.size(); ++i) {
                const std::string p = Upper(parts[i]);
                if (p == "LZ") {
                    zeros = ExcellonZeros::LZ;
                } else if (p == "TZ") {
                    zeros = ExcellonZeros::TZ;
                } else if (auto d = DigitPattern(p)) {
                    digits = d;
                }
            }
            UnitsStatement(u, zeros, digits);
            return;
        }
        if (head == "ICI") {
            Known();
            const bool on = parts.size() < 2 || Upper(parts[1]) != "OFF";
            m_incremental = on;
            m_sawIncremental = m_sawIncremental || on;
            return;
        }
        static const char* const kIgnored[] = {
            "FMAT", "VER",  "DETECT", "ATC", "BLKD", "SBK",  "SG",   "TCST", "OSTOP", "AFS",
            "CP",   "OM48", "PF",     "RSB", "NCSL", "AXIS", "TOOL", "R,",   "LZ",    "TZ"};
        for (const char* k : kIgnored) {
            if (head == k) {
                Known();
                return;
            }
        }
        if (m_inHeader) {  // headers hold many settings of the machine
            Known();
            return;
        }
        Unknown(line, number);
    }

    void UnitsStatement(ExcellonUnits u, std::optional<ExcellonZeros> zeros,
                        std::optional<std::pair<int, int>> digits) {
        if (!m_build) {
            if (m_inHeader) {
                if (m_survey.headerUnits && *m_survey.headerUnits != u) {
                    m_survey.headerUnitsConflict = true;
                }
                if (!m_survey.headerUnits) {
                    m_survey.headerUnits = u;
                }
            } else if (!m_survey.bodyUnits) {
                m_survey.bodyUnits = u;
            }
            // the first zeros and digits given anywhere count as the header's
            if (zeros && !m_survey.headerZeros) {
                m_survey.headerZeros = zeros;
            }
            if (digits && !m_survey.headerDigits) {
                m_survey.headerDigits = digits;
            }
            return;
        }
        // Outside the header a units statement switches the units from here on.
        if (!m_inHeader && !m_over.units) {
            m_units = u;
        }
    }

    // ------------------------------------------------------------ comments

    void Comment(std::string_view line) {
        const std::string u = Upper(line);
        if (const std::size_t at = u.find("FILE_FORMAT"); at != std::string::npos) {
            std::string_view rest = Trim(std::string_view(u).substr(at + 11));
            if (!rest.empty() && rest.front() == '=') {
                if (auto d = DigitPair(rest.substr(1), ':')) {
                    m_survey.commentDigits.push_back(*d);
                }
            }
            return;
        }
        if (const std::size_t at = u.find("FORMAT={"); at != std::string::npos) {
            const std::size_t close = u.find('}', at);
            FormatParts(
                std::string_view(u).substr(
                    at + 8, close == std::string::npos ? std::string::npos : close - at - 8),
                ':');
            return;
        }
        if (const std::size_t at = u.find("FORMAT"); at != std::string::npos) {
            std::string_view rest = Trim(std::string_view(u).substr(at + 6));
            if (!rest.empty() && rest.front() == ':') {
                FormatParts(rest.substr(1), '.');
            }
            return;
        }
        if (u.find("HOLESIZE") != std::string::npos) {
            if (Contains(u, " MM") && !m_survey.holesizeUnits) {
                m_survey.holesizeUnits = ExcellonUnits::Metric;
            } else if ((Contains(u, " MILS") || Contains(u, " INCH")) && !m_survey.holesizeUnits) {
                m_survey.holesizeUnits = ExcellonUnits::Inch;
            }
            ++m_survey.tools;
        }
    }

    // "3:3/ absolute / metric / suppress leading zeros" or
    // "2.4 / Absolute / Inch / Trailing".
    void FormatParts(std::string_view text, char sep) {
        std::size_t start = 0;
        bool first = true;
        while (start <= text.size()) {
            std::size_t slash = text.find('/', start);
            if (slash == std::string_view::npos) {
                slash = text.size();
            }
            const std::string_view part = Trim(text.substr(start, slash - start));
            if (first) {
                if (auto d = DigitPair(part, sep)) {
                    m_survey.commentDigits.push_back(*d);
                }
            } else if (part == "INCH" || part == "ENGLISH") {
                m_survey.commentUnits = ExcellonUnits::Inch;
            } else if (part == "METRIC" || part == "MM") {
                m_survey.commentUnits = ExcellonUnits::Metric;
            } else if (part == "DECIMAL") {
                m_survey.commentDecimal = true;
            } else if (part.find("LEADING") != std::string_view::npos &&
                       part.find("KEEP") == std::string_view::npos) {
                m_survey.commentZeros = ExcellonZeros::TZ;  // leading zeros suppressed
            } else if (part.find("TRAILING") != std::string_view::npos &&
                       part.find("KEEP") == std::string_view::npos) {
                m_survey.commentZeros = ExcellonZeros::LZ;  // trailing zeros suppressed
            } else if (part == "KEEP ZEROS" || part == "NONE") {
                m_survey.commentZeros = ExcellonZeros::LZ;  // full width
            }
            first = false;
            start = slash + 1;
        }
    }

    // ";T01 Holesize 1. = 8.000000 Tolerance = ... PLATED MILS Quantity = 3"
    // defines tool 1 of 8 mils in files that give their tools only so.
    void HolesizeComment(std::string_view line) {
        const std::string u = Upper(line);
        const std::size_t hs = u.find("HOLESIZE");
        if (hs == std::string::npos) {
            return;
        }
        std::string_view s = Trim(std::string_view(u).substr(1));
        if (s.empty() || s.front() != 'T') {
            return;
        }
        const char* p = s.data() + 1;
        const char* end = s.data() + s.size();
        Number t;
        if (!ParseNumber(p, end, t) || Code(t) < 0) {
            return;
        }
        const std::size_t eq = u.find('=', hs);
        if (eq == std::string::npos) {
            return;
        }
        std::string_view after = Trim(std::string_view(u).substr(eq + 1));
        p = after.data();
        Number size;
        if (!ParseNumber(p, after.data() + after.size(), size)) {
            return;
        }
        double value = ValueOf(size, m_format);
        int diameter;
        if (Contains(u, " MILS")) {
            diameter = Diameter(value / 1000, ExcellonUnits::Inch);
        } else if (Contains(u, " MM")) {
            diameter = Diameter(value, ExcellonUnits::Metric);
        } else if (Contains(u, " INCH")) {
            diameter = Diameter(value, ExcellonUnits::Inch);
        } else {
            diameter = Diameter(value, m_units);
        }
        const int tool = Code(t);
        if (m_toolByCode.count(tool) == 0) {
            DefineTool(tool, diameter, false);
        }
    }

    // ------------------------------------------------------------ commands

    void Command(const Word* w, std::size_t n, int number, std::string_view line) {
        const char first = w[0].letter;
        if (first == 'M') {
            MCode(Code(w[0].number));
            return;
        }
        if (first == 'G') {
            GCode(w, n, number, line);
            return;
        }
        if (first == 'T') {
            Tool(w, n, number, line);
            return;
        }
        if (first == 'X' || first == 'Y' || first == 'R') {
            Coordinates(w, n, number, line);
            return;
        }
        --m_survey.known;
        Unknown(line, number);
    }

    void MCode(int code) {
        switch (code) {
            case 0:
            case 30:
                m_ended = true;
                return;
            case 71:
            case 72:
                UnitsStatement(code == 71 ? ExcellonUnits::Metric : ExcellonUnits::Inch, {}, {});
                return;
            case 15:
                OpenPath();
                return;
            case 16:
            case 17:
                ClosePath();
                return;
            case 1:
            case 2:
            case 8:
            case 25:
                if (m_build) {
                    ++m_patterns;
                }
                return;
            default:
                return;
        }
    }

    void GCode(const Word* w, std::size_t n, int number, std::string_view line) {
        const int code = Code(w[0].number);
        switch (code) {
            case 5:
            case 81:
                ClosePath();
                m_route = false;
                break;
            case 90:
                m_incremental = false;
                break;
            case 91:
                m_incremental = true;
                m_sawIncremental = true;
                break;
            case 93:
                ZeroSet(w + 1, n - 1);
                return;
            case 0:
            case 1:
            case 2:
            case 3:
                m_route = true;
                m_gMode = code;
                if (code == 0) {
                    ClosePath();
                }
                break;
            default:  // G40..G42 (cutter compensation) and the like change nothing here
                break;
        }
        if (n > 1) {
            Coordinates(w + 1, n - 1, number, line);
        }
    }

    void ZeroSet(const Word* w, std::size_t n) {
        double x = 0, y = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (w[i].letter == 'X') {
                x = Mils(w[i].number);
            } else if (w[i].letter == 'Y') {
                y = Mils(w[i].number);
            }
        }
        m_offsetX = x;
        m_offsetY = y;
    }

    void Tool(const Word* w, std::size_t n, int number, std::string_view line) {
        const int tool = Code(w[0].number);
        if (tool < 0) {
            --m_survey.known;
            Unknown(line, number);
            return;
        }
        std::size_t i = 1;
        std::optional<double> size;
        for (; i < n; ++i) {
            const char l = w[i].letter;
            if (l == 'X' || l == 'Y') {
                break;
            }
            if (l == 'C') {
                size = ValueOfPlain(w[i].number);
                if (!m_build) {
                    m_survey.toolValues.push_back(*size);
                }
            }
        }
        ++m_survey.tools;
        if (size && m_build) {
            DefineTool(tool, Diameter(*size, m_units), true);
        }
        if (!m_inHeader || !size) {
            ClosePath();
            m_tool = tool == 0 ? -1 : tool;
            m_toolCache = nullptr;
        }
        if (i < n) {
            m_inHeader = false;
            Coordinates(w + i, n - i, number, line);
        }
    }

    // A tool size: with a point as written, without one in the file's format.
    double ValueOfPlain(const Number& n) {
        if (n.point) {
            return ValueOf(n, m_format);
        }
        Number copy = n;
        copy.point = true;  // diameters are written with their point; "C8" is 8 units
        copy.fraction = 0;
        return ValueOf(copy, m_format);
    }

    void DefineTool(int tool, int diameter, bool byCode) {
        if (byCode) {
            m_toolByCode[tool] = true;
        }
        if (CDrill* d = m_drills.FindDrill(tool)) {
            d->m_diameter = diameter;
        } else {
            m_drills.AddDrill(tool, diameter);
        }
    }

    double Mils(const Number& n) const {
        return ValueOf(n, Format{m_units, m_format.zeros, m_format.integerDigits,
                                 m_format.decimalDigits}) *
               MilsPerUnit(m_units);
    }

    void Coordinates(const Word* w, std::size_t n, int number, std::string_view line) {
        if (m_inHeader) {
            m_inHeader = false;  // a header without its end
        }
        const Number* x = nullptr;
        const Number* y = nullptr;
        const Number* x2 = nullptr;
        const Number* y2 = nullptr;
        const Number* i = nullptr;
        const Number* j = nullptr;
        const Number* a = nullptr;
        int repeat = -1;
        bool slot = false;
        for (std::size_t k = 0; k < n; ++k) {
            const Number& v = w[k].number;
            switch (w[k].letter) {
                case 'X':
                    (slot ? x2 : x) = &v;
                    break;
                case 'Y':
                    (slot ? y2 : y) = &v;
                    break;
                case 'R':
                    repeat = Code(v);
                    if (repeat < 0) {
                        repeat = 0;
                    }
                    break;
                case 'G':
                    if (Code(v) == 85) {
                        slot = true;
                    }
                    break;
                case 'I':
                    i = &v;
                    break;
                case 'J':
                    j = &v;
                    break;
                case 'A':
                    a = &v;
                    break;
                default:
                    --m_survey.known;
                    Unknown(line, number);
                    return;
            }
        }
        if (!m_build) {
            for (const Number* p : {x, x2}) {
                if (p != nullptr) {
                    Note(m_survey.x, *p, m_survey);
                }
            }
            for (const Number* p : {y, y2}) {
                if (p != nullptr) {
                    Note(m_survey.y, *p, m_survey);
                }
            }
            ++m_survey.coordinates;
            return;
        }
        double tx, ty;
        Target(x, y, m_x, m_y, tx, ty);
        if (repeat >= 0) {
            if (repeat > kMaxRepeat) {
                ++m_repeatCut;
                repeat = kMaxRepeat;
            }
            const double dx = x ? Mils(*x) : 0;
            const double dy = y ? Mils(*y) : 0;
            for (int r = 0; r < repeat; ++r) {
                m_x += dx;
                m_y += dy;
                AddHole(m_x, m_y);
            }
            return;
        }
        if (slot) {
            double ex, ey;
            Target(x2, y2, tx, ty, ex, ey);
            ++m_report.slotCount;
            if (m_over.slotsAsHoles) {
                AddHole(tx, ty);
                DrillSegment(tx, ty, ex, ey);
            }
            m_x = ex;
            m_y = ey;
            return;
        }
        if (!m_route) {
            m_x = tx;
            m_y = ty;
            AddHole(tx, ty);
            return;
        }
        if (m_gMode == 0) {
            ClosePath();
            m_x = tx;
            m_y = ty;
            return;
        }
        if (!m_pathOpen) {
            OpenPath();
        }
        ++m_pathSegments;
        if (m_gMode == 1) {
            if (m_over.slotsAsHoles) {
                DrillSegment(m_x, m_y, tx, ty);
            }
        } else {
            ++m_arcs;
            if (m_over.slotsAsHoles) {
                DrillArc(tx, ty, i, j, a, m_gMode == 2);
            }
        }
        m_x = tx;
        m_y = ty;
    }

    // Where a move goes: absolute words after the zero set, increments from
    // the last position, a missing word keeps the coordinate.
    void Target(const Number* x, const Number* y, double fromX, double fromY, double& tx,
                double& ty) const {
        if (m_incremental) {
            tx = fromX + (x ? Mils(*x) : 0);
            ty = fromY + (y ? Mils(*y) : 0);
        } else {
            tx = x ? Mils(*x) + m_offsetX : fromX;
            ty = y ? Mils(*y) + m_offsetY : fromY;
        }
    }

    void OpenPath() {
        if (!m_build || m_pathOpen) {
            return;
        }
        m_pathOpen = true;
        m_pathSegments = 0;
        m_pathStartDrilled = m_over.slotsAsHoles && AddHole(m_x, m_y);
    }

    void ClosePath() {
        if (!m_build || !m_pathOpen) {
            return;
        }
        m_pathOpen = false;
        if (m_pathSegments > 0) {
            ++m_report.slotCount;
        } else if (m_pathStartDrilled) {
            RemoveLastHole();  // a plunge without any cut drills nothing
        }
        m_pathSegments = 0;
    }

    // ------------------------------------------------------------ holes

    double Spacing() const {
        const int d = m_tool > 0 ? m_drills.GetDiameter(m_tool) : -1;
        return d > 0 ? d / 20.0 : 0;  // half the diameter, in mils
    }

    // Into how many steps of at most `step` a length is cut (at least 1, at
    // most kMaxSlotHoles).
    static int Parts(double len, double step) {
        if (!(step > 0) || !(len > 0) || !std::isfinite(len)) {
            return 1;
        }
        return static_cast<int>(std::clamp(std::ceil(len / step), 1.0, double(kMaxSlotHoles)));
    }

    // Holes from (x0, y0), which is drilled already, to (x1, y1), at most
    // half the tool's diameter apart.
    void DrillSegment(double x0, double y0, double x1, double y1) {
        const double len = std::hypot(x1 - x0, y1 - y0);
        const double step = Spacing();
        const int parts = Parts(len, step);
        for (int k = 1; k <= parts; ++k) {
            const double t = static_cast<double>(k) / parts;
            AddHole(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
        }
    }

    // An arc from the current position to (x1, y1), its centre given by I, J
    // (from the start) or its radius by A; clockwise for G02.
    void DrillArc(double x1, double y1, const Number* i, const Number* j, const Number* a,
                  bool clockwise) {
        const double x0 = m_x, y0 = m_y;
        double cx, cy;
        if (i != nullptr || j != nullptr) {
            cx = x0 + (i ? Mils(*i) : 0);
            cy = y0 + (j ? Mils(*j) : 0);
        } else if (a != nullptr) {
            const double r = std::fabs(Mils(*a));
            const double dx = x1 - x0, dy = y1 - y0;
            const double d = std::hypot(dx, dy);
            if (!(d > 0) || d > 2 * r) {
                DrillSegment(x0, y0, x1, y1);
                return;
            }
            const double h = std::sqrt(r * r - d * d / 4);
            const double side = clockwise ? -1 : 1;
            cx = (x0 + x1) / 2 - side * h * dy / d;
            cy = (y0 + y1) / 2 + side * h * dx / d;
        } else {
            DrillSegment(x0, y0, x1, y1);
            return;
        }
        const double r = std::hypot(x0 - cx, y0 - cy);
        const double a0 = std::atan2(y0 - cy, x0 - cx);
        double sweep = std::atan2(y1 - cy, x1 - cx) - a0;
        const double full = 2 * std::acos(-1.0);
        if (clockwise) {
            while (sweep >= 0) {
                sweep -= full;
            }
        } else {
            while (sweep <= 0) {
                sweep += full;
            }
        }
        const double step = Spacing();
        const double len = std::fabs(sweep) * r;
        const int parts = Parts(len, step);
        for (int k = 1; k < parts; ++k) {
            const double t = a0 + sweep * k / parts;
            AddHole(cx + r * std::cos(t), cy + r * std::sin(t));
        }
        AddHole(x1, y1);
    }

    CHoleSet* CurrentSet() {
        if (m_toolCache != nullptr) {
            return m_toolCache;
        }
        const int t = m_tool < 0 ? 0 : m_tool;
        auto it = m_sets.find(t);
        if (it == m_sets.end()) {
            it = m_sets.emplace(t, m_board.AddSet(t)).first;
        }
        m_toolCache = it->second;
        return m_toolCache;
    }

    bool AddHole(double x, double y) {
        const double rx = std::nearbyint(x);
        const double ry = std::nearbyint(y);
        constexpr double kLimit = 2147483647.0;
        if (!(rx >= -kLimit && rx <= kLimit && ry >= -kLimit && ry <= kLimit)) {
            ++m_outOfRange;
            return false;
        }
        CHoleSet* set = CurrentSet();
        const int ix = static_cast<int>(rx), iy = static_cast<int>(ry);
        if (m_over.slotsAsHoles && m_pathOpen) {
            // Rows of holes along a path do not drill one place twice in a row.
            if (const CHole* last = set->GetTail(); last && last->m_x == ix && last->m_y == iy) {
                return false;
            }
        }
        set->AddHole(ix, iy);
        m_lastHoleSet = set;
        if (m_tool < 0) {
            ++m_noTool;
        }
        return true;
    }

    void RemoveLastHole() {
        if (m_lastHoleSet != nullptr && !m_lastHoleSet->IsEmpty()) {
            (void)m_lastHoleSet->RemoveTail();
            if (m_tool < 0 && m_noTool > 0) {
                --m_noTool;
            }
            if (m_lastHoleSet->IsEmpty()) {  // the set was made for that hole
                m_sets.erase(m_lastHoleSet->m_tNumber);
                (void)m_board.Remove(m_lastHoleSet);
                m_toolCache = nullptr;
                m_lastHoleSet = nullptr;
            }
        }
    }

    // ------------------------------------------------------------ format

    bool DigitsFit(std::pair<int, int> d) const {
        return m_survey.plain == 0 || m_survey.maxLength <= d.first + d.second;
    }

    // Zeros that the numbers plainly contradict: numbers of different
    // lengths with only leading zeros kept cannot be TZ, and the reverse.
    bool ZerosFit(ExcellonZeros z) const {
        const bool varying = m_survey.plain > 0 && m_survey.minLength != m_survey.maxLength;
        if (!varying) {
            return true;
        }
        if (z == ExcellonZeros::TZ) {
            return !(m_survey.leadEvidence > 0 && m_survey.trailEvidence == 0);
        }
        return !(m_survey.trailEvidence > 0 && m_survey.leadEvidence == 0);
    }

    void Decide() {
        const Survey& s = m_survey;
        ExcellonReport& r = m_report;
        // Units: given, header (M71/M72 anywhere), comment, side file, inferred.
        std::optional<ExcellonUnits> units;
        FormatSource unitsSource = FormatSource::Inferred;
        if (m_over.units) {
            units = m_over.units;
            unitsSource = FormatSource::Given;
        } else if (s.headerUnits && !s.headerUnitsConflict) {
            units = s.headerUnits;
            unitsSource = FormatSource::Header;
        } else if (!s.headerUnits && s.bodyUnits) {
            units = s.bodyUnits;
            unitsSource = FormatSource::Header;
        } else if (s.commentUnits || s.holesizeUnits) {
            units = s.commentUnits ? s.commentUnits : s.holesizeUnits;
            unitsSource = FormatSource::Comment;
        } else if (m_side && m_side->units) {
            units = m_side->units;
            unitsSource = FormatSource::SideFile;
        }
        // Zeros.
        std::optional<ExcellonZeros> zeros;
        FormatSource zerosSource = FormatSource::Inferred;
        if (m_over.zeros) {
            zeros = m_over.zeros;
            zerosSource = FormatSource::Given;
        } else if (s.headerZeros && ZerosFit(*s.headerZeros)) {
            zeros = s.headerZeros;
            zerosSource = FormatSource::Header;
        } else if (s.commentZeros && ZerosFit(*s.commentZeros)) {
            zeros = s.commentZeros;
            zerosSource = FormatSource::Comment;
        } else if (m_side && m_side->zeros && ZerosFit(*m_side->zeros)) {
            zeros = m_side->zeros;
            zerosSource = FormatSource::SideFile;
        } else if (s.leadEvidence > 0 && (s.trailEvidence == 0 || s.minLength == s.maxLength)) {
            zeros = ExcellonZeros::LZ;
        } else if (s.trailEvidence > 0 && s.leadEvidence == 0) {
            zeros = ExcellonZeros::TZ;
        }
        // Digits.
        std::optional<std::pair<int, int>> digits;
        FormatSource digitsSource = FormatSource::Inferred;
        if (m_over.integerDigits && m_over.decimalDigits) {
            digits = std::pair{*m_over.integerDigits, *m_over.decimalDigits};
            digitsSource = FormatSource::Given;
        } else if (s.headerDigits && DigitsFit(*s.headerDigits)) {
            digits = s.headerDigits;
            digitsSource = FormatSource::Header;
        } else {
            for (auto it = s.commentDigits.rbegin(); it != s.commentDigits.rend(); ++it) {
                if (DigitsFit(*it)) {
                    digits = *it;
                    digitsSource = FormatSource::Comment;
                    break;
                }
            }
            if (!digits && m_side && m_side->integerDigits && m_side->decimalDigits) {
                const std::pair d{*m_side->integerDigits, *m_side->decimalDigits};
                if (DigitsFit(d)) {
                    digits = d;
                    digitsSource = FormatSource::SideFile;
                }
            }
        }

        // What is still open is tried in the order of preference, the first
        // plausible board wins (the first of all when none is plausible).
        std::vector<ExcellonUnits> unitChoices;
        if (units) {
            unitChoices = {*units};
        } else {
            bool big = false, tiny = false;
            for (double t : s.toolValues) {
                big = big || t > 0.3;
                tiny = tiny || (t > 0 && t < 0.08);
            }
            if (big && !tiny) {
                unitChoices = {ExcellonUnits::Metric};
            } else if (tiny && !big) {
                unitChoices = {ExcellonUnits::Inch};
            } else {
                unitChoices = {ExcellonUnits::Inch, ExcellonUnits::Metric};
            }
        }
        const std::vector<ExcellonZeros> zeroChoices =
            zeros && *zeros != ExcellonZeros::Decimal
                ? std::vector<ExcellonZeros>{*zeros}
                : std::vector<ExcellonZeros>{ExcellonZeros::TZ, ExcellonZeros::LZ};
        std::optional<Format> chosen, fallback;
        for (ExcellonUnits u : unitChoices) {
            for (ExcellonZeros z : zeroChoices) {
                for (const auto& d : DigitChoices(u, z, digits)) {
                    const Format f{u, z, d.first, d.second};
                    if (!fallback) {
                        fallback = f;
                    }
                    if (!chosen && Plausible(s, f)) {
                        chosen = f;
                    }
                }
            }
        }
        m_format = chosen ? *chosen : *fallback;

        r.units = m_format.units;
        r.unitsSource = unitsSource;
        r.integerDigits = m_format.integerDigits;
        r.decimalDigits = m_format.decimalDigits;
        r.digitsSource = digitsSource;
        r.zeros = m_format.zeros;
        r.zerosSource = zeros ? zerosSource : FormatSource::Inferred;
        if (!m_over.zeros && s.plain == 0 && s.points > 0) {
            r.zeros = ExcellonZeros::Decimal;
            r.zerosSource = s.commentDecimal ? FormatSource::Comment : FormatSource::Inferred;
        }
    }

    std::vector<std::pair<int, int>> DigitChoices(
        ExcellonUnits u, ExcellonZeros z, const std::optional<std::pair<int, int>>& given) const {
        if (given) {
            return {*given};
        }
        const int di = DefaultIntegers(u), dd = DefaultDecimals(u);
        const int longest = m_survey.maxLength;
        std::vector<std::pair<int, int>> out;
        if (z == ExcellonZeros::LZ) {
            const int order[2][4] = {{2, 3, 1, 4}, {3, 4, 2, 5}};
            for (int i : order[u == ExcellonUnits::Inch ? 0 : 1]) {
                out.emplace_back(i, std::max(dd, longest - i));
            }
        } else {
            const int order[2][5] = {{4, 3, 5, 2, 6}, {3, 2, 4, 5, 6}};
            for (int d : order[u == ExcellonUnits::Inch ? 0 : 1]) {
                out.emplace_back(std::max(di, longest - d), d);
            }
        }
        return out;
    }

    void Finish() {
        ExcellonReport& r = m_report;
        m_board.CalcBounds();
        r.holes = m_board.HoleCount();
        r.drills = m_drills.GetCount();
        auto warn = [&](ExcellonWarning::Kind kind, std::size_t count = 0) -> ExcellonWarning& {
            ExcellonWarning w;
            w.kind = kind;
            w.count = count;
            r.warnings.push_back(std::move(w));
            return r.warnings.back();
        };
        if (r.slotCount > 0) {
            if (m_over.slotsAsHoles) {
                warn(ExcellonWarning::SlotsDrilled, r.slotCount);
            } else {
                warn(ExcellonWarning::SlotsSkipped, r.slotCount);
            }
        }
        if (m_sawIncremental) {
            warn(ExcellonWarning::Incremental);
        }
        if (m_arcs > 0) {
            warn(ExcellonWarning::Arcs, m_arcs);
        }
        if (m_canned > 0) {
            warn(ExcellonWarning::CannedText, m_canned);
        }
        if (m_patterns > 0) {
            warn(ExcellonWarning::Patterns, m_patterns);
        }
        if (m_repeatCut > 0) {
            warn(ExcellonWarning::RepeatCut, m_repeatCut);
        }
        if (m_noTool > 0) {
            warn(ExcellonWarning::NoTool).holes = m_noTool;
        }
        std::size_t outside = 0;
        for (const CHoleSet& set : m_board) {
            if (set.m_tNumber != 0 && m_drills.FindDrill(set.m_tNumber) == nullptr) {
                ExcellonWarning& w = warn(ExcellonWarning::UndefinedTool);
                w.tool = set.m_tNumber;
                w.holes = set.GetCount();
            }
            for (const CHole& h : set) {
                outside += (h.m_x < 0 || h.m_x > 100000 || h.m_y < 0 || h.m_y > 100000) ? 1 : 0;
            }
        }
        for (const CDrill& d : m_drills) {
            if (d.m_diameter > 29921) {  // 76 mm, the most a drill table file holds
                ExcellonWarning& w = warn(ExcellonWarning::LargeTool);
                w.tool = d.m_tNumber;
                w.diameter = d.m_diameter;
            }
        }
        if (m_outOfRange > 0) {
            warn(ExcellonWarning::OutOfRange, m_outOfRange);
        }
        if (outside > 0) {
            warn(ExcellonWarning::OutsideDataFile, outside);
        }
        if (m_unknown > 0) {
            ExcellonWarning& w = warn(ExcellonWarning::Unknown, m_unknown);
            w.line = m_firstUnknownLine;
            w.text = m_firstUnknown;
        }
    }

    std::string_view m_text;
    const ExcellonOverrides& m_over;
    const ExcellonSideFile* m_side;
    CPcb& m_board;
    CDrillSet& m_drills;
    ExcellonReport& m_report;

    Survey m_survey;
    Format m_format{ExcellonUnits::Inch, ExcellonZeros::TZ, 2, 4};

    // state of a pass
    bool m_build = false;
    bool m_inHeader = false;
    bool m_ended = false;
    bool m_incremental = false;
    bool m_route = false;
    int m_gMode = 0;
    double m_x = 0, m_y = 0;  // mils
    double m_offsetX = 0, m_offsetY = 0;
    int m_tool = -1;
    ExcellonUnits m_units = ExcellonUnits::Inch;
    bool m_pathOpen = false;
    bool m_pathStartDrilled = false;
    std::size_t m_pathSegments = 0;
    std::unordered_map<int, CHoleSet*> m_sets;
    std::unordered_map<int, bool> m_toolByCode;
    CHoleSet* m_toolCache = nullptr;
    CHoleSet* m_lastHoleSet = nullptr;

    // what the build pass counts for the warnings
    bool m_sawIncremental = false;
    std::size_t m_arcs = 0;
    std::size_t m_canned = 0;
    std::size_t m_patterns = 0;
    std::size_t m_repeatCut = 0;
    std::size_t m_noTool = 0;
    std::size_t m_outOfRange = 0;
    std::size_t m_unknown = 0;
    int m_firstUnknownLine = 0;
    std::string m_firstUnknown;
};

}  // namespace

ExcellonRefusal ReadExcellon(std::string_view text, const ExcellonOverrides& overrides,
                             const ExcellonSideFile* sideFile, CPcb& board, CDrillSet& drills,
                             ExcellonReport& report) {
    Reader reader(text, overrides, sideFile, board, drills, report);
    const ExcellonRefusal refusal = reader.Run();
    if (refusal != ExcellonRefusal::None) {
        board.DeleteAll();
        drills.DeleteAll();
    }
    return refusal;
}
