#pragma once
// zlib streams (RFC 1950, with header and Adler-32) for the PDF's FlateDecode data.
#include <cstdint>
#include <string>
#include <string_view>

// The zlib stream of AData at level 9; empty input gives an empty result.
std::string ZTZCompress(std::string_view AData);
// Exactly ARawSize inflated bytes of a zlib stream, or empty: for empty input, a size
// outside 1 .. 25165824, a broken stream or one that yields fewer bytes. Bytes past
// ARawSize are not examined.
std::string ZTZDecompress(std::string_view AZData, int64_t ARawSize);
// The same without the size limit, for the component's own data (decoded pictures).
std::string ZTZInflate(std::string_view AZData, int64_t ARawSize);
