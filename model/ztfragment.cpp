/*
 * Converts plain text into paragraph blocks and repairs the nesting of blocks after they land in a
 * document. ZTPlainTextToDocument splits lines and passes each one to AddLine to clean it.
 * ZTRepairNesting works forward through a range, so each block's fix uses the already repaired
 * block before it.
 */
#include "model/ztfragment.h"

#include <algorithm>

#include "model/zttext.h"

namespace {

void AddLine(std::string_view ALine, TZTDocument& ADoc) {
    std::string s;
    s.reserve(ALine.size());
    for (const char c : ALine) {
        if (c == '\t')
            s += "    ";
        else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
            s += c;
    }
    s = ZTTrimSpaces(s);
    // A line that is blank after trimming adds no block.
    if (!s.empty()) ADoc.AddBlock(mbParagraph).Runs.AddText(s, {}, "");
}

} // namespace

void ZTPlainTextToDocument(std::string_view AText, TZTDocument& ADoc) {
    ADoc.Clear();
    size_t start = 0;
    while (start < AText.size()) {
        // A missing line end gives npos, which min turns into the text's end.
        const size_t end = std::min(AText.find_first_of("\r\n", start), AText.size());
        AddLine(AText.substr(start, end - start), ADoc);
        start = end + 1;
        // CR LF is consumed as one line end, so it yields no extra empty line.
        if (end + 1 < AText.size() && AText[end] == '\r' && AText[end + 1] == '\n') ++start;
    }
}

void ZTRepairNesting(TZTDocument& ADoc, int32_t AFrom, int32_t ATo) {
    // AFrom is raised to 0 and ATo may lie past the end; the first block still checks the block
    // just before AFrom.
    for (int32_t i = std::max(AFrom, 0); i <= ATo && i < ADoc.Count(); ++i) {
        TZTBlock& b = ADoc.Blocks(i);
        const TZTBlock* prev = i > 0 ? &ADoc.Blocks(i - 1) : nullptr;
        if (b.Kind == mbListItem)
            b.Level =
                prev && prev->Kind == mbListItem ? std::clamp(b.Level, 0, prev->Level + 1) : 0;
        if (b.Kind == mbQuote) b.Joined = b.Joined && prev && prev->Kind == mbQuote;
    }
}
