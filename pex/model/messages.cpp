/*
 * Routes message boxes to the sink in use and supplies two sinks: one prints the text and answers
 * by a fixed policy, the other records each box and plays back queued answers. Separately, it
 * turns raw bytes into displayable UTF-8, validating the whole input first and falling back to
 * code page 1250 when it is not valid.
 */
#include "messages.h"

#include <array>
#include <cstdint>

#include "app_context.h"

MsgAnswer ShowMessage(const std::string& text, MsgIcon icon, MsgButtons buttons,
                      const std::string& caption) {
    return Messages().Show(text, caption, icon, buttons);
}

MsgAnswer FirstButton(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::Ok:
        case MsgButtons::OkCancel:
            return MsgAnswer::Ok;
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel:
            return MsgAnswer::Yes;
    }
    // Reached only by a value outside the enumerators; it keeps the function from ending without a
    // result.
    return MsgAnswer::Ok;
}

// Picks the least committing button the box has: Cancel where there is one, else No, and Ok when
// it is the only button.
MsgAnswer DecliningButton(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::Ok:
            return MsgAnswer::Ok;
        case MsgButtons::OkCancel:
        case MsgButtons::YesNoCancel:
            return MsgAnswer::Cancel;
        case MsgButtons::YesNo:
            return MsgAnswer::No;
    }
    return MsgAnswer::Ok;
}

// The caption is not printed. Warnings and errors go to the error stream, everything else to the
// output stream.
MsgAnswer StreamMessages::Show(const std::string& text, const std::string&, MsgIcon icon,
                               MsgButtons buttons) {
    std::FILE* to = (icon == MsgIcon::Warning || icon == MsgIcon::Error) ? m_err : m_out;
    // Writing by length keeps text after an embedded NUL; the flush makes the message appear
    // before the program continues.
    std::fwrite(text.data(), 1, text.size(), to);
    std::fputc('\n', to);
    std::fflush(to);
    return m_acceptQuestions ? FirstButton(buttons) : DecliningButton(buttons);
}

MsgAnswer RecordingMessages::Show(const std::string& text, const std::string& caption, MsgIcon icon,
                                  MsgButtons buttons) {
    m_boxes.push_back({text, caption, icon, buttons});
    // Once the queued answers run out, boxes are answered with their first button. A queued answer
    // is returned as it is, even if the box has no such button.
    if (m_answers.empty()) {
        return FirstButton(buttons);
    }
    MsgAnswer a = m_answers.front();
    m_answers.pop_front();
    return a;
}

std::vector<std::string> RecordingMessages::Texts() const {
    std::vector<std::string> texts;
    for (const Box& b : m_boxes) {
        texts.push_back(b.text);
    }
    return texts;
}

namespace {

// Code page 1250, bytes 0x80..0xFF; 0 marks a byte the code page leaves out.
constexpr std::array<char16_t, 128> kCp1250 = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021, 0,      0x2030, 0x0160, 0x2039,
    0x015A, 0x0164, 0x017D, 0x0179, 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141,
    0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB,
    0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB,
    0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Writes at most three bytes, so c must be below 0x10000; all callers here stay within that.
// Example: 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        std::size_t len;
        char32_t c;
        if (b < 0x80) {
            ++i;
            // Lead bytes C0 and C1 could only begin overlong forms of ASCII, so starting at C2
            // spares two-byte sequences the range check below.
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            c = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            c = b & 0x07;
        } else {
            return false;
        }
        // Comparing the bytes left, rather than i + len, rejects a sequence cut off at the end
        // before the loop reads past it.
        if (s.size() - i < len) {
            return false;
        }
        for (std::size_t k = 1; k < len; ++k) {
            auto cb = static_cast<unsigned char>(s[i + k]);
            if ((cb & 0xC0) != 0x80) {
                return false;
            }
            c = (c << 6) | (cb & 0x3F);
        }
        if ((len == 3 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) ||
            (len == 4 && (c < 0x10000 || c > 0x10FFFF))) {
            return false;
        }
        i += len;
    }
    return true;
}

}  // namespace

// The encoding is decided once for the whole string: a single invalid sequence makes every byte
// from 0x80 up go through the code page table.
std::string PrintableText(std::string_view bytes) {
    const bool utf8 = IsValidUtf8(bytes);
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        auto b = static_cast<unsigned char>(bytes[i]);
        // Control bytes map to their visible symbols, so 0x0A becomes U+240A and the result stays
        // on one line; tab is kept.
        if (b < 0x20 && b != '\t') {
            AppendUtf8(out, 0x2400 + b);
        } else if (b == 0x7F) {
            // DEL does not follow the 0x2400 + b pattern and has its own symbol, U+2421.
            AppendUtf8(out, 0x2421);
        } else if (b < 0x80 || utf8) {
            // In valid UTF-8 the lead and continuation bytes are copied one by one, which leaves
            // multi-byte characters intact.
            out += static_cast<char>(b);
        } else {
            char16_t c = kCp1250[b - 0x80];
            AppendUtf8(out, c != 0 ? c : 0xFFFD);
        }
    }
    return out;
}
