#pragma once
// What the editor's Qt tests share: dialogs answered from a script, and a
// fixture that starts the real application with its own settings file, its
// own application context and message boxes recorded and answered from a
// script.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTest>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "pex/model/app_context.h"
#include "pex/model/tests/test_support.h"
#include "pex/ui/dialog_host.h"
#include "pex/ui/main_frame.h"
#include "pex/ui/pex_app.h"
#include "pex/ui/pex_view.h"

/// Every dialog takes the next scripted answer (none: cancelled) and is
/// recorded.
class ScriptedDialogs : public IDialogHost {
  public:
    std::optional<std::string> GetOpenFileName(const FileDialogRequest& r) override {
        openRequests.push_back(r);
        return Next(openAnswers);
    }
    std::optional<std::string> GetSaveFileName(const FileDialogRequest& r) override {
        saveRequests.push_back(r);
        return Next(saveAnswers);
    }
    std::optional<double> CoefficientDialog() override {
        ++coefficientShown;
        if (onCoefficient) {
            onCoefficient();
        }
        return Next(coefficientAnswers);
    }
    bool ZoomDialog(int& zoom) override {
        zoomShownWith.push_back(zoom);
        std::optional<int> z = Next(zoomAnswers);
        if (z) {
            zoom = *z;
        }
        return z.has_value();
    }
    void AboutDialog() override { ++aboutShown; }
    std::optional<ExcellonOverrides> ExcellonDialog(const ExcellonReport& report,
                                                    bool slotsAsHoles) override {
        excellonShownWith.push_back({report, slotsAsHoles});
        return Next(excellonAnswers);
    }

    std::deque<std::optional<std::string>> openAnswers;
    std::deque<std::optional<std::string>> saveAnswers;
    std::deque<std::optional<double>> coefficientAnswers;
    std::deque<std::optional<int>> zoomAnswers;
    std::deque<std::optional<ExcellonOverrides>> excellonAnswers;
    std::vector<std::pair<ExcellonReport, bool>> excellonShownWith;
    std::vector<FileDialogRequest> openRequests;
    std::vector<FileDialogRequest> saveRequests;
    std::vector<int> zoomShownWith;
    int coefficientShown = 0;
    std::function<void()> onCoefficient;  ///< runs when the coefficient dialog opens
    int aboutShown = 0;

  private:
    template <class T>
    static std::optional<T> Next(std::deque<std::optional<T>>& q) {
        if (q.empty()) {
            return std::nullopt;
        }
        std::optional<T> v = q.front();
        q.pop_front();
        return v;
    }
};

inline std::string SourceFile(const std::string& relative) {
    const char* root = std::getenv("DRILL_SOURCE_DIR");
    return std::string(root != nullptr ? root : ".") + "/" + relative;
}

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteAll(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class EditorTest : public ::testing::Test {
  protected:
    /// Starts the editor with `args` as its command line, shown at a fixed
    /// size.
    void Start(const std::vector<std::string>& args = {}) {
        app = std::make_unique<CPexApp>(PexAppOptions{&settings, &msgs, &dialogs});
        ASSERT_TRUE(app->InitInstance(args, false));
        Frame().resize(800, 600);
        Frame().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
        QApplication::processEvents();
    }
    /// The sample board and its drill table copied into the test's folder.
    std::string CopySample() {
        std::filesystem::copy_file(SourceFile("samples/board.txt"), dir.File("board.txt"));
        std::filesystem::copy_file(SourceFile("samples/board.dri"), dir.File("board.dri"));
        return dir.File("board.txt");
    }

    CPexDoc& Doc() { return app->Doc(); }
    CMainFrame& Frame() { return app->Frame(); }
    CPexView& View() { return app->View(); }
    /// Runs a command as its menu item does; false when it is disabled.
    bool Run(int id) {
        const bool ran = Frame().Execute(id);
        QApplication::processEvents();
        return ran;
    }

    RecordingMessages msgs;
    AppContextScope scope{&msgs};
    TempDir dir;
    QSettings settings{QString::fromStdString(dir.File("pex.ini")), QSettings::IniFormat};
    ScriptedDialogs dialogs;
    std::unique_ptr<CPexApp> app;
};
