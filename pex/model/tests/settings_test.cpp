// The settings store and the small shared helpers of the model.

#include <gtest/gtest.h>

#include "pex/model/messages.h"
#include "pex/model/settings.h"

namespace {

// Checks how settings travel between CSettings and a storage held in memory: defaults from an
// empty store, the exact keys and value types written, repair of unusable values and exact round
// trips of decimals. Each settings test has its own MemorySettingsStorage, loads from it, and
// looks at the fields or, after a save, at m_values. The other two tests cover ParseColor,
// MakeColor and PrintableText, which need no storage.
TEST(Settings, FirstStartGivesDefaultsAndSavesEveryKey) {
    MemorySettingsStorage storage;
    CSettings s;
    s.LoadSettings(storage);
    EXPECT_EQ(FormatColor(s.backColor), "192,192,192");
    EXPECT_EQ(FormatColor(s.holeColor), "0,0,255");
    EXPECT_EQ(FormatColor(s.selColor), "255,255,0");
    EXPECT_EQ(s.undefSize, 50);
    EXPECT_EQ(s.vicinity, 3);
    // runCount is still 0 after loading; it is the save that counts the run, hence the 1 in the
    // map below.
    EXPECT_EQ(s.autoDriLoad + s.autoDriSave + s.autoBackup + s.multiColor + s.cUnits + s.runCount +
                  s.unifround,
              0);

    s.SaveSettings(storage);
    using V = std::variant<std::string, int>;
    // The whole map is compared, so a missing key, an extra key or a changed type fails. The
    // variant keeps 0 and "0" apart: flags are integers, while decimals such as gcodeDepth are
    // text.
    EXPECT_EQ(storage.m_values, (std::map<std::string, V>{
                                    {"backColor", "192,192,192"},
                                    {"holeColor", "0,0,255"},
                                    {"selColor", "255,255,0"},
                                    {"autoDriLoad", 0},
                                    {"autoDriSave", 0},
                                    {"autoBackup", 0},
                                    {"multiColor", 0},
                                    {"undefSize", 50},
                                    {"cUnits", 0},
                                    {"runCount", 1},
                                    {"vicinity", 3},
                                    {"unifround", 0},
                                    {"gcodeProfile", 0},
                                    {"gcodeInch", 0},
                                    {"gcodeMirror", 0},
                                    {"gcodeDepth", "-1.8"},
                                    {"gcodeSafe", "2"},
                                    {"gcodeChange", "20"},
                                    {"gcodePlunge", "60"},
                                    {"gcodeSpindle", 10000},
                                    {"gcodePeck", "0"},
                                    {"gcodeDwell", "2"},
                                    {"drillBits", ""},
                                    {"bitTolerance", "0.05"},
                                    {"excellonInch", 0},
                                }));
    // The next run counts once more.
    CSettings again;
    // Loading reads the stored 1 and saving writes 2.
    again.LoadSettings(storage);
    again.SaveSettings(storage);
    EXPECT_EQ(std::get<int>(storage.m_values["runCount"]), 2);
}

TEST(Settings, StoredValuesAreNormalised) {
    MemorySettingsStorage storage;
    // Each colour part is clamped on its own: 300 becomes 255, -5 becomes 0 and 128 stays.
    storage.WriteString("holeColor", "300,-5,128");
    // Flags are folded to 0 or 1, so both 7 and the -1 below read as 1.
    storage.WriteInt("autoDriLoad", 7);
    storage.WriteInt("cUnits", -1);
    // undefSize is not a flag and is not clamped at zero; the negative value must survive.
    storage.WriteInt("undefSize", -20);
    storage.WriteString("backColor", "12,34");  // not three numbers: the default
    CSettings s;
    s.LoadSettings(storage);
    EXPECT_EQ(s.holeColor, MakeColor(255, 0, 128));
    EXPECT_EQ(s.autoDriLoad, 1);
    EXPECT_EQ(s.cUnits, 1);
    EXPECT_EQ(s.undefSize, -20);
    EXPECT_EQ(s.backColor, MakeColor(192, 192, 192));
    // Saving writes the repaired values, so the 300 and the 7 disappear from the store too.
    s.SaveSettings(storage);
    EXPECT_EQ(std::get<std::string>(storage.m_values["holeColor"]), "255,0,128");
    EXPECT_EQ(std::get<int>(storage.m_values["autoDriLoad"]), 1);
}

TEST(Settings, GcodeNumbersReadBackExactlyAndBadOnesGetTheirDefaults) {
    MemorySettingsStorage storage;
    storage.WriteString("gcodeDepth", "-2.35");
    storage.WriteString("gcodeSafe", "1,5");    // not a number of the store
    storage.WriteString("gcodePlunge", "nan");  // not a usable one
    // The type has to match as well: the integer 30 is ignored and gcodeChange keeps its default
    // of 20.
    storage.WriteInt("gcodeChange", 30);        // an integer where text belongs
    // gcodeProfile is not folded like a flag: 3 gives the default 0, whereas 5 for gcodeMirror
    // gives 1.
    storage.WriteInt("gcodeProfile", 3);
    storage.WriteInt("gcodeMirror", 5);
    storage.WriteString("drillBits", "0.6 0.8");
    CSettings s;
    s.LoadSettings(storage);
    EXPECT_EQ(s.gcodeDepth, -2.35);
    EXPECT_EQ(s.gcodeSafe, 2);
    EXPECT_EQ(s.gcodePlunge, 60);
    EXPECT_EQ(s.gcodeChange, 20);
    EXPECT_EQ(s.gcodeProfile, 0);
    EXPECT_EQ(s.gcodeMirror, 1);
    EXPECT_EQ(s.drillBits, "0.6 0.8");
    // The sum is 0.30000000000000004 as a double. Text cut to six decimals would read back as 0.3
    // and fail the exact comparison below.
    s.gcodePeck = 0.1 + 0.2;  // not short in binary
    s.SaveSettings(storage);
    CSettings again;
    again.LoadSettings(storage);
    EXPECT_EQ(again.gcodePeck, s.gcodePeck);
    // Exactness must not cost readability: -2.35 is written back in its short form.
    EXPECT_EQ(std::get<std::string>(storage.m_values["gcodeDepth"]), "-2.35");
}

TEST(Settings, ParseColorFollowsScanfRules) {
    // Blanks before a number, a plus sign and text after the third number are accepted. A number
    // too large for any integer type saturates and is clamped to 255 instead of wrapping.
    struct Case {
        const char* text;
        COLORREF expected;
    } cases[] = {
        {"1,2,3", MakeColor(1, 2, 3)},
        {" 1, 2,+3trailing", MakeColor(1, 2, 3)},
        {"1 ,2,3", 7},  // a blank before the comma stops the scan
        {"", 7},
        {"99999999999999999999,0,0", MakeColor(255, 0, 0)},
    };
    // The 7 is the fallback; it differs from every colour that the readable texts give, so a
    // failed scan cannot pass for a good one.
    for (const Case& c : cases) {
        EXPECT_EQ(ParseColor(c.text, 7), c.expected) << c.text;
    }
    // Red sits in the lowest byte: 1 + 2 * 256 + 3 * 65536.
    EXPECT_EQ(MakeColor(1, 2, 3), 0x030201u);
}

TEST(PrintableText, KeepsUtf8AndShowsOtherBytes) {
    EXPECT_EQ(PrintableText("X100Y200"), "X100Y200");
    EXPECT_EQ(PrintableText("vrták č.1"), "vrták č.1");
    // Code page 1250: 0xE8 is c with caron, 0x9A s with caron.
    EXPECT_EQ(PrintableText("\xE8\x9A"), "čš");
    // The length is given because the NUL inside would otherwise end the string after "a". NUL and
    // DEL turn into their visible symbols, while the tab is kept.
    EXPECT_EQ(PrintableText(std::string("a\0b\tc\x7f", 6)), "a\u2400b\tc\u2421");
    // 0x81 is neither valid UTF-8 on its own nor assigned in code page 1250, so the replacement
    // character stands in.
    EXPECT_EQ(PrintableText("\x81"), "\uFFFD");
}

}  // namespace
