// The terminal tool's file-to-file commands on its largest file: 30000
// holes in 20 drill sections. Each command is measured against the swap
// (one streaming pass, read and write) on the same file; the pass-per-row
// sort is measured too, to show what the in-memory sort saves. The syntax
// check counts T lines against the limit as well, so it reads the same
// board with 20 holes fewer.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <stdexcept>

#include "lomaxa/ops/file_commands.h"
#include "lomaxa/ops/records.h"
#include "lomaxa/reference/sorting.h"
#include "lomaxa/shell/lomax.h"
#include "lomaxa/tv/scripted.h"

namespace {

using namespace lomaxa;

// Keeps the input files of the whole run in a private temporary directory: the constructor writes
// them, and the destructor deletes them together with what the commands wrote there. The paths are
// built from dir_ on each call, so they are right only once the constructor has set it.
class Files {
  public:
    Files() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "lomaxa-bench-XXXXXX").string();
        // mkdtemp replaces the X's in place, so tmpl has to be writable and holds the real
        // directory name only after the call.
        if (!mkdtemp(tmpl.data())) {
            throw std::runtime_error("no temporary directory");
        }
        dir_ = tmpl;
        // With a fixed seed the board does not change from one run of the program to the next, so
        // their times can be compared.
        std::mt19937 rng(11);
        std::uniform_int_distribution<int> coord(0, 3000);
        // Binary mode keeps the \r\n written below as it is. The streams are local, so they are
        // closed when the constructor ends, before a command opens the files.
        std::ofstream drl(input(), std::ios::binary), chk(checkInput(), std::ios::binary),
            dri(dir_ + "/DESKA.dri", std::ios::binary);
        char buf[64];
        for (int t = 1; t <= 20; ++t) {
            std::snprintf(buf, sizeof buf, "T%d C%d\r\n", t, 10 + 2 * t);
            dri << buf;
            std::snprintf(buf, sizeof buf, "T%d\r\n", t);
            drl << buf;
            chk << buf;
            for (int i = 0; i < 1500; ++i) {
                // Coordinates are multiples of 10 from 0 to 30000: a draw of 250 is written as
                // 02500.
                std::snprintf(buf, sizeof buf, "X%05dY%05d\r\n", coord(rng) * 10, coord(rng) * 10);
                drl << buf;
                if (i > 0) {
                    chk << buf;
                }
            }
        }
    }
    ~Files() {
        std::error_code ec;
        // With ec a failure is not thrown; an exception leaving a destructor would end the
        // program.
        std::filesystem::remove_all(dir_, ec);
    }
    std::string input() const { return dir_ + "/DESKA.DRL"; }
    std::string checkInput() const { return dir_ + "/DESKA.CHK"; }
    std::string output() const { return dir_ + "/DESKA.OUT"; }

  private:
    std::string dir_;
};

const Files& files() {
    // Built at the first call and then shared. Run's arguments make that call before the timed
    // loop, so writing the boards is not measured.
    static Files f;
    return f;
}

class NoWindow : public ProgressWindow {
  public:
    void setText(std::string_view, std::string text) override { last_ = std::move(text); }
    tv::Command run() override { return tv::cmOK; }

  private:
    std::string last_;
};

// Answers every dialog at once; counts error boxes.
class BenchUi : public UserInterface {
  public:
    BenchUi(std::string input, std::map<std::string, std::string> values)
        : input_(std::move(input)), values_(std::move(values)) {}
    void message(BoxKind kind, std::string_view) override { errors += kind == BoxKind::Error; }
    bool fileDialog(FileDialogKind kind, std::string& name) override {
        // The output path is the same each time, so an iteration overwrites the file of the one
        // before.
        name = kind == FileDialogKind::Open ? input_ : files().output();
        return true;
    }
    bool confirmOverwrite(const std::string&) override { return true; }
    tv::Command dialog(const Form&, Record& record) override {
        // A value is set only where the form has a field of that name; other fields keep what the
        // record came with. "6" goes into a Text field as it is and into a choice as the number 6.
        for (auto& [name, value] : values_) {
            if (Field* f = record.find(name)) {
                if (f->kind == Field::Kind::Text) {
                    f->text = value;
                } else {
                    f->choice = static_cast<unsigned>(std::stoul(value));
                }
            }
        }
        return tv::cmOK;
    }
    std::unique_ptr<ProgressWindow> window(const Form&) override {
        return std::make_unique<NoWindow>();
    }
    void showCells(const tv::CellGrid&) override {}
    int errors = 0;

  private:
    std::string input_;
    std::map<std::string, std::string> values_;
};

// Calls the command once per iteration on one TLomax, which is not rebuilt in between, so a
// command has to work when repeated on the same object.
void Run(benchmark::State& state, const std::function<void(TLomax&)>& command,
         std::map<std::string, std::string> values = {}, std::string input = files().input()) {
    tv::NullDriver driver;
    BenchUi ui(std::move(input), std::move(values));
    TLomax app(driver, &ui);
    for (auto _ : state) {
        command(app);
    }
    // Errors are looked at once, after the loop: one error box in one iteration marks the whole
    // benchmark as failed.
    if (ui.errors) {
        state.SkipWithError("the command reported an error");
    }
    state.SetItemsProcessed(state.iterations() * 30000);
}

void BM_Zmenxy(benchmark::State& s) {
    Run(s, [](TLomax& t) { t.zmenxy(); });
}
void BM_Excell(benchmark::State& s) {
    Run(s, [](TLomax& t) { t.excell(); });
}
void BM_Konsyn(benchmark::State& s) {
    // The empty braces mean no dialog values; they are needed to reach the last argument, which
    // replaces the default board.
    Run(
        s, [](TLomax& t) { t.konsyn(); }, {}, files().checkInput());
}
void BM_Prejed(benchmark::State& s) {
    Run(s, [](TLomax& t) { t.prejed(); }, {{"rbdata", "6"}});
}
void BM_SortX(benchmark::State& s) {
    Run(s, [](TLomax& t) { t.sortby('x'); });
}
void BM_SortY(benchmark::State& s) {
    Run(s, [](TLomax& t) { t.sortby('y'); });
}
void BM_SortXPassPerRow(benchmark::State& s) {
    Run(s, [](TLomax& t) { literal::passSortby(t, 'x'); });
}
void BM_MCopy(benchmark::State& s) {
    Run(s, [](TLomax& t) { t.m_copy(); }, {{"ccx", "1"}, {"ccy", "1"}, {"cdx", "100"}});
}
void BM_Posuv(benchmark::State& s) {
    Run(s, [](TLomax& t) { t.posuv(); });
}
void BM_XRot(benchmark::State& s) {
    Run(s, [](TLomax& t) { t.xy_rot('x'); });
}
void BM_YRot(benchmark::State& s) {
    Run(s, [](TLomax& t) { t.xy_rot('y'); });
}
void BM_KorXY(benchmark::State& s) {
    Run(s, [](TLomax& t) { t.kor_xy(); }, {{"kx", "100.5"}, {"ky", "99.5"}});
}
void BM_Konvrt(benchmark::State& s) {
    Run(s, [](TLomax& t) { t.konvrt(); });
}

}  // namespace

BENCHMARK(BM_Zmenxy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Excell)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Konsyn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Prejed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortX)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortY)->Unit(benchmark::kMillisecond);
// One iteration is fixed here; without it the library picks the count itself and repeats until
// enough time has passed.
BENCHMARK(BM_SortXPassPerRow)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Posuv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XRot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YRot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KorXY)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Konvrt)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
