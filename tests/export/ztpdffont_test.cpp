// The TrueType reader, the built-in font container and the zlib helpers.
#include <gtest/gtest.h>

#include <fstream>

#include "export/ztpdffont.h"
#include "export/ztzlib.h"
#include "ztpdftestbytes.h"

namespace {

// Builds a TrueType file from the description, parses it, and returns null when Parse refuses it.
std::unique_ptr<TZTPdfFont> Parsed(const TZTTestFont& AFont) {
    auto font = std::make_unique<TZTPdfFont>(ZTMakeTestFont(AFont), std::string(), false);
    return font->Parse() ? std::move(font) : nullptr;
}

// Appends V little-endian: 0x01020304 gives the bytes 04 03 02 01.
void Le32(std::string& S, uint32_t V) {
    for (int i = 0; i < 4; ++i) S += char(V >> (8 * i));
}

// A container of the given entries: (name, TrueType bytes), data after the directory.
std::string Container(const std::vector<std::pair<std::string, std::string>>& AEntries,
                      uint32_t AVersion = 1) {
    // The directory is a 12-byte header (magic, version, count) plus, per entry, one length byte,
    // the name and three 32-bit numbers. For example, entries sans and mono give 12 + 17 + 17 =
    // 46, where the first data starts.
    size_t dir = 12;
    for (auto& e : AEntries) dir += 13 + e.first.size();
    std::string head = "ZTPF", data;
    Le32(head, AVersion);
    Le32(head, uint32_t(AEntries.size()));
    for (auto& [name, raw] : AEntries) {
        // Each entry records its absolute data offset, its compressed size and its raw size, and
        // its data is stored compressed.
        const std::string z = ZTZCompress(raw);
        head += char(name.size());
        head += name;
        Le32(head, uint32_t(dir + data.size()));
        Le32(head, uint32_t(z.size()));
        Le32(head, uint32_t(raw.size()));
        data += z;
    }
    return head + data;
}

TEST(ZTPdfFont, BuiltinFacesCarryTheLiberationMetrics) {
    const TZTPdfFont* sans = ZTPdfBuiltinFont(pfSans);
    const TZTPdfFont* mono = ZTPdfBuiltinFont(pfMono);
    ASSERT_TRUE(sans && mono);
    EXPECT_TRUE(sans->Builtin());
    EXPECT_EQ(sans->UnitsPerEm(), 2048);
    EXPECT_EQ(sans->Ascent(), 905);
    EXPECT_EQ(sans->Descent(), 211);
    EXPECT_EQ(sans->CapHeight(), 687);
    EXPECT_EQ((std::array{sans->BBox(0), sans->BBox(1), sans->BBox(2), sans->BBox(3)}),
              (std::array{-203, -211, 1022, 905}));
    EXPECT_EQ(mono->Ascent(), 832);
    EXPECT_EQ(mono->Descent(), 300);
    EXPECT_EQ(mono->CapHeight(), 658);
    EXPECT_EQ((std::array{mono->BBox(0), mono->BBox(1), mono->BBox(2), mono->BBox(3)}),
              (std::array{-189, -222, 655, 832}));
    // Sans advances differ by letter, while mono gives 600 to each of the same three characters.
    EXPECT_EQ(sans->Advance(sans->Glyph(' ')), 278);
    EXPECT_EQ(sans->Advance(sans->Glyph('A')), 667);
    EXPECT_EQ(sans->Advance(sans->Glyph('0')), 556);
    for (const uint32_t cp : {uint32_t(' '), uint32_t('A'), uint32_t('0')})
        EXPECT_EQ(mono->Advance(mono->Glyph(cp)), 600);
    // A box index past 3 gives 0.
    EXPECT_EQ(sans->BBox(4), 0);
    // Every built-in face has between 600 and 620 glyphs, lacks the emoji, and has both the euro
    // sign and omega.
    for (int f = 0; f < ZT_PDF_FACE_COUNT; ++f) {
        const TZTPdfFont* font = ZTPdfBuiltinFont(TZTPdfFace(f));
        ASSERT_NE(font, nullptr) << f;
        EXPECT_GE(font->NumGlyphs(), 600) << f;
        EXPECT_LE(font->NumGlyphs(), 620) << f;
        EXPECT_EQ(font->Glyph(0x1F600), 0) << f;
        EXPECT_NE(font->Glyph(0x20AC), 0) << f; // €
        EXPECT_NE(font->Glyph(0x03A9), 0) << f; // Ω
        // The stored stream is handed out as it is.
        EXPECT_EQ(font->GetZData().substr(0, 2), "\x78\xDA") << f;
        // Decompressing with the raw size gives back the raw font bytes exactly.
        EXPECT_EQ(ZTZDecompress(font->GetZData(), int64_t(font->Raw().size())), font->Raw());
    }
    // The mono face lacks U+2016 and answers with glyph 0.
    EXPECT_EQ(ZTPdfBuiltinFont(pfMono)->Glyph(0x2016), 0);
}

TEST(ZTPdfFont, ReaderAnswersFromItsTables) {
    // The default test font maps A to 1 and B to 2 through a format 4 table; every other code
    // point gives glyph 0.
    const auto font = Parsed({});
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->CmapFormat(), 4);
    EXPECT_EQ(font->Glyph('A'), 1);
    EXPECT_EQ(font->Glyph('B'), 2);
    EXPECT_EQ(font->Glyph('C'), 0);
    EXPECT_EQ(font->Glyph(0x1F600), 0);
    EXPECT_EQ(font->Advance(0), 500);
    EXPECT_EQ(font->Advance(1), 278);
    // Glyphs past the long metrics take the last one; negative ones the first.
    EXPECT_EQ(font->Advance(3), 556);
    EXPECT_EQ(font->Advance(99), 556);
    EXPECT_EQ(font->Advance(-1), 500);
    EXPECT_EQ(font->CapHeight(), 687);
}

// With both tables present, the format 12 one answers. So A now maps to 2, and B, which it lacks,
// maps to 0.
TEST(ZTPdfFont, Format12WinsOverFormat4) {
    TZTTestFont f;
    f.Cmap12 = {{'A', 2}, {0x1F600, 3}};
    const auto font = Parsed(f);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->CmapFormat(), 12);
    EXPECT_EQ(font->Glyph(0x1F600), 3);
    EXPECT_EQ(font->Glyph('A'), 2);
    EXPECT_EQ(font->Glyph('B'), 0);
    f.Cmap12 = {{'A', 2}, {0x1F601, 99}}; // a glyph beyond the glyph count
    EXPECT_EQ(Parsed(f)->Glyph(0x1F601), 0);
}

// 905·7/10 is 633 in integer arithmetic. OS/2 version 1 without a cap height, version 3 with 0,
// and a missing OS/2 table all fall back to it.
TEST(ZTPdfFont, CapHeightFallsBackToSeventyPercentOfTheAscent) {
    TZTTestFont f;
    f.Os2Version = 1;
    EXPECT_EQ(Parsed(f)->CapHeight(), 905 * 7 / 10);
    f.Os2Version = 3;
    f.CapHeight = 0;
    EXPECT_EQ(Parsed(f)->CapHeight(), 905 * 7 / 10);
    f.Drop = {"OS/2"};
    EXPECT_EQ(Parsed(f)->CapHeight(), 905 * 7 / 10);
}

// Each case changes one thing in a good font, and the font must then be refused. The cases cover a
// missing required table, units per em outside 16..16384, a single glyph, long metrics not between
// 1 and the glyph count, and data cut short.
TEST(ZTPdfFont, BrokenFontsAreRefused) {
    struct TCase {
        const char* Name;
        std::function<void(TZTTestFont&)> Change;
    };
    const std::vector<TCase> cases = {
        {"no glyf", [](TZTTestFont& f) { f.Drop = {"glyf"}; }},
        {"no loca", [](TZTTestFont& f) { f.Drop = {"loca"}; }},
        {"no head", [](TZTTestFont& f) { f.Drop = {"head"}; }},
        {"no maxp", [](TZTTestFont& f) { f.Drop = {"maxp"}; }},
        {"no hhea", [](TZTTestFont& f) { f.Drop = {"hhea"}; }},
        {"no hmtx", [](TZTTestFont& f) { f.Drop = {"hmtx"}; }},
        {"no cmap", [](TZTTestFont& f) { f.Drop = {"cmap"}; }},
        {"15 units per em", [](TZTTestFont& f) { f.UnitsPerEm = 15; }},
        {"16385 units per em", [](TZTTestFont& f) { f.UnitsPerEm = 16385; }},
        {"one glyph", [](TZTTestFont& f) { f.NumGlyphs = 1, f.NumHMetrics = 1; }},
        {"no long metric", [](TZTTestFont& f) { f.NumHMetrics = 0; }},
        {"more metrics than glyphs", [](TZTTestFont& f) { f.NumHMetrics = 5; }},
        {"truncated in the tables", [](TZTTestFont& f) { f.Truncate = 200; }},
        {"63 bytes", [](TZTTestFont& f) { f.Truncate = 63; }},
    };
    // Each case starts from a fresh default font.
    for (const TCase& c : cases) {
        TZTTestFont f;
        c.Change(f);
        EXPECT_EQ(Parsed(f), nullptr) << c.Name;
    }
    // 16 and 16384 units per em are the accepted edges.
    TZTTestFont edge;
    edge.UnitsPerEm = 16;
    EXPECT_NE(Parsed(edge), nullptr);
    edge.UnitsPerEm = 16384;
    EXPECT_NE(Parsed(edge), nullptr);
}

TEST(ZTPdfFont, FileLoaderChecksTheSizeFirst) {
    const std::string dir = ::testing::TempDir();
    const auto write = [&](const std::string& AName, const std::string& ABytes) {
        std::ofstream(dir + AName, std::ios::binary) << ABytes;
        return dir + AName;
    };
    const std::string good = ZTMakeTestFont({});
    // A loaded file is not built-in, and its stored stream unpacks to the file's exact bytes.
    // Files of 63 or 64 bytes, a missing file and a folder are all refused.
    auto font = ZTPdfLoadFontFile(write("good.ttf", good));
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->Builtin());
    EXPECT_EQ(ZTZDecompress(font->GetZData(), int64_t(good.size())), good);
    EXPECT_EQ(ZTPdfLoadFontFile(write("short.ttf", good.substr(0, 63))), nullptr);
    EXPECT_EQ(ZTPdfLoadFontFile(write("64.ttf", good.substr(0, 64))), nullptr);
    EXPECT_EQ(ZTPdfLoadFontFile(dir + "missing.ttf"), nullptr);
    EXPECT_EQ(ZTPdfLoadFontFile(dir), nullptr);
}

TEST(ZTPdfFont, ContainerKeepsTheFacesBeforeABrokenEntry) {
    const std::string font = ZTMakeTestFont({});
    // The names sans and mono fill those two faces; any face no entry names stays null.
    TZTPdfFontSet set = ZTPdfReadFontContainer(Container({{"sans", font}, {"mono", font}}));
    EXPECT_TRUE(set[pfSans] && set[pfMono] && !set[pfSansBold]);
    EXPECT_TRUE(set[pfSans]->Builtin());

    std::string broken = Container({{"sans", font}, {"sansb", font}});
    // The second entry's offset points past the end.
    const size_t second = 12 + 13 + 4 + 1 + 5;
    broken[second] = '\xFF', broken[second + 1] = '\xFF', broken[second + 2] = '\xFF';
    set = ZTPdfReadFontContainer(broken);
    // The face read before the broken entry is kept.
    EXPECT_TRUE(set[pfSans] && !set[pfSansBold]);

    struct TCase {
        const char* Name;
        std::string Data;
    };
    std::string badMagic = Container({{"sans", font}});
    badMagic[0] = 'X';
    std::string tooMany = Container({{"sans", font}});
    tooMany[8] = '\x09'; // nine entries announced, one there: the first stays
    // Each of these yields no face at all: wrong magic, version 2, 11 bytes (shorter than the
    // 12-byte header), names that differ in case or are unknown, and an entry that is not a font.
    const std::vector<TCase> cases = {
        {"bad magic", badMagic},
        {"version 2", Container({{"sans", font}}, 2)},
        {"11 bytes", std::string("ZTPF\1\0\0\0\1\0\0", 11)},
        {"other names only", Container({{"Sans", font}, {"serif", font}})},
        {"not a font", Container({{"sans", std::string(100, 'x')}})},
    };
    for (const TCase& c : cases) {
        set = ZTPdfReadFontContainer(c.Data);
        for (const auto& f : set) EXPECT_EQ(f, nullptr) << c.Name;
    }
    EXPECT_NE(ZTPdfReadFontContainer(tooMany)[pfSans], nullptr);
}

// The size given must not exceed the real one. Asking for 999 yields the first 999 bytes, while
// 1001, 0 and 25165825 (24 MiB plus one byte) give an empty string. A cut stream or non-zlib input
// also gives empty, and compressing nothing gives nothing.
TEST(ZTZlib, DecompressNeedsTheExactSize) {
    const std::string text(1000, 'a');
    const std::string z = ZTZCompress(text);
    EXPECT_EQ(z.substr(0, 2), "\x78\xDA");
    EXPECT_EQ(ZTZDecompress(z, 1000), text);
    EXPECT_EQ(ZTZDecompress(z, 999), text.substr(0, 999));
    EXPECT_EQ(ZTZDecompress(z, 1001), "");
    EXPECT_EQ(ZTZDecompress(z, 0), "");
    EXPECT_EQ(ZTZDecompress(z, 25165825), "");
    EXPECT_EQ(ZTZDecompress(z.substr(0, z.size() / 2), 1000), "");
    EXPECT_EQ(ZTZDecompress("not zlib", 10), "");
    EXPECT_EQ(ZTZCompress(""), "");
}

} // namespace
