// A user's road through the menus: check the sample board, sort it by X,
// shift the sorted file to the origin; each command proposes the file the
// one before it worked on. The same road with `lomaxa run` gives the same
// bytes.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "file_ops_fixture.h"

namespace lomaxa::test {
namespace {

std::string sample(std::string_view name) {
    std::ifstream f(sourcePath("samples/" + std::string(name)), std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

struct SampleBoard {
    TempDir dir;
    SampleBoard() {
        dir.write("DESKA.DRL", sample("DESKA.DRL"));
        dir.write("DESKA.dri", sample("DESKA.dri"));
    }
};

TEST(Chain, CheckSortAndShiftThroughTheMenus) {
    SampleBoard b;
    WorkingDir wd(b.dir.path());
    Session s;
    auto& d = s.driver;
    // Kontrola syntaxe: the statistics dialog.
    d.key(tv::altKey('v')).type("k").type("DESKA.DRL\n").then([](tv::ScriptedDriver& d) {
        EXPECT_TRUE(d.screenContains(" Kontrola syntaxe O.K. ")) << d.screenText();
        EXPECT_TRUE(d.screenContains("Pocet vrtaku : 6"));
        EXPECT_TRUE(d.screenContains("T1       0.40 :   100"));
    });
    // Serazeni podle X: DESKA.DRL is proposed, then DESKA.001.
    d.key(tv::kbEnter).key(tv::altKey('v')).type("s").then([&](tv::ScriptedDriver& d) {
        EXPECT_TRUE(d.screenContains("Otevreni souboru"));
        EXPECT_TRUE(d.screenContains("DESKA.DRL"));
    });
    d.key(tv::kbEnter).then([](tv::ScriptedDriver& d) {
        EXPECT_TRUE(d.screenContains("Ulozeni souboru"));
        EXPECT_TRUE(d.screenContains("DESKA.001"));
    });
    d.key(tv::kbEnter).then([](tv::ScriptedDriver& d) {
        EXPECT_TRUE(d.screenContains(" Trideni souboru "));
        EXPECT_TRUE(d.screenContains("Zpracovano souradnic : 347   100 %")) << d.screenText();
    });
    // Posuv: DESKA.001 is proposed, then DESKA.002; the shift proposal
    // moves the board to the origin.
    d.key(tv::kbEnter).key(tv::altKey('v')).type("d").then([](tv::ScriptedDriver& d) {
        EXPECT_TRUE(d.screenContains("DESKA.001"));
    });
    d.key(tv::kbEnter).then([](tv::ScriptedDriver& d) {
        EXPECT_TRUE(d.screenContains("DESKA.002"));
    });
    d.key(tv::kbEnter).then([](tv::ScriptedDriver& d) {
        EXPECT_TRUE(d.screenContains("Posuv souradnic"));
        EXPECT_TRUE(d.screenContains("Posuv ve smeru osy X"));
        EXPECT_TRUE(d.screenContains("-200"));
    });
    d.key(tv::kbEnter).then([](tv::ScriptedDriver& d) {
        EXPECT_TRUE(d.screenContains("Zpracovano 347 souradnic."));
    });
    d.key(tv::kbEnter).key(tv::kbAltX);
    EXPECT_TRUE(s.run());
    EXPECT_TRUE(d.scriptDone());
    expectGolden(b.dir.read("DESKA.001"), "chain/expected/DESKA.001");
    expectGolden(b.dir.read("DESKA.002"), "chain/expected/DESKA.002");
    EXPECT_EQ(s.app->inname, b.dir.path("DESKA.002"));
}

// Every menu item of these commands reaches its command: after the file
// dialogs its dialog, its window or its closing message is on the screen.
TEST(Chain, EveryMenuItemRunsItsCommand) {
    struct Case {
        const char* key;
        const char* shows;
    };
    const Case cases[] = {
        {"e", " Konverze souboru "},        {"z", "Prevod jednotek"},
        {"s", " Trideni souboru "},         {"r", " Trideni souboru "},
        {"d", "Posuv souradnic"},           {"x", "Zpracovano 347 souradnic."},
        {"y", "Zpracovano 347 souradnic."}, {"a", "Korekce rozmeru"},
        {"n", " Nasobna kopie "},           {"l", " Kontrolni diry "},
    };
    for (const Case& c : cases) {
        SampleBoard b;
        WorkingDir wd(b.dir.path());
        Session s;
        std::string shows = c.shows;
        s.driver.key(tv::altKey('v')).type(c.key).type("DESKA.DRL\n").key(tv::kbEnter);
        s.driver.then([shows, &c](tv::ScriptedDriver& d) {
            EXPECT_TRUE(d.screenContains(shows)) << c.key << "\n" << d.screenText();
        });
        s.driver.key(tv::kbEsc).key(tv::kbAltX);
        EXPECT_TRUE(s.run()) << c.key;
        EXPECT_TRUE(b.dir.exists("DESKA.001")) << c.key;
    }
}

TEST(Chain, SameRoadWithLomaxaRun) {
    SampleBoard b;
    BatchResult r = batch({"konsyn", b.dir.path("DESKA.DRL")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Pocet der    : 347\n"), std::string::npos) << r.out;

    r = batch({"sortx", b.dir.path("DESKA.DRL")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Zpracovano souradnic : 347   100 %\n");

    r = batch({"posuv", b.dir.path("DESKA.001")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Zpracovano 347 souradnic.\n");

    expectGolden(b.dir.read("DESKA.001"), "chain/expected/DESKA.001");
    expectGolden(b.dir.read("DESKA.002"), "chain/expected/DESKA.002");

    // The shifted file starts at the origin and passes the check again.
    r = batch({"konsyn", b.dir.path("DESKA.002")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 23), "Xmin = 0     = 0 mm\nXma");
}

}  // namespace
}  // namespace lomaxa::test
