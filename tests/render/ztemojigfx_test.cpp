/*
 * Tests the packed emoji picture container and the naming of its entries. BuildContainer writes
 * the layout the reader parses: the magic ZTEG, a version and an entry count as little-endian
 * 32-bit numbers, then per entry a one-byte name length, the name and a 32-bit offset and size,
 * followed by the data; TZTEmojiContainer reads such bytes and answers Valid, Count and Find.
 * Broken inputs are derived from a good container by cutting it or patching numbers at computed
 * positions, and each must yield no entries. The shipped resource is checked for its layout, and
 * each catalogue row's picture for being a decodable 64×64 palette PNG.
 */
#include <gtest/gtest.h>

#include "render/ztemoji.h"
#include "render/ztemojigfx.h"
#include "resources/ztresources.h"

#include <stb/stb_image.h>

#include <cstring>

namespace {

// Appends the value low byte first as four chars, the little-endian order the container uses.
void PutU32(std::string& AOut, uint32_t AValue) {
    for (int i = 0; i < 4; ++i) AOut += char((AValue >> (8 * i)) & 0xFF);
}

struct TEntrySpec {
    std::string Name;
    std::string Data;
};

// A well-formed container: directory, then the data back to back.
std::string BuildContainer(const std::vector<TEntrySpec>& AEntries) {
    std::string head = "ZTEG";
    PutU32(head, 1);
    PutU32(head, uint32_t(AEntries.size()));
    // Data starts after the 12-byte header and one record of 1 + name length + 8 bytes per entry;
    // for Good that is 12 + 21 + 20 + 27 = 80.
    size_t offset = 12;
    for (const auto& e : AEntries) offset += 1 + e.Name.size() + 8;
    std::string data;
    for (const auto& e : AEntries) {
        head += char(e.Name.size());
        head += e.Name;
        // Offsets count from the start of the container, the entries' data packed back to back in
        // directory order.
        PutU32(head, uint32_t(offset + data.size()));
        PutU32(head, uint32_t(e.Data.size()));
        data += e.Data;
    }
    return head + data;
}

// Overwrites four bytes at APos with the little-endian value without changing the string's length,
// so a field can be corrupted in place.
void SetU32(std::string& AOut, size_t APos, uint32_t AValue) {
    std::string bytes;
    PutU32(bytes, AValue);
    AOut.replace(APos, 4, bytes);
}

const std::vector<TEntrySpec> Good = {
    {"emoji_u1f600", "grin"}, {"emoji_u2764", "heart!"}, {"emoji_u1f1e9_1f1ea", "flag"}};

} // namespace

TEST(EmojiGfx, FileNames) {
    struct Case {
        std::string Cluster;
        const char* Name;
    };
    for (const Case& c : {Case{"\U0001F600", "emoji_u1f600"},
                          {"\u2764\uFE0F", "emoji_u2764"},
                          {"1\uFE0F\u20E3", "emoji_u0031_20e3"},
                          {"\U0001F1E9\U0001F1EA", "emoji_u1f1e9_1f1ea"},
                          {"\U0001F9D1\u200D\u2695\uFE0F", "emoji_u1f9d1_200d_2695"},
                          {"\u00A9", "emoji_u00a9"}})
        EXPECT_EQ(ZTEmojiFileName(c.Cluster), c.Name);
}

TEST(EmojiGfx, ReadsAWellFormedContainer) {
    const std::string bytes = BuildContainer(Good);
    const TZTEmojiContainer container(bytes);
    ASSERT_TRUE(container.Valid());
    EXPECT_EQ(container.Count(), 3);
    EXPECT_EQ(container.Find("emoji_u2764"), std::optional<std::string_view>("heart!"));
    EXPECT_EQ(container.Find("emoji_u1f1e9_1f1ea"), std::optional<std::string_view>("flag"));
    // Find matches whole names exactly: no case folding and no prefix match.
    EXPECT_EQ(container.Find("EMOJI_U2764"), std::nullopt); // case-sensitive
    EXPECT_EQ(container.Find("emoji_u27"), std::nullopt);
    EXPECT_EQ(container.Find(""), std::nullopt);
}

TEST(EmojiGfx, FirstEntryOfANameWinsAndEmptyDataIsAPicture) {
    const std::string bytes =
        BuildContainer({{"b", "first"}, {"a", ""}, {"b", "second"}, {"", "nameless"}});
    const TZTEmojiContainer container(bytes);
    ASSERT_TRUE(container.Valid());
    EXPECT_EQ(container.Count(), 3);
    EXPECT_EQ(container.Find("b"), std::optional<std::string_view>("first"));
    EXPECT_EQ(container.Find("a"), std::optional<std::string_view>(""));
    EXPECT_EQ(container.Find(""), std::optional<std::string_view>("nameless"));
}

TEST(EmojiGfx, BrokenContainersYieldNoPictureAtAll) {
    const std::string good = BuildContainer(Good);
    // In Good the first record starts right after the 12-byte header, and its numbers follow the
    // length byte and the 12-byte name, at 25.
    const size_t firstEntry = 12;
    const size_t firstNumbers = firstEntry + 1 + Good[0].Name.size();
    // The data of the three entries is 4 + 6 + 4 = 14 bytes, so in the 94-byte container the last
    // record's eight number bytes sit at 72..79, ending the directory at 80.
    const size_t lastNumbers = good.size() - 14 - 8; // last entry's numbers end the directory
    struct Case {
        const char* What;
        std::string Bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", ""});
    cases.push_back({"short", good.substr(0, 11)});
    cases.push_back({"header only", good.substr(0, 12)});
    std::string magic = good;
    magic[3] = 'X';
    cases.push_back({"bad magic", magic});
    std::string version = good;
    SetU32(version, 4, 2);
    cases.push_back({"version 2", version});
    std::string zero = good;
    SetU32(zero, 8, 0);
    cases.push_back({"count 0", zero});
    std::string many = good;
    SetU32(many, 8, 4);
    cases.push_back({"count beyond the directory", many});
    std::string huge = good;
    SetU32(huge, 8, 0xFFFFFFFF);
    cases.push_back({"count 2^32-1", huge});
    // These are the header-only bytes again: with count 3 the reader reaches the end where the
    // first name length byte should be.
    cases.push_back({"no byte for a name length", good.substr(0, 12)});
    // Header, the length byte and only four of the twelve name bytes.
    std::string name = good.substr(0, firstEntry + 5);
    cases.push_back({"name past the end", name});
    // The name is complete but only six of the eight number bytes follow it.
    cases.push_back({"numbers past the end", good.substr(0, firstNumbers + 6)});
    std::string past = good;
    // The first entry's size becomes the whole container's length, so its offset plus size
    // overshoots the end.
    SetU32(past, firstNumbers + 4, uint32_t(good.size())); // size of the whole container
    cases.push_back({"offset plus size past the end", past});
    std::string offsetPast = good;
    SetU32(offsetPast, firstNumbers, uint32_t(good.size()) + 1);
    SetU32(offsetPast, firstNumbers + 4, 0);
    cases.push_back({"offset past the end", offsetPast});
    std::string wrap = good;
    // The sum looks in range only when computed in 32 bits; the case requires the reader to reject
    // it.
    SetU32(wrap, firstNumbers, 0xFFFFFFF0u);
    SetU32(wrap, firstNumbers + 4, 0x20); // wraps to 0x10 in 32 bits
    cases.push_back({"32-bit wrap", wrap});
    std::string lastWrap = good;
    SetU32(lastWrap, lastNumbers, 0xFFFFFFFFu);
    SetU32(lastWrap, lastNumbers + 4, 1);
    cases.push_back({"32-bit wrap in the last entry", lastWrap});
    for (const Case& c : cases) {
        const TZTEmojiContainer container(c.Bytes);
        // One bad record invalidates the whole container: Count is 0 and even intact names are not
        // found.
        EXPECT_FALSE(container.Valid()) << c.What;
        EXPECT_EQ(container.Count(), 0) << c.What;
        for (const auto& e : Good) EXPECT_EQ(container.Find(e.Name), std::nullopt) << c.What;
    }
}

TEST(EmojiGfx, ShippedContainerDirectoryHasItsLayout) {
    // ZTResource returns the bytes of the shipped emoji.zteg as a view.
    const std::string_view bytes = ZTResource("emoji.zteg");
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(bytes.substr(0, 4), "ZTEG");
    const TZTEmojiContainer container(bytes);
    ASSERT_TRUE(container.Valid());
    EXPECT_EQ(container.Count(), 443);
    // The directory of 443 names ends where the first picture starts.
    uint32_t firstOffset = 0;
    // The first record's offset follows the 12-byte header, the name length byte at 12 and the
    // name itself.
    std::memcpy(&firstOffset, bytes.data() + 12 + 1 + uint8_t(bytes[12]), 4);
    // 9392 equals 12 plus the sum of 1 + name length + 8 over all 443 records.
    EXPECT_EQ(firstOffset, 9392u);
    EXPECT_EQ(container.Find("emoji_u1f600").has_value(), true);
    EXPECT_EQ(container.Find("emoji_u1f9d1_200d_2695").has_value(), true);
    EXPECT_EQ(ZTEmojiGfxGet("emoji_u1f1e9_1f1ea").has_value(), true);
    // The heart's file name drops its FE0F (emoji_u2764, see FileNames), so a name keeping it has
    // no entry; emoji_u0041 is a plain letter with no picture.
    EXPECT_EQ(ZTEmojiGfxGet("emoji_u2764_fe0f"), std::nullopt);
    EXPECT_EQ(ZTEmojiGfxGet("emoji_u0041"), std::nullopt);
}

TEST(EmojiGfx, EveryCatalogueEntryHasAPalettePicture) {
    for (int32_t i = 0; i < ZTEmojiCount(); ++i) {
        const TZTEmojiInfo e = ZTEmojiInfo(i);
        // The file name derived from each row's code must match a container entry exactly.
        const std::string name = ZTEmojiFileName(e.Code);
        const std::optional<std::string> png = ZTEmojiGfxGet(name);
        ASSERT_TRUE(png.has_value()) << name;
        // IHDR: 8-bit depth, colour type 3 (palette); a tRNS chunk gives transparency.
        ASSERT_GT(png->size(), 33u) << name;
        // Bytes 1 to 3 of the PNG signature are the ASCII letters PNG.
        EXPECT_EQ(png->substr(1, 3), "PNG") << name;
        EXPECT_EQ(uint8_t((*png)[24]), 8) << name;
        EXPECT_EQ(uint8_t((*png)[25]), 3) << name;
        EXPECT_NE(png->find("tRNS"), std::string::npos) << name;
        int w = 0, h = 0, channels = 0;
        // Requesting 4 channels makes stb expand the palette and tRNS to RGBA, so alpha is every
        // fourth byte.
        stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png->data()),
                                                int(png->size()), &w, &h, &channels, 4);
        ASSERT_NE(pixels, nullptr) << name << ": " << stbi_failure_reason();
        EXPECT_EQ(w, 64) << name;
        EXPECT_EQ(h, 64) << name;
        // A transparent corner, and a picture that covers a good part of the square.
        EXPECT_EQ(pixels[3], 0) << name;
        int visible = 0;
        for (int k = 0; k < 64 * 64; ++k) visible += pixels[k * 4 + 3] > 0;
        // More than a tenth of the 4096 pixels, that is at least 410, must have non-zero alpha.
        EXPECT_GT(visible, 64 * 64 / 10) << name;
        stbi_image_free(pixels);
    }
}
