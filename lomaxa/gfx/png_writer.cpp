/*
 * Encodes the screen as a palette PNG in memory through libpng's simplified API and stores the
 * bytes on disk. An empty vector from encodePng means failure, with the reason in error, and
 * writePng passes that on. The file is built under a temporary name and renamed only when
 * complete, so a failed write leaves an earlier file at the target untouched.
 */
#include "lomaxa/gfx/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace lomaxa::gfx {

std::vector<unsigned char> encodePng(const GraphicsScreen& screen, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = GraphicsScreen::kWidth;
    image.height = GraphicsScreen::kHeight;
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = kColorCount;

    // Three bytes per entry in the order red, green, blue, as the format above demands; the
    // screen's pixel bytes index this table directly.
    unsigned char colormap[kColorCount * 3];
    for (int i = 0; i < kColorCount; ++i) {
        colormap[3 * i] = kPalette[static_cast<std::size_t>(i)].r;
        colormap[3 * i + 1] = kPalette[static_cast<std::size_t>(i)].g;
        colormap[3 * i + 2] = kPalette[static_cast<std::size_t>(i)].b;
    }
    const auto* pixels = screen.pixels().data();
    const png_int_32 stride = GraphicsScreen::kWidth;

    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed; the second call does the writing.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, stride, colormap)) {
        error = std::string("PNG encoding failed: ") + image.message;
        png_image_free(&image);
        return {};
    }
    std::vector<unsigned char> png(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, pixels, stride, colormap)) {
        error = std::string("PNG encoding failed: ") + image.message;
        png_image_free(&image);
        return {};
    }
    // The second call sets size to the bytes really written.
    png.resize(size);
    return png;
}

bool writePng(const GraphicsScreen& screen, const std::filesystem::path& path, std::string& error) {
    const std::vector<unsigned char> png = encodePng(screen, error);
    if (png.empty()) {
        return false;
    }
    std::filesystem::path temporary = path;
    // The suffix is appended to the full name, so the temporary file lies in the target's
    // directory and the rename stays within it.
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "Cannot create " + temporary.string() + ": " + std::strerror(errno);
            return false;
        }
        out.write(reinterpret_cast<const char*>(png.data()),
                  static_cast<std::streamsize>(png.size()));
        // Closing flushes the buffer, so a late write error shows in the check below.
        out.close();
        if (!out) {
            error = "Cannot write " + temporary.string();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        error = "Cannot write " + path.string() + ": " + ec.message();
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

}  // namespace lomaxa::gfx
