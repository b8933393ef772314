// Saving the graphics screen as a PNG image (a 16-colour palette image).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "lomaxa/gfx/graphics_screen.h"

namespace lomaxa::gfx {

// The PNG file of the screen, in memory. Empty when encoding fails, with the
// reason in `error`.
std::vector<unsigned char> encodePng(const GraphicsScreen& screen, std::string& error);

// Writes the screen to `path` as a PNG. The image is encoded and written to a
// temporary file beside `path` first and then renamed, so an existing file at
// `path` is replaced whole or left untouched. On failure returns false with a
// reason in `error` that names the file.
bool writePng(const GraphicsScreen& screen, const std::filesystem::path& path, std::string& error);

}  // namespace lomaxa::gfx
