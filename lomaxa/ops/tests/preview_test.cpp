// The preview and the ORBA board file: what the preview reads of a file and
// how it draws it (checked on the pixels of the picture), its refusals, its
// PNG through `lomaxa run`, and the pad records of the board file.
#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "lomaxa/gfx/drawit_picture.h"
#include "lomaxa/gfx/palette.h"
#include "ops_fixtures.h"

namespace lomaxa::test {
namespace {

// The preview of the board's file as the menu program would show it.
struct Preview {
    CommandBench t;
    explicit Preview(const Board& b) {
        t.ui.openAnswers.push_back(b.in());
        t.app.drawit();
    }
    bool shown() const { return t.ui.pictures.size() == 1; }
    const gfx::GraphicsScreen& picture() const { return t.ui.pictures.at(0); }
    std::uint8_t at(int x, int y) const { return picture().getPixel(x, y); }
};

// 5400 x 4000 mils fills the drawing area at 10 mils per pixel: X 0 is pixel
// 70, Y 0 is pixel 470 (Y grows upwards).
const char* const kCorners = "T1\r\nX00000Y00000\r\nT2\r\nX05400Y04000";

TEST(Preview, HolesAtTheirPixelsInTheColourOfTheirDrill) {
    Board b(kCorners);
    Preview p(b);
    ASSERT_TRUE(p.shown());
    EXPECT_EQ(p.at(70, 470), gfx::kLightGreen);  // first drill: 10
    EXPECT_EQ(p.at(610, 70), gfx::kLightCyan);   // second drill: 11
    EXPECT_EQ(p.at(72, 470), gfx::kLightGreen) << "radius 2 below 2000 lines";
    EXPECT_EQ(p.at(73, 470), gfx::kBlack);
    EXPECT_EQ(p.t.app.inname, b.in()) << "the previewed file stays proposed";
    EXPECT_EQ(p.t.ui.boxes.size(), 0u);
    EXPECT_FALSE(p.t.app.infile.isOpen());
    // The mark of Xmax on the top axis (the one of Xmin lies under the
    // scale's first mark) and the text line of extents.
    EXPECT_EQ(p.at(610, 39), gfx::kYellow);
    // Scale marks every 20 mm (78.74 pixels, positions truncated): white
    // dots on the dotted light grey axes.
    EXPECT_EQ(p.at(148, 39), gfx::kWhite);
    EXPECT_EQ(p.at(226, 39), gfx::kWhite);
    EXPECT_EQ(p.at(47, 392), gfx::kWhite);
    EXPECT_EQ(p.at(43, 39), gfx::kLightGrey);
    EXPECT_EQ(p.at(47, 36), gfx::kLightGrey);
    EXPECT_EQ(p.at(47, 37), gfx::kBlack) << "dotted: two on, two off";
    ASSERT_FALSE(p.picture().textRuns().empty());
    EXPECT_EQ(p.picture().textRuns().front().text,
              "Xmin:0=0.0    Xmax:5400=137.2  Ymin:0=0.0    Ymax:4000=101.6  Poc.:2");
}

TEST(Preview, DrillsTakeTheColoursInTurn) {
    // Holes before the first drill line are white; a T line that heads no
    // coordinates changes nothing; the eighth drill is cyan.
    std::string drl = "X00000Y00000\r\n";
    for (int d = 1; d <= 9; ++d) {
        char lines[40];
        std::snprintf(lines, sizeof lines, "%sT%d\r\nX%05dY00000\r\n", d == 3 ? "T99\r\n" : "", d,
                      d * 600);
        drl += lines;
    }
    drl += "X05400Y04000";
    Board b(drl);
    Preview p(b);
    ASSERT_TRUE(p.shown());
    const std::uint8_t expected[] = {
        gfx::kWhite,  gfx::kLightGreen, gfx::kLightCyan, gfx::kLightRed, gfx::kLightMagenta,
        gfx::kYellow, gfx::kWhite,      gfx::kGreen,     gfx::kCyan,     gfx::kRed};
    for (int d = 0; d <= 9; ++d) {
        EXPECT_EQ(p.at(70 + d * 60, 470), expected[d]) << "drill " << d;
    }
}

TEST(Preview, MatchesThePictureDrawnFromTheSameHoles) {
    // The picture of the command equals the picture function given the
    // extents, the line count and the holes per drill section.
    Board b("M48\r\nT1\r\nX00100Y00200\r\nX00300\r\nY00900\r\nT2\r\nT3\r\nX02500Y00050\r\nM30");
    Preview p(b);
    ASSERT_TRUE(p.shown());
    gfx::PreviewData data;
    data.extents = {100, 50, 2500, 900, 4};  // a line without Y has no Y extent
    data.sections = {{}, {{100, 200}, {300, 0}}, {{2500, 50}}};
    gfx::GraphicsScreen expected;
    gfx::drawPreview(expected, data);
    EXPECT_TRUE(p.picture().pixels() == expected.pixels());
    EXPECT_EQ(p.picture().textRuns(), expected.textRuns());
}

TEST(Preview, ManyHolesAreDrawnSmaller) {
    // 2000 coordinate lines: every hole is a disc of radius 1.
    Board b("T1\r\nX00000Y00000\r\n" +
            boards::drillFile(std::vector<boards::Point>(1999, {5400, 4000}), 1).substr(4));
    Preview p(b);
    ASSERT_TRUE(p.shown());
    EXPECT_EQ(p.at(71, 470), gfx::kLightGreen);
    EXPECT_EQ(p.at(72, 470), gfx::kBlack);
}

TEST(Preview, HolesOnOnePointOrOneLineAreDrawnWithoutFailing) {
    for (const char* drl : {"T1\r\nX01000Y01000\r\nX01000Y01000",
                            "T1\r\nX01000Y00500\r\nX01000Y09000", "T1\r\nX00000Y00000"}) {
        Board b(drl);
        Preview p(b);
        ASSERT_TRUE(p.shown()) << drl;
        EXPECT_EQ(p.at(70, 470), gfx::kLightGreen) << drl;
    }
}

TEST(Preview, RefusesFilesItCannotDraw) {
    struct Case {
        const char* drl;
        const char* message;
    };
    const Case cases[] = {
        {"T1\r\nM30\r\n", "Soubor obsahuje chybne souradnice"},
        {"", "Soubor obsahuje chybne souradnice"},
        {"T1\r\nX-0010Y00010\r\nX00010Y00010", "Soubor obsahuje zaporne souradnice"},
        {"T1\r\nX00010Y00010\r\nY-0001", "Soubor obsahuje zaporne souradnice"},
    };
    for (const Case& c : cases) {
        Board b(c.drl);
        Preview p(b);
        EXPECT_FALSE(p.shown());
        EXPECT_EQ(p.t.ui.lastText(), c.message);
        EXPECT_EQ(p.t.ui.boxes.at(0).kind, BoxKind::Error);
        EXPECT_FALSE(p.t.app.infile.isOpen());
    }

    Board many(boards::drillFile(boards::Kind::Random, 30001, 1, 2));
    Preview p(many);
    EXPECT_FALSE(p.shown());
    EXPECT_EQ(p.t.ui.lastText(), "Soubor obsahuje prilis mnoho radku\nmaximum je 30000");

    CommandBench t;
    t.ui.openAnswers.push_back(many.dir.path("NONE.DRL"));
    t.app.drawit();
    EXPECT_EQ(t.ui.lastText(), "Soubor nelze otevrit");
    t.ui.openAnswers.push_back(std::nullopt);
    t.app.drawit();
    EXPECT_EQ(t.ui.boxes.size(), 1u) << "a cancelled dialog shows nothing";
}

std::vector<unsigned char> readBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

TEST(Preview, BatchWritesThePictureAsAPng) {
    Board b(kCorners);
    BatchResult r = batch({"drawit", b.in(), b.dir.path("deska.png")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const std::vector<unsigned char> file = readBytes(b.dir.path("deska.png"));
    ASSERT_GT(file.size(), 8u);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size()));
    image.format = PNG_FORMAT_RGB;
    EXPECT_EQ(image.width, 640u);
    EXPECT_EQ(image.height, 480u);
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    auto rgbAt = [&](int x, int y) {
        const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * 640 + x) * 3];
        return gfx::Rgb{p[0], p[1], p[2]};
    };
    EXPECT_EQ(rgbAt(70, 470), gfx::kPalette[gfx::kLightGreen]);
    EXPECT_EQ(rgbAt(610, 70), gfx::kPalette[gfx::kLightCyan]);
    EXPECT_EQ(rgbAt(300, 300), gfx::kPalette[gfx::kBlack]);

    // An existing picture is replaced only with --yes.
    r = batch({"drawit", b.in(), b.dir.path("deska.png")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("give --yes"), std::string::npos);
    EXPECT_EQ(batch({"drawit", b.in(), b.dir.path("deska.png"), "--yes"}).status, 0);

    // Without OUTPUT the picture is printed as 25 rows of cells.
    r = batch({"drawit", b.in()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 25);
    EXPECT_NE(r.out.find("Xmin:0=0.0"), std::string::npos);

    r = batch({"drawit", b.in(), b.dir.path("no/such/dir/x.png")});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(r.err.empty());
}

TEST(Preview, MenuProgramShowsThePictureUntilAKey) {
    Board b(kCorners);
    WorkingDir wd(b.dir.path());
    Session s;
    s.driver.key(tv::altKey('v')).type("p").type("DESKA.DRL\n").then([](tv::ScriptedDriver& d) {
        ASSERT_TRUE(d.shownCells().has_value());
        EXPECT_NE(d.shownCells()->rowText(0).find("Xmin:0=0.0"), std::string::npos);
    });
    s.driver.type("x").then([](tv::ScriptedDriver& d) {
        EXPECT_EQ(d.row(0), "  System  Vrtaci data") << "the menus are back";
    });
    s.driver.key(tv::kbAltX);
    EXPECT_TRUE(s.run());
}

// ---- ORBA board file ------------------------------------------------------

struct PadCase {
    const char* what;
    const char* drl;
    const char* pcb;
};

const PadCase kPads[] = {
    {"T35 gives the smallest pad", "T35\r\nX01000Y02000",
     "PCB FILE 4\r\nFP\r\n1000 2000 60 60 1 35 1 13\r\n0"},
    {"T80 gives a pad 10 mils larger", "T80\r\nX01000Y02000",
     "PCB FILE 4\r\nFP\r\n1000 2000 90 90 1 80 1 13\r\n0"},
    {"holes before the first drill line", "X00001Y00002\r\nT51\r\nX00003Y00004",
     "PCB FILE 4\r\nFP\r\n1 2 60 60 1 0 1 13\r\n0\r\nFP\r\n3 4 61 61 1 51 1 13\r\n0"},
    {"a T line heading no coordinates changes nothing, other lines are dropped",
     "T40\r\nX00005Y00005\r\nT90\r\nM30\r\nT60\r\nY00007\r\nX00006Y00006",
     "PCB FILE 4\r\nFP\r\n5 5 60 60 1 40 1 13\r\n0\r\nFP\r\n6 6 70 70 1 60 1 13\r\n0"},
    {"a drill value is truncated", "T50.9\r\nX00001Y00001",
     "PCB FILE 4\r\nFP\r\n1 1 60 60 1 50 1 13\r\n0"},
    {"drill values outside 16 bits are held at the ends",
     "T-7\r\nX00001Y00001\r\nT99999\r\nX00002Y00002",
     "PCB FILE 4\r\nFP\r\n1 1 60 60 1 0 1 13\r\n0\r\nFP\r\n2 2 65545 65545 1 65535 1 13\r\n0"},
    {"no holes", "T1\r\nM30", "PCB FILE 4"},
};

TEST(OrbaFile, PadRecords) {
    for (const PadCase& c : kPads) {
        Board b(c.drl);
        BatchResult r = batch({"prnpcb", b.in()});
        EXPECT_EQ(r.status, 0) << c.what << r.err;
        EXPECT_EQ(b.read("DESKA.PCB"), c.pcb) << c.what;
    }
}

TEST(OrbaFile, BecomesTheNextInputAndStopsOnBadInput) {
    Board b(kPads[0].drl);
    CommandBench t;
    t.ui.openAnswers.push_back(b.in());
    t.app.prnpcb();
    EXPECT_EQ(t.ui.lastText(), "Zpracovano 1 souradnic.");
    EXPECT_EQ(t.app.inname, b.dir.path("DESKA.PCB"));

    Board bad("T40\r\nX00001Y00001\r\nX1Y2.5\r\nX00003Y00003");
    BatchResult r = batch({"prnpcb", bad.in()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Souradnice mimo limit !\nX1Y2.5\n");
    EXPECT_EQ(bad.read("DESKA.PCB"), "PCB FILE 4\r\nFP\r\n1 1 60 60 1 40 1 13\r\n0");

    Board many(boards::drillFile(boards::Kind::Random, 30001, 1, 2));
    r = batch({"prnpcb", many.in()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Soubor obsahuje prilis mnoho radku\nmaximum je 30000\n");
}

}  // namespace
}  // namespace lomaxa::test
