/*
 * Makes a fresh folder per test in the temporary directory, named from the prefix, the process id
 * and the current gtest test name, and removes any leftovers before creating it.
 */
#include "support/zttestdir.h"

#include <gtest/gtest.h>
#include <unistd.h>

std::filesystem::path ZTTestDirectory(const std::string& APrefix) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() /
                         (APrefix + "-" + std::to_string(::getpid()) + "-" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}
