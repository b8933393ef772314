// The graphics screen as a sixel image, for terminals that draw pictures
// pixel by pixel: the whole 640x480 screen at its own resolution.
#pragma once

#include <string>

#include "lomaxa/gfx/graphics_screen.h"

namespace lomaxa::gfx {

// One device control string, from ESC P to ESC \: square pixels, the size
// 640x480 in the raster attributes, colour registers 0..15 set to the
// palette (RGB in percent, rounded), then 80 bands of six pixel rows. In a
// band every colour that occurs in it is drawn in ascending order, each
// pass but the last ending with '$', the band with '-' (the last one
// without); runs of four or more equal sixels are written as '!' count
// sixel, and a pass stops after its last raised sixel. Black pixels are
// drawn too, so the picture covers what the terminal showed before.
std::string toSixel(const GraphicsScreen& screen);

}  // namespace lomaxa::gfx
