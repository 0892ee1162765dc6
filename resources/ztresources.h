#pragma once
#include <string_view>

// The bytes of a container embedded from resources/ (for example "emoji.zteg"),
// or an empty view when the build holds no such file.
std::string_view ZTResource(std::string_view AName);
