// The one main of the Qt tests: widgets need a QApplication, and test discovery runs
// this program without a display.
#include <filesystem>
#include <string>
#include <unistd.h>

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Editors under test write their recovery journals into a folder of this run, never
    // into the user's (a program the recovery tests start brings its own).
    const std::filesystem::path State =
        std::filesystem::temp_directory_path() / ("zt-qt-tests-" + std::to_string(::getpid()));
    if (qEnvironmentVariableIsEmpty("ZT_RECOVERY_CHILD"))
        qputenv("XDG_STATE_HOME", QByteArray::fromStdString(State.string()));
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    const int Result = RUN_ALL_TESTS();
    std::error_code Error;
    std::filesystem::remove_all(State, Error);
    return Result;
}
