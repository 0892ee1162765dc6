/*
 * Reads the glyph container format and looks up pictures by name. The constructor checks the
 * header and every directory entry. It keeps views into the caller's bytes, sorted by name, so
 * Find can use binary search. ZTEmojiGfxGet wraps one process-wide container built over the
 * bundled resource and hands out copies. ZTEmojiFileName builds the name under which a cluster's
 * picture is stored.
 */
#include "render/ztemojigfx.h"

#include "model/zttext.h"
#include "resources/ztresources.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::string_view Magic = "ZTEG";
constexpr uint32_t Version = 1;
constexpr uint64_t HeaderSize = 12;
constexpr uint64_t MinEntrySize = 1 + 4 + 4; // name length, offset, size

uint32_t ReadU32(std::string_view AData, uint64_t APos) {
    uint32_t value = 0;
    // Little-endian: the byte at APos + 3 ends up highest. The bytes 01 00 00 00 read as 1.
    for (int i = 3; i >= 0; --i) value = (value << 8) | uint8_t(AData[size_t(APos) + size_t(i)]);
    return value;
}

} // namespace

std::string ZTEmojiFileName(std::string_view ACluster) {
    std::string name = "emoji_u";
    bool first = true;
    int64_t p = 1;
    while (p <= int64_t(ACluster.size())) {
        int len = 1;
        const uint32_t cp = ZTCodePointAt(ACluster, p, len);
        p += len;
        // FE0F is left out, so a cluster with or without the selector maps to the same picture
        // name.
        if (cp == 0xFE0F) continue;
        char hex[16];
        // %04x pads short code points to four digits and keeps longer ones whole, e.g. 1f600.
        std::snprintf(hex, sizeof hex, "%04x", unsigned(cp));
        if (!first) name += '_';
        name += hex;
        first = false;
    }
    return name;
}

TZTEmojiContainer::TZTEmojiContainer(std::string_view AData) {
    // Every bound is checked in 64 bits, so offset + size cannot wrap around.
    const uint64_t size = AData.size();
    // Every early return leaves FEntries empty, which is what Valid() reports as a broken
    // container.
    if (size < HeaderSize || AData.substr(0, 4) != Magic || ReadU32(AData, 4) != Version) return;
    const uint64_t count = ReadU32(AData, 8);
    // Each entry needs at least nine bytes, so a count that the remaining bytes could not hold is
    // rejected before reserve allocates. For 30 bytes the limit is (30 - 12) / 9 = 2 entries.
    if (count == 0 || count > (size - HeaderSize) / MinEntrySize) return;
    std::vector<TEntry> entries;
    entries.reserve(size_t(count));
    uint64_t pos = HeaderSize;
    for (uint64_t i = 0; i < count; ++i) {
        if (pos + 1 > size) return;
        const uint64_t nameLength = uint8_t(AData[size_t(pos)]);
        // The name and its two 32-bit fields must all fit before they are read.
        if (pos + 1 + nameLength + 8 > size) return;
        const std::string_view name = AData.substr(size_t(pos + 1), size_t(nameLength));
        const uint64_t offset = ReadU32(AData, pos + 1 + nameLength);
        const uint64_t length = ReadU32(AData, pos + 1 + nameLength + 4);
        if (offset + length > size) return;
        entries.push_back({name, AData.substr(size_t(offset), size_t(length))});
        pos += 1 + nameLength + 8;
    }
    // A stable sort keeps directory order among equal names, so unique then keeps the entry listed
    // first.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TEntry& a, const TEntry& b) { return a.Name < b.Name; });
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const TEntry& a, const TEntry& b) { return a.Name == b.Name; }),
                  entries.end());
    FEntries = std::move(entries);
}

std::optional<std::string_view> TZTEmojiContainer::Find(std::string_view AName) const {
    const auto it =
        std::lower_bound(FEntries.begin(), FEntries.end(), AName,
                         [](const TEntry& e, std::string_view n) { return e.Name < n; });
    if (it == FEntries.end() || it->Name != AName) return std::nullopt;
    return it->Data;
}

std::optional<std::string> ZTEmojiGfxGet(std::string_view AName) {
    // Built on the first call; later calls reuse it without reading the resource again.
    static const TZTEmojiContainer container(ZTResource("emoji.zteg"));
    const auto data = container.Find(AName);
    if (!data) return std::nullopt;
    // The bytes are copied, so the caller owns the result independently of the container.
    return std::string(*data);
}
