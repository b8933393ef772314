/*
 * Stores the text screen as one row-major array of cells and converts between UTF-8 bytes and code
 * points. CellGrid sizes the array in resize and turns rows back into UTF-8 through rowText and
 * appendUtf8; decodeUtf8 goes the other way and accepts any byte sequence.
 */
#include "lomaxa/tv/cell.h"

namespace tv {

CellGrid::CellGrid(int width, int height, Cell fill) {
    resize(width, height, fill);
}

// Drops the old contents: each cell becomes fill. Negative sizes count as 0 and give an empty
// grid.
void CellGrid::resize(int width, int height, Cell fill) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    cells_.assign(static_cast<std::size_t>(width_) * height_, fill);
}

// y must be a valid row, since at() does not check it. A row of blanks gives an empty string.
std::string CellGrid::rowText(int y) const {
    std::string out;
    int last = width_;
    while (last > 0 && at(last - 1, y).ch == U' ') {
        --last;
    }
    for (int x = 0; x < last; ++x) {
        appendUtf8(out, at(x, y).ch);
    }
    return out;
}

std::string CellGrid::text() const {
    std::string out;
    for (int y = 0; y < height_; ++y) {
        out += rowText(y);
        out += '\n';
    }
    return out;
}

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        char32_t cp = 0;
        bool ok = len > 0 && i + len <= s.size();
        if (ok) {
            cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
            for (int k = 1; k < len; ++k) {
                unsigned char d = static_cast<unsigned char>(s[i + k]);
                if ((d >> 6) != 2) {
                    ok = false;
                    break;
                }
                cp = cp << 6 | (d & 0x3F);
            }
            // Smallest code point allowed for each length, indexed by that length. It turns away
            // overlong forms: C0 80 decodes to 0, which is below 0x80.
            static const char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
            if (ok && (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) {
                ok = false;
            }
        }
        // Only one byte is taken as Latin-1 and decoding restarts at the next: E2 41 gives U+00E2
        // and then A.
        if (!ok) {
            out.push_back(c);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace tv
