// Running one of the terminal tool's menu commands on a board file with no
// one at the keyboard, for the benchmarks: the board files of the maximum
// size are written once into a private directory, and a command reads one
// of them and writes its output beside it.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "lomaxa/reference/boards.h"
#include "lomaxa/shell/lomax.h"
#include "lomaxa/tv/scripted.h"

namespace lomaxa::bench {

// Answers every dialog as `lomaxa run` does with no values given: the input,
// the output, yes to overwriting, the dialogs' initial values.
class QuietUi : public UserInterface {
  public:
    QuietUi(std::string in, std::string out) : in_(std::move(in)), out_(std::move(out)) {}
    void message(BoxKind, std::string_view) override {}
    bool fileDialog(FileDialogKind kind, std::string& name) override {
        name = kind == FileDialogKind::Open ? in_ : out_;
        return true;
    }
    bool confirmOverwrite(const std::string&) override { return true; }
    tv::Command dialog(const Form&, Record&) override { return tv::cmOK; }
    std::unique_ptr<ProgressWindow> window(const Form&) override {
        return std::make_unique<Window>();
    }
    void showCells(const tv::CellGrid&) override {}

  private:
    struct Window : ProgressWindow {
        void setText(std::string_view, std::string) override {}
        tv::Command run() override { return tv::cmOK; }
    };
    std::string in_, out_;
};

// The board file of 30000 holes of one kind in `drills` sections, with its
// drill table; written on first use, removed at exit.
inline const std::string& boardFile(boards::Kind kind, int drills) {
    namespace fs = std::filesystem;
    static const fs::path dir = [] {
        char name[48];
        std::snprintf(name, sizeof name, "lomaxa-bench-%ld", static_cast<long>(getpid()));
        fs::path d = fs::temp_directory_path() / name;
        fs::create_directories(d);
        return d;
    }();
    static const struct Cleanup {
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } cleanup;
    static std::map<std::pair<int, int>, std::string> files;
    auto key = std::make_pair(static_cast<int>(kind), drills);
    auto it = files.find(key);
    if (it == files.end()) {
        char name[32];
        std::snprintf(name, sizeof name, "B%d_%d", key.first, drills);
        const std::string base = (dir / name).string();
        std::ofstream(base + ".DRL", std::ios::binary) << boards::drillFile(kind, 30000, drills, 1);
        std::ofstream(base + ".dri", std::ios::binary) << boards::drillTable(drills);
        it = files.emplace(key, base + ".DRL").first;
    }
    return it->second;
}

// Runs `command(app)` on `input` into input + ".OUT"; returns the seconds
// it took, from the start of the command to its output closed.
template <class Command>
double runOnce(const std::string& input, Command command) {
    QuietUi ui(input, input + ".OUT");
    tv::NullDriver driver;
    TLomax app(driver, &ui);
    const auto t0 = std::chrono::steady_clock::now();
    command(app);
    app.outfile.close();
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count();
}

}  // namespace lomaxa::bench
