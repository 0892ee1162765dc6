#pragma once
// Emoji glyph pictures: the file name of a cluster's picture and the built-in "ZTEG"
// container that holds one 64 x 64 PNG per catalogue entry.
//
// Container layout, integers 32-bit unsigned little-endian: "ZTEG", version 1, entry
// count N, then N directory entries (name length byte, ASCII name, data offset from the
// container start, data size), the PNG data following.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// "emoji_u" + the cluster's code points except FE0F, lower-case hex of at least four
// digits, joined by "_" (2764 FE0F → "emoji_u2764", 1F1E9 1F1EA → "emoji_u1f1e9_1f1ea").
std::string ZTEmojiFileName(std::string_view ACluster);

// A read-only view of a glyph container. The bytes are not copied: they must outlive it.
// A container with any fault holds no pictures at all.
class TZTEmojiContainer {
public:
    explicit TZTEmojiContainer(std::string_view AData);

    bool Valid() const { return !FEntries.empty(); }
    int32_t Count() const { return int32_t(FEntries.size()); }
    // The bytes of the named picture (exact, case-sensitive name), or nothing.
    std::optional<std::string_view> Find(std::string_view AName) const;

private:
    struct TEntry {
        std::string_view Name;
        std::string_view Data;
    };
    std::vector<TEntry> FEntries; // sorted by name; of equal names the first entry only
};

// A copy of the named picture from the built-in container, or nothing. The container is
// read once per process; a broken one yields nothing for the rest of the process.
std::optional<std::string> ZTEmojiGfxGet(std::string_view AName);
