// Fixtures for the tests of the file-to-file commands: a board directory
// with its drill table, one command run through a RecordingUi, and a
// dialog's layout written out as text for comparison with its description.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lomaxa/ops/file_commands.h"
#include "lomaxa/tests/support/support.h"

namespace lomaxa::test {

constexpr const char* kTable = "T1 C0.8\r\nT2 C1,0\r\nT3 C32\r\nT4 C40\r\n";

// DESKA.DRL (given as text with "\n", stored with CR LF) and DESKA.dri.
struct Board {
    TempDir dir;
    explicit Board(std::string_view drl, std::string_view dri = kTable, bool asDos = true) {
        dir.write("DESKA.DRL", asDos ? dos(drl) : std::string(drl));
        dir.write("DESKA.dri", dri);
    }
    std::string in() const { return dir.path("DESKA.DRL"); }
    std::string out(std::string_view name = "DESKA.001") const { return dir.read(name); }
};

using Command = std::function<void(TLomax&)>;

// One command on the board: the open dialog answers the input, the save
// dialog accepts the proposal, parameter dialogs take the values.
inline std::unique_ptr<Bench> runOn(const std::string& input, const Command& cmd,
                                    std::map<std::string, std::string> values = {},
                                    tv::Command result = tv::cmOK) {
    auto b = std::make_unique<Bench>();
    b->ui.openAnswers.push_back(input);
    b->ui.values = std::move(values);
    b->ui.dialogResult = result;
    cmd(b->app);
    return b;
}
inline std::unique_ptr<Bench> runOn(const Board& board, const Command& cmd,
                                    std::map<std::string, std::string> values = {},
                                    tv::Command result = tv::cmOK) {
    return runOn(board.in(), cmd, std::move(values), result);
}

// A form as lines: the title and rectangle, then one line per control.
inline std::vector<std::string> layout(const Form& f) {
    auto rect = [](const tv::Rect& r) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "(%d,%d)-(%d,%d)", r.a.x, r.a.y, r.b.x, r.b.y);
        return std::string(buf);
    };
    std::vector<std::string> out{"\"" + f.title + "\" " + rect(f.bounds)};
    for (const Form::Control& c : f.controls) {
        using K = Form::Control::Kind;
        switch (c.kind) {
            case K::Static:
                out.push_back("static " + rect(c.bounds) + " \"" + c.text + "\"" +
                              (c.id.empty() ? "" : " #" + c.id));
                break;
            case K::Label:
                out.push_back("label " + rect(c.bounds) + " \"" + c.text + "\" -> " + c.field);
                break;
            case K::Input:
                out.push_back("input " + rect(c.bounds) + " " + c.field);
                break;
            case K::Radio:
                out.push_back("radio " + rect(c.bounds) + " " + c.field);
                break;
            case K::Button:
                out.push_back("button " + rect(c.bounds) + " \"" + c.text + "\" " +
                              std::to_string(c.command) + (c.isDefault ? " default" : ""));
                break;
        }
    }
    return out;
}

// A record as lines: "name size 'initial'" or "name choice N: item|item".
inline std::vector<std::string> fields(const Record& r) {
    std::vector<std::string> out;
    for (const Field& f : r.fields()) {
        if (f.kind == Field::Kind::Text) {
            out.push_back(f.name + " " + std::to_string(f.size) + " '" + f.text + "'");
        } else {
            std::string items;
            for (const std::string& i : f.items) {
                items += (items.empty() ? "" : "|") + i;
            }
            out.push_back(f.name + " choice " + std::to_string(f.choice) + ": " + items);
        }
    }
    return out;
}

using Lines = std::vector<std::string>;

}  // namespace lomaxa::test
