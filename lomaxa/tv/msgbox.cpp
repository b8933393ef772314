/*
 * Sizes a dialog to its text and the desktop, centres it, fills it with the text and a row of
 * buttons, and returns what app.execDialog gives back. The width is settled first, because the
 * laid-out line count that sets the height depends on it.
 */
#include "lomaxa/tv/msgbox.h"

#include <algorithm>

#include "lomaxa/tv/app.h"
#include "lomaxa/tv/dialog.h"

namespace tv {

Command messageBox(Application& app, std::string_view text, MessageKind kind, unsigned buttons) {
    // Indexed by MessageKind, so the order must match the enum.
    static const char* const titles[] = {"Error", "Warning", "Information", "Confirm"};
    Rect desk = app.desktop()->bounds();
    int dw = desk.width(), dh = desk.height();

    // Wide enough for the longest line (up to the desktop), at least 40.
    int longest = 0;
    std::size_t p = 0;
    std::string_view t = text;
    while (p <= t.size()) {
        std::size_t nl = t.find('\n', p);
        std::string_view line = t.substr(p, nl == std::string_view::npos ? t.npos : nl - p);
        if (!line.empty() && line[0] == '\x03') {
            line.remove_prefix(1);
        }
        longest = std::max(longest, cellWidth(line));
        if (nl == std::string_view::npos) {
            break;
        }
        p = nl + 1;
    }
    int w = std::clamp(longest + 6, 40, std::max(40, dw));
    // Same width as the real text below, so the line count holds for both. One line on a roomy
    // desktop gives h = 3 + 6 = 9 and textH = 3.
    StaticText probe(Rect(0, 0, w - 6, 1), std::string(text));
    int lines = static_cast<int>(probe.layout().size());
    int h = std::min(std::max(lines, 3) + 6, std::max(9, dh));
    int textH = h - 6;
    Rect r((dw - w) / 2, (dh - h) / 2, (dw - w) / 2 + w, (dh - h) / 2 + h);

    auto d = std::make_unique<Dialog>(r, titles[static_cast<int>(kind)]);
    d->insert(std::make_unique<StaticText>(Rect(3, 2, w - 3, 2 + textH), std::string(text)));
    struct B {
        unsigned flag;
        const char* title;
        Command cmd;
    };
    // The order here, not the flag values, is the order on screen.
    static const B all[] = {{mbYes, "~Y~es", cmYes},
                            {mbNo, "~N~o", cmNo},
                            {mbOK, "~O~K", cmOK},
                            {mbCancel, "Cancel", cmCancel}};
    std::vector<B> used;
    for (const B& b : all) {
        if (buttons & b.flag) {
            used.push_back(b);
        }
    }
    // Ten cells per button plus gaps of two, none after the last: two buttons take 22, so with w =
    // 40 they start at 9 and 21.
    int total = static_cast<int>(used.size()) * 12 - 2;
    int x = (w - total) / 2;
    bool first = true;
    for (const B& b : used) {
        d->insert(std::make_unique<Button>(Rect(x, h - 3, x + 10, h - 1), b.title, b.cmd, first));
        first = false;
        x += 12;
    }
    d->selectNext(true);
    return app.execDialog(std::move(d));
}

}  // namespace tv
