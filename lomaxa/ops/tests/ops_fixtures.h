// Fixtures of the tests of the checks, the walk and the preview: a board in a
// private directory, and a command run with everything it showed, so that a
// command and its plain form (lomaxa/reference/literal.h) can be compared.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "lomaxa/gfx/graphics_screen.h"
#include "lomaxa/reference/boards.h"
#include "lomaxa/tests/support/support.h"

namespace lomaxa::test {

// DESKA.DRL and its drill table DESKA.dri.
struct Board {
    TempDir dir;
    explicit Board(std::string_view drl, std::string_view dri = boards::drillTable(20)) {
        dir.write("DESKA.DRL", drl);
        dir.write("DESKA.dri", dri);
    }
    std::string in() const { return dir.path("DESKA.DRL"); }
    std::string read(std::string_view name) const { return dir.read(name); }
};

// A recording user interface that also keeps the preview's pictures.
class PictureUi : public RecordingUi {
  public:
    std::vector<gfx::GraphicsScreen> pictures;
    void showPicture(const gfx::GraphicsScreen& screen) override { pictures.push_back(screen); }
};

struct CommandBench {
    tv::NullDriver driver;
    PictureUi ui;
    TLomax app{driver, &ui};
};

// What one run of a command left behind.
struct Outcome {
    std::string output;              // the bytes of the output file
    std::vector<std::string> boxes;  // kind letter and text of each message box
    std::vector<std::vector<std::string>> windows;
    bool chained = false;  // the output became the next proposed input
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

inline void PrintTo(const Outcome& o, std::ostream* os) {
    *os << "output of " << o.output.size() << " bytes: \"" << o.output.substr(0, 300) << "\"";
    for (const std::string& b : o.boxes) {
        *os << "\n box " << b;
    }
    for (const auto& w : o.windows) {
        for (const std::string& l : w) {
            *os << "\n window " << l;
        }
    }
}

using Command = std::function<void(TLomax&)>;

// Runs the command on the board's DESKA.DRL with its output named `output`
// and the dialog values given.
inline Outcome runCommand(const Board& b, const Command& command, const std::string& output,
                          const std::map<std::string, std::string>& values = {}) {
    CommandBench t;
    t.ui.openAnswers.push_back(b.in());
    t.ui.saveAnswers.push_back(b.dir.path(output));
    t.ui.overwriteAnswers.push_back(true);
    t.ui.values = values;
    command(t.app);
    t.app.infile.close();
    t.app.outfile.close();
    Outcome o;
    o.output = b.read(output);
    for (const RecordingUi::Box& box : t.ui.boxes) {
        std::string text(box.kind == BoxKind::Error ? "E " : "I ");
        text += box.text;
        o.boxes.push_back(std::move(text));
    }
    o.windows = t.ui.windows;
    o.chained = t.app.inname == b.dir.path(output);
    return o;
}

}  // namespace lomaxa::test
