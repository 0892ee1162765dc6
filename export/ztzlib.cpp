/*
 * Wraps zlib's one-shot compress2 and its streaming inflate. ZTZDecompress rejects a declared raw
 * size above MaxInflatedSize before calling ZTZInflate. ZTZInflate fills a buffer of exactly that
 * size and gives empty on any failed or short result.
 */
#include "export/ztzlib.h"

#include <zlib.h>

namespace {

constexpr int64_t MaxInflatedSize = 25165824;

} // namespace

std::string ZTZCompress(std::string_view AData) {
    if (AData.empty()) return {};
    // compressBound is the worst-case output size, so a single compress2 call always has room.
    uLongf size = compressBound(uLong(AData.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(AData.data()), uLong(AData.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        return {};
    // compress2 stores the real length back in size.
    out.resize(size);
    return out;
}

std::string ZTZDecompress(std::string_view AZData, int64_t ARawSize) {
    if (ARawSize > MaxInflatedSize) return {};
    return ZTZInflate(AZData, ARawSize);
}

std::string ZTZInflate(std::string_view AZData, int64_t ARawSize) {
    if (AZData.empty() || ARawSize < 1) return {};
    std::string out(size_t(ARawSize), '\0');
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return {};
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(AZData.data()));
    z.avail_in = uInt(AZData.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    int rc = Z_OK;
    while (z.avail_out > 0 && rc == Z_OK) rc = inflate(&z, Z_NO_FLUSH);
    inflateEnd(&z);
    // A stream that ends early or breaks leaves the result short.
    if (z.avail_out != 0) return {};
    return out;
}
