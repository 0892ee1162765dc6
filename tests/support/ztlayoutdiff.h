#pragma once
// Compares two layouts record by record: blocks, containers, lines and fragments.
#include <string>

#include "render/ztlayout.h"

// The first difference between two layouts, or empty when they are equal.
std::string ZTLayoutDifference(const TZTLayout& A, const TZTLayout& B);
