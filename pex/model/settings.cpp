/*
 * Moves the editor's settings between a CSettings object and a key-value storage that knows only
 * strings and integers. Colours and decimal numbers therefore travel as text, written by
 * FormatColor and FormatNumber and read back by ParseColor and ReadNumber, which fall back to the
 * default when the text does not parse. LoadSettings and SaveSettings have to agree on the name
 * and the kind of each key, because the in-memory storage answers a read of the other kind with
 * the default.
 */
#include "settings.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>

#include "text_number.h"

std::string MemorySettingsStorage::ReadString(const std::string& key, const std::string& def) {
    auto it = m_values.find(key);
    if (it == m_values.end() || !std::holds_alternative<std::string>(it->second)) {
        return def;
    }
    return std::get<std::string>(it->second);
}

int MemorySettingsStorage::ReadInt(const std::string& key, int def) {
    auto it = m_values.find(key);
    if (it == m_values.end() || !std::holds_alternative<int>(it->second)) {
        return def;
    }
    return std::get<int>(it->second);
}

void MemorySettingsStorage::WriteString(const std::string& key, const std::string& value) {
    // Assigning replaces the kind as well as the value: a key that held an integer becomes a
    // string key.
    m_values[key] = value;
}

void MemorySettingsStorage::WriteInt(const std::string& key, int value) {
    m_values[key] = value;
}

namespace {

bool IsBlank(char c) {
    // The range covers tab, line feed, vertical tab, form feed and carriage return. NUL is not in
    // it, so skipping blanks stops at the end of the text.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// One "%d" conversion: blanks, an optional sign, at least one digit. Values
// beyond the int range saturate (they are clamped to 0..255 anyway).
bool ScanInt(const char*& p, long long& value) {
    while (IsBlank(*p)) {
        ++p;
    }
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    if (*p < '0' || *p > '9') {
        return false;
    }
    long long v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        // Growth stops once v reaches INT_MAX, so v stays below about 2.2e10 and cannot overflow.
        // The loop still consumes the remaining digits, which leaves p at the separator:
        // "99999999999,0,0" stops growing at 9999999999 and ends up as 255.
        if (v < INT_MAX) {
            v = v * 10 + (*p - '0');
        }
    }
    value = negative ? -v : v;
    return true;
}

int ClampByte(long long v) {
    return v < 0 ? 0 : (v > 255 ? 255 : static_cast<int>(v));
}

int Switch(ISettingsStorage& s, const char* key) {
    // The default is a fixed 0, not the initialiser in CSettings, so a switch meant to start as on
    // needs a change here too.
    return s.ReadInt(key, 0) != 0 ? 1 : 0;
}

// Decimal numbers are kept as text, the shortest that reads back exactly,
// with a '.' whatever the locale.
std::string FormatNumber(double value) {
    char buf[64];
    // to_chars writes no terminating NUL, hence the string is built from the pointer range. The
    // shortest form of a double needs at most 24 characters, so the buffer always suffices.
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

double ReadNumber(ISettingsStorage& s, const char* key, double def) {
    // A missing key returns the default as text, which then takes the same path as a stored value.
    const std::string text = s.ReadString(key, FormatNumber(def));
    double value = 0;
    const char* end = ScanDouble(text.c_str(), value);
    // The number must fill the whole text: "1.8mm" stops at the m and gives the default, as do
    // infinities and NaN.
    if (end == nullptr || *end != '\0' || !std::isfinite(value)) {
        return def;
    }
    return value;
}

}  // namespace

COLORREF ParseColor(const std::string& text, COLORREF fallback) {
    const char* p = text.c_str();
    long long rgb[3];
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            // The comma must follow the digits directly, while ScanInt skips blanks before a
            // number: "1, 2,3" is read, "1 ,2,3" gives the fallback.
            if (*p != ',') {
                return fallback;
            }
            ++p;
        }
        if (!ScanInt(p, rgb[i])) {
            return fallback;
        }
    }
    // "300,-5,128" becomes 255, 0, 128. Text after the third number is ignored.
    return MakeColor(ClampByte(rgb[0]), ClampByte(rgb[1]), ClampByte(rgb[2]));
}

std::string FormatColor(COLORREF color) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d,%d,%d", RedOf(color), GreenOf(color), BlueOf(color));
    return buf;
}

void CSettings::LoadSettings(ISettingsStorage& s) {
    // A fresh object supplies the defaults, so a key missing from the storage resets its setting
    // instead of keeping the value this object held before.
    const CSettings defaults;
    backColor =
        ParseColor(s.ReadString("backColor", FormatColor(defaults.backColor)), defaults.backColor);
    holeColor =
        ParseColor(s.ReadString("holeColor", FormatColor(defaults.holeColor)), defaults.holeColor);
    selColor =
        ParseColor(s.ReadString("selColor", FormatColor(defaults.selColor)), defaults.selColor);
    autoDriLoad = Switch(s, "autoDriLoad");
    autoDriSave = Switch(s, "autoDriSave");
    autoBackup = Switch(s, "autoBackup");
    multiColor = Switch(s, "multiColor");
    cUnits = Switch(s, "cUnits");
    excellonInch = Switch(s, "excellonInch");
    undefSize = s.ReadInt("undefSize", defaults.undefSize);
    runCount = s.ReadInt("runCount", defaults.runCount);
    vicinity = s.ReadInt("vicinity", defaults.vicinity);
    unifround = s.ReadInt("unifround", defaults.unifround);
    gcodeProfile = s.ReadInt("gcodeProfile", defaults.gcodeProfile);
    // ReadInt passes on any stored integer, so a profile outside the three known ones, such as 3,
    // is replaced here.
    if (gcodeProfile < 0 || gcodeProfile > 2) {
        gcodeProfile = defaults.gcodeProfile;
    }
    gcodeInch = Switch(s, "gcodeInch");
    gcodeMirror = Switch(s, "gcodeMirror");
    gcodeDepth = ReadNumber(s, "gcodeDepth", defaults.gcodeDepth);
    gcodeSafe = ReadNumber(s, "gcodeSafe", defaults.gcodeSafe);
    gcodeChange = ReadNumber(s, "gcodeChange", defaults.gcodeChange);
    gcodePlunge = ReadNumber(s, "gcodePlunge", defaults.gcodePlunge);
    gcodeSpindle = s.ReadInt("gcodeSpindle", defaults.gcodeSpindle);
    gcodePeck = ReadNumber(s, "gcodePeck", defaults.gcodePeck);
    gcodeDwell = ReadNumber(s, "gcodeDwell", defaults.gcodeDwell);
    drillBits = s.ReadString("drillBits", defaults.drillBits);
    bitTolerance = ReadNumber(s, "bitTolerance", defaults.bitTolerance);
}

// The object itself is not changed, so saving twice in one run stores the same run counter both
// times.
void CSettings::SaveSettings(ISettingsStorage& s) const {
    s.WriteString("backColor", FormatColor(backColor));
    s.WriteString("holeColor", FormatColor(holeColor));
    s.WriteString("selColor", FormatColor(selColor));
    s.WriteInt("autoDriLoad", autoDriLoad);
    s.WriteInt("autoDriSave", autoDriSave);
    s.WriteInt("autoBackup", autoBackup);
    s.WriteInt("multiColor", multiColor);
    s.WriteInt("undefSize", undefSize);
    s.WriteInt("cUnits", cUnits);
    // A counter already at the top of the range stays there.
    s.WriteInt("runCount", runCount < INT_MAX ? runCount + 1 : INT_MAX);
    s.WriteInt("vicinity", vicinity);
    s.WriteInt("unifround", unifround);
    s.WriteInt("gcodeProfile", gcodeProfile);
    s.WriteInt("gcodeInch", gcodeInch);
    s.WriteInt("gcodeMirror", gcodeMirror);
    // The text reads back to exactly the same double, so repeated loading and saving does not make
    // the value drift.
    s.WriteString("gcodeDepth", FormatNumber(gcodeDepth));
    s.WriteString("gcodeSafe", FormatNumber(gcodeSafe));
    s.WriteString("gcodeChange", FormatNumber(gcodeChange));
    s.WriteString("gcodePlunge", FormatNumber(gcodePlunge));
    s.WriteInt("gcodeSpindle", gcodeSpindle);
    s.WriteString("gcodePeck", FormatNumber(gcodePeck));
    s.WriteString("gcodeDwell", FormatNumber(gcodeDwell));
    s.WriteString("drillBits", drillBits);
    s.WriteString("bitTolerance", FormatNumber(bitTolerance));
    s.WriteInt("excellonInch", excellonInch);
}
