// Case folding as link labels are compared with it.
#include <gtest/gtest.h>

#include "model/ztcasefold.h"

namespace {

TEST(CaseFold, FoldsWhatCommonMarkFolds) {
    const struct {
        const char* Text;
        const char* Folded;
    } Cases[] = {
        {"ABC xyz 09 [_]", "abc xyz 09 [_]"},
        {"ÄÖÜ äöü", "äöü äöü"},
        {"ÀÉÎÕÞ ÿŸ", "àéîõþ ÿÿ"},
        {"Straße STRASSE ẞ", "strasse strasse ss"},   // full folding: one letter, two
        {"ŁÓDŹ Čeština ĲSSEL", "łódź čeština ĳssel"}, // Latin Extended-A
        {"ſ µ", "s μ"},                               // fold to letters of other blocks
        {"ΣΊΣΥΦΟΣ σοφός", "σίσυφοσ σοφόσ"},           // final sigma too
        {"ΐ", "ι\u0308\u0301"},
        {"МОСКВА Ёж ЇЖАК", "москва ёж їжак"},
        {"ԱՐԵՎ", "արեվ"},
        {"ẠḄ ﬁ ﬀ", "ạḅ fi ff"},
        {"ＡＢＣ", "ａｂｃ"},
        {"İ", "i\u0307"},
        // Kept: other scripts, already folded text and bytes that are not UTF-8.
        {"日本 ქართ ǅ", "日本 ქართ ǅ"},
        {"\xC3 A \xFF\x80", "\xC3 a \xFF\x80"},
        {"", ""},
    };
    for (const auto& c : Cases) EXPECT_EQ(ZTFoldCase(c.Text), c.Folded) << c.Text;
}

} // namespace
