#pragma once
// A folder of its own for the running test, so that tests run side by side by
// CTest never share files.
#include <filesystem>
#include <string>

// An empty folder below the temporary directory named after APrefix, the process
// and the running test; left from an earlier run, it is emptied first.
std::filesystem::path ZTTestDirectory(const std::string& APrefix);
