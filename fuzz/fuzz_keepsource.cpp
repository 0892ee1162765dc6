// Kept-source writing of arbitrary bytes: unedited, the text comes back as read
// (NUL bytes aside) unless it held a blank paragraph the writer leaves out; edited
// (a block deleted, one changed, one added), the kept-source text reads back as
// the normal writer's does.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/ztparser.h"
#include "model/ztsourcemap.h"
#include "model/ztwriter.h"

namespace {

[[noreturn]] void Fail(const char* AWhat, std::string_view AInput, const std::string& AKept) {
    std::fprintf(stderr, "%s\n--- input:\n%.*s\n--- kept:\n%s\n", AWhat, int(AInput.size()),
                 AInput.data(), AKept.c_str());
    std::abort();
}

// What a text reads as, written normally: equal for equal documents.
std::string ReadNormalised(const std::string& AText, bool AForeign) {
    TZTDocument doc;
    TZTSourceMap map; // a byte-order mark is no text
    ZTParseMarkdown(AText, doc, TZTReadOptions{.Align = true, .Foreign = AForeign, .Source = &map});
    return ZTWriteMarkdown(doc);
}

bool HoldsBlankParagraph(const TZTDocument& ADoc) {
    for (int32_t i = 0; i < ADoc.Count(); ++i)
        if (ADoc.Blocks(i).Kind == mbParagraph && ZTIsBlankParagraph(ADoc.Blocks(i))) return true;
    return false;
}

void Edit(TZTDocument& ADoc, uint8_t ASeed) {
    const int32_t n = ADoc.Count();
    if (n == 0) return;
    ADoc.DeleteBlock(ASeed % n);
    if (ADoc.Count() > 0) {
        TZTBlock& b = ADoc.Blocks((ASeed / 7) % ADoc.Count());
        if (b.HasRuns()) b.Runs.AddText("x", {}, {});
    }
    ADoc.InsertBlock((ASeed / 3) % (ADoc.Count() + 1), mbParagraph).Runs.AddText("new", {}, {});
    ADoc.RenumberLists(0, ADoc.Count() - 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    const std::string_view input(reinterpret_cast<const char*>(AData), ASize);
    std::string withoutNul(input);
    std::erase(withoutNul, '\0');
    for (bool foreign : {false, true}) {
        TZTDocument doc;
        TZTSourceMap map;
        ZTParseMarkdown(input, doc,
                        TZTReadOptions{.Align = true, .Foreign = foreign, .Source = &map});
        const std::string kept = ZTWriteMarkdown(doc, map);
        if (map.Valid() && kept != withoutNul && !HoldsBlankParagraph(doc))
            Fail("unedited text changed", input, kept);
        Edit(doc, ASize > 0 ? AData[0] : 0);
        const std::string edited = ZTWriteMarkdown(doc, map);
        if (ReadNormalised(edited, foreign) != ReadNormalised(ZTWriteMarkdown(doc), foreign))
            Fail("kept text reads differently", input, edited);
    }
    return 0;
}
