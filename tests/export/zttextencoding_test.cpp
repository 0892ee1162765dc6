// Telling UTF-8 text from other bytes, and reading the rest as Windows-1252.
#include <gtest/gtest.h>

#include "export/zttextencoding.h"

namespace {

TEST(ZTTextEncoding, ChecksTable) {
    struct TCase {
        std::string Bytes;
        int64_t Invalid, Nul;
    };
    const TCase Cases[] = {
        {"", 0, 0},
        {"plain ASCII\n", 0, 0},
        {"Grüße € 😀", 0, 0},
        {"Gr\xFC\xDF"
         "e",
         2, 0},                         // Windows-1252
        {std::string("a\0b", 3), 0, 1}, // NUL is valid UTF-8, but no text
        {"\xC0\x80", 2, 0},             // overlong NUL
        {"\xE0\x80\xAF", 3, 0},         // overlong slash
        {"\xED\xA0\x80", 3, 0},         // surrogate
        {"\xF4\x90\x80\x80", 4, 0},     // above U+10FFFF
        {"\xE2\x82", 2, 0},             // cut short at the end
        {"\xE2\x82x", 2, 0},            // cut short inside
        {"\x80\xBF", 2, 0},             // lone continuation bytes
        {"\xEF\xBB\xBFtext", 0, 0},     // byte-order mark
    };
    for (const TCase& C : Cases) {
        const TZTTextCheck R = ZTCheckUtf8Text(C.Bytes);
        EXPECT_EQ(R.InvalidBytes, C.Invalid) << C.Bytes;
        EXPECT_EQ(R.NulBytes, C.Nul) << C.Bytes;
        EXPECT_EQ(R.IsUtf8Text(), C.Invalid == 0 && C.Nul == 0);
    }
}

TEST(ZTTextEncoding, LegacyBytesBecomeTheirCharacters) {
    EXPECT_EQ(ZTLegacyToUtf8("Gr\xFC\xDF"
                             "e \x80 \x93zitiert\x94"),
              "Grüße € “zitiert”");
    EXPECT_EQ(ZTLegacyToUtf8("schon UTF-8: ä, aber \xE4"), "schon UTF-8: ä, aber ä");
    EXPECT_EQ(ZTLegacyToUtf8(std::string("a\0b\x81", 4)), "a\xEF\xBF\xBD"
                                                          "b\xEF\xBF\xBD");
    // Whatever comes in, valid UTF-8 text without NUL comes out.
    std::string All;
    for (int B = 0; B < 256; ++B) All += char(B);
    const std::string Out = ZTLegacyToUtf8(All + All);
    EXPECT_TRUE(ZTCheckUtf8Text(Out).IsUtf8Text());
    EXPECT_EQ(ZTLegacyToUtf8(Out), Out);
}

} // namespace
