// The Qt tests' main: the offscreen platform unless another one is asked
// for, a test-mode profile location, one QApplication for all tests.

#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The offscreen platform's notes about what it cannot do say nothing about
// the editor; everything else Qt reports is shown.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QByteArray text = message.toLocal8Bit();
    if (std::strstr(text.constData(), "propagateSizeHints") != nullptr ||
        std::strstr(text.constData(), "XDG_RUNTIME_DIR") != nullptr) {
        return;
    }
    (void)type;
    (void)context;
    std::fprintf(stderr, "%s\n", text.constData());
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    qInstallMessageHandler(QuietHandler);
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
