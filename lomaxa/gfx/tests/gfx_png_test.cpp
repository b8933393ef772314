/*
 * Encodes one drawn screen as PNG, in memory and to disk, and reads the result back through
 * libpng's simplified API. expectSameImage turns the bytes into RGB with decodeRgb and compares
 * them with the palette entry of each screen pixel, so the check holds whatever way the file
 * stores its pixels. The file tests also look at what is left on disk after a success or a
 * failure, which is why each of them starts in a directory of its own.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "lomaxa/gfx/png_writer.h"

namespace lomaxa::gfx {
namespace {

namespace fs = std::filesystem;

// A screen using every colour: stripes, a disc and some text.
GraphicsScreen sampleScreen() {
    GraphicsScreen s;
    for (int c = 0; c < kColorCount; ++c) {
        s.setColor(static_cast<std::uint8_t>(c));
        for (int y = 0; y < 480; y += 7) {
            // Colour c covers columns c * 40 to c * 40 + 39, so colour 15 ends at 639, the last
            // column.
            s.line(c * 40, y, c * 40 + 39, y);
        }
    }
    s.setColor(kYellow);
    s.setFillStyle(FillStyle::Solid, kRed);
    s.fillCircle(320, 240, 30);
    s.outTextXY(300, 300, "Xmin:0");
    return s;
}

struct Decoded {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    std::vector<unsigned char> rgb;
    // Stays false when the header or the pixels cannot be read; width and height may be set even
    // then.
    bool ok = false;
};

// Reads a PNG the way an ordinary viewer does: whatever its kind, as 8-bit RGB.
Decoded decodeRgb(const std::vector<unsigned char>& file) {
    Decoded d;
    png_image image;
    // libpng needs the structure zeroed and its version filled in before the read begins.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
        return d;
    }
    // Must follow the begin call, which stores the file's own format here, and precede
    // PNG_IMAGE_SIZE, which depends on it: 640 * 480 * 3 = 921600 bytes.
    image.format = PNG_FORMAT_RGB;
    d.width = image.width;
    d.height = image.height;
    d.rgb.resize(PNG_IMAGE_SIZE(image));
    d.ok = png_image_finish_read(&image, nullptr, d.rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return d;
}

void expectSameImage(const GraphicsScreen& s, const std::vector<unsigned char>& file) {
    // Keeps the signature check from reading past a short buffer. A failed ASSERT leaves only this
    // function, not the calling test.
    ASSERT_GT(file.size(), 8u);
    EXPECT_EQ(png_sig_cmp(file.data(), 0, 8), 0);
    const Decoded d = decodeRgb(file);
    ASSERT_TRUE(d.ok);
    ASSERT_EQ(d.width, 640u);
    ASSERT_EQ(d.height, 480u);
    int mismatches = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const Rgb want = kPalette[s.getPixel(x, y)];
            const unsigned char* got = &d.rgb[3 * (static_cast<std::size_t>(y) * 640 + x)];
            mismatches += Rgb{got[0], got[1], got[2]} != want;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

class PngFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) /
               ("lomaxa_gfx_png_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process number may have left.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::vector<unsigned char> readAll(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir_;
};

TEST(PngEncoding, RoundTripGivesThePaletteColoursOfEveryPixel) {
    const GraphicsScreen s = sampleScreen();
    std::string error;
    const std::vector<unsigned char> png = encodePng(s, error);
    EXPECT_TRUE(error.empty()) << error;
    expectSameImage(s, png);
}

TEST(PngEncoding, IsAPaletteImageOf16Colours) {
    std::string error;
    const std::vector<unsigned char> png = encodePng(sampleScreen(), error);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    // The begin call reports the stored format, so this sees a palette file where the RGB round
    // trip could not.
    EXPECT_NE(image.format & PNG_FORMAT_FLAG_COLORMAP, 0u);
    EXPECT_EQ(image.colormap_entries, 16u);
    png_image_free(&image);
}

TEST_F(PngFiles, WritesAFileThatReadsBackAndReplacesAnOldOne) {
    const fs::path path = dir_ / "DESKA.png";
    {
        std::ofstream old(path);
        old << "an older file";
    }
    const GraphicsScreen s = sampleScreen();
    std::string error;
    ASSERT_TRUE(writePng(s, path, error)) << error;
    expectSameImage(s, readAll(path));
    EXPECT_FALSE(fs::exists(dir_ / "DESKA.png.part"));
}

TEST_F(PngFiles, AMissingDirectoryFailsWithTheFileNamed) {
    const fs::path path = dir_ / "no-such-dir" / "DESKA.png";
    std::string error;
    EXPECT_FALSE(writePng(sampleScreen(), path, error));
    EXPECT_NE(error.find("no-such-dir"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(PngFiles, AFailedRenameLeavesTheTargetAndNoTemporary) {
    const fs::path path = dir_ / "target";
    fs::create_directories(path / "inside");  // a non-empty directory cannot be replaced
    std::string error;
    EXPECT_FALSE(writePng(sampleScreen(), path, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(path / "inside"));
    // The temporary's name is the target's with .part added.
    EXPECT_FALSE(fs::exists(dir_ / "target.part"));
}

}  // namespace
}  // namespace lomaxa::gfx
