#pragma once
// Where the Markdown writer puts a list item: a nested item starts under the text
// of the item it is nested in, so each depth's text column follows from the
// markers written above it.
#include <array>
#include <cstdint>
#include <string>

#include "model/ztblockwalk.h"

struct TZTItemPlace {
    int32_t Indent = 0; // blanks before the marker
    std::string Marker; // "- " or "3. "
    int32_t TextColumn() const { return Indent + int32_t(Marker.size()); }
};

class TZTItemPlaces {
public:
    // The place of the list item whose step of the block walk AStep is.
    TZTItemPlace Next(const TZTBlockStep& AStep);

private:
    std::array<int32_t, ZT_MAX_LIST_LEVEL + 1> FTextColumn{};
};
