#pragma once
// The editor's settings with their defaults, loaded once at start-up and
// saved once at exit through a small key-value storage: the twelve of the
// editor itself, those of the G-code export and the unit of the Excellon
// export.

#include <map>
#include <string>
#include <variant>

#include "color.h"

/// Where the settings live (the per-user profile section "Params" in the
/// editor, a map in tests). Missing keys give the default passed in.
class ISettingsStorage {
  public:
    virtual ~ISettingsStorage() = default;
    virtual std::string ReadString(const std::string& key, const std::string& def) = 0;
    virtual int ReadInt(const std::string& key, int def) = 0;
    virtual void WriteString(const std::string& key, const std::string& value) = 0;
    virtual void WriteInt(const std::string& key, int value) = 0;
};

/// Storage in memory: a key holds either a string or an integer; reading it
/// as the other kind gives the default.
class MemorySettingsStorage : public ISettingsStorage {
  public:
    std::string ReadString(const std::string& key, const std::string& def) override;
    int ReadInt(const std::string& key, int def) override;
    void WriteString(const std::string& key, const std::string& value) override;
    void WriteInt(const std::string& key, int value) override;

    std::map<std::string, std::variant<std::string, int>> m_values;
};

/// "%d,%d,%d" red, green, blue, each clamped to 0..255. A text that does not
/// hold three integers gives `fallback`.
COLORREF ParseColor(const std::string& text, COLORREF fallback = 0);
/// The three bytes of the colour, red first, as "%d,%d,%d".
std::string FormatColor(COLORREF color);

class CSettings {
  public:
    COLORREF backColor = MakeColor(192, 192, 192);
    COLORREF holeColor = MakeColor(0, 0, 255);
    COLORREF selColor = MakeColor(255, 255, 0);
    int autoDriLoad = 0;
    int autoDriSave = 0;
    int autoBackup = 0;
    int multiColor = 0;
    int undefSize = 50;    ///< display diameter in mils of sets whose drill is unknown
    int cUnits = 0;        ///< 1: cursor readout in millimetres
    int runCount = 0;      ///< number of previous runs, as read at start-up
    int vicinity = 3;      ///< pick tolerance in screen pixels
    int unifround = 0;     ///< drill unification step: 0 = 0.05 mm, other = 0.10 mm
    int excellonInch = 0;  ///< 1: Excellon export in inches (4 decimals), else mm (3)

    // G-code export, lengths in millimetres whatever unit the file is in;
    // the defaults suit 1.6 mm FR-4.
    int gcodeProfile = 0;        ///< 0 linuxcnc, 1 grbl, 2 marlin
    int gcodeInch = 0;           ///< 1: the file in inches
    int gcodeMirror = 0;         ///< 1: X mirrored for drilling from the bottom
    double gcodeDepth = -1.8;    ///< Z of the bottom of a hole
    double gcodeSafe = 2;        ///< Z of the moves between holes
    double gcodeChange = 20;     ///< Z of the tool change
    double gcodePlunge = 60;     ///< feed into the board, mm/min
    int gcodeSpindle = 10000;    ///< rpm
    double gcodePeck = 0;        ///< depth of one peck; 0 for none
    double gcodeDwell = 2;       ///< seconds for the spindle to come up to speed
    std::string drillBits;       ///< diameters in stock, "0.6 0.8 1.0"; empty for none
    double bitTolerance = 0.05;  ///< how far a bit may be from the drill it stands for

    /// Fills every value from the storage; missing keys get the defaults,
    /// the switches become 1 for any non-zero value, and a number or profile
    /// that does not read gets its default.
    void LoadSettings(ISettingsStorage& storage);
    /// Writes every value, the run counter as read plus one.
    void SaveSettings(ISettingsStorage& storage) const;
};
