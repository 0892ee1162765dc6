// Plain-text output.
#include "export/ztplaintext.h"

#include <algorithm>

#include "model/ztaddress.h"
#include "model/ztblockwalk.h"
#include "model/ztchars.h"
#include "model/ztfields.h"

namespace {

// A link keeps its address after the text, unless the text already shows it.
void AppendLinkAddress(std::string& AOut, std::string_view AText, std::string_view AUrl) {
    const std::string safe = ZTSafeLinkUrl(AUrl);
    if (safe.empty() || AText == safe) return;
    if (ZTStartsWithNoCase(safe, "mailto:") && AText == std::string_view(safe).substr(7)) return;
    AOut += " (" + safe + ")";
}

std::string RunsText(const TZTRunList& ARuns) {
    std::string out;
    int32_t i = 0;
    while (i < ARuns.Count()) {
        const TZTRun& run = ARuns[i];
        if (run.Kind == mrText) {
            std::string text;
            for (; i < ARuns.Count() && ARuns[i].Kind == mrText && ARuns[i].Url == run.Url; ++i)
                text += ARuns[i].Text;
            out += text;
            if (!run.Url.empty()) AppendLinkAddress(out, text, run.Url);
            continue;
        }
        switch (run.Kind) {
        case mrImage:
            out += run.Text;
            break;
        case mrBreak:
            out += '\n';
            break;
        default:
            out += ZTFieldText(run, {}, ZT_GAP_BLANK);
            break;
        }
        ++i;
    }
    return out;
}

std::string OneLine(std::string S) {
    std::replace(S.begin(), S.end(), '\n', ' ');
    return S;
}

std::string QuoteLines(const std::string& AText) {
    std::string out = "> ";
    for (char c : AText) {
        out += c;
        if (c == '\n') out += "> ";
    }
    return out;
}

class TTextWriter {
public:
    void Block(const TZTBlock& ABlock);
    std::string Finish() { return std::move(FOut); }

private:
    void Add(std::string_view APiece, int ABreaks);
    void ListItem(const TZTBlockStep& AStep);

    TZTBlockWalk FWalk;
    std::string FOut;
    bool FFirst = true;
    // The block before, when it was a list item, and the number it showed.
    const TZTBlock* FPrevItem = nullptr;
    int64_t FPrevNumber = 0;
};

void TTextWriter::Add(std::string_view APiece, int ABreaks) {
    if (!FFirst) FOut.append(size_t(ABreaks), '\n');
    FFirst = false;
    FOut += APiece;
}

// Plain text shows the items as they are stored: indented by their own Level
// (not the nesting an output with containers makes of it), counting on only from
// an ordered item directly before at the same level, so a document that is not
// consistently numbered keeps the numbers its items carry after a nested list.
void TTextWriter::ListItem(const TZTBlockStep& AStep) {
    const TZTBlock& item = *AStep.Block;
    const TZTBlock* prev = FPrevItem;
    std::string piece(size_t(AStep.Level) * 2, ' ');
    if (!item.Ordered) {
        piece += "- ";
    } else {
        const bool continues = prev && prev->Ordered && prev->Level == item.Level;
        FPrevNumber = continues ? FPrevNumber + 1 : item.Number;
        piece += std::to_string(FPrevNumber) + ". ";
    }
    piece += OneLine(RunsText(item.Runs));
    // A switch between bullets and numbers from one top-level item to the next starts a new list.
    const bool sameList =
        prev && !(item.Level == 0 && prev->Level == 0 && item.Ordered != prev->Ordered);
    Add(piece, sameList ? 1 : 2);
}

void TTextWriter::Block(const TZTBlock& ABlock) {
    const TZTBlockStep& step = FWalk.Next(ABlock);
    switch (ABlock.Kind) {
    case mbParagraph:
    case mbHeading:
        Add(RunsText(ABlock.Runs), 2);
        break;
    case mbQuote: {
        const std::string text = QuoteLines(RunsText(ABlock.Runs));
        if (step.QuoteOpens)
            Add(text, 2);
        else
            Add(">\n" + text, 1);
        break;
    }
    case mbCodeBlock:
        Add(ABlock.Code, 2);
        break;
    case mbListItem:
        ListItem(step);
        break;
    case mbTable: {
        std::string rows;
        for (size_t r = 0; r < ABlock.Rows.size(); ++r) {
            if (r > 0) rows += '\n';
            const auto& cells = ABlock.Rows[r]->Cells;
            for (size_t c = 0; c < cells.size(); ++c) {
                if (c > 0) rows += " | ";
                rows += OneLine(RunsText(cells[c]->Runs));
            }
        }
        Add(rows, 2);
        break;
    }
    case mbRule:
        Add("---", 2);
        break;
    }
    FPrevItem = ABlock.Kind == mbListItem ? &ABlock : nullptr;
}

} // namespace

std::string ZTToPlainText(const TZTDocument& ADoc) {
    TTextWriter writer;
    for (int32_t i = 0; i < ADoc.Count(); ++i) writer.Block(ADoc.Blocks(i));
    return writer.Finish();
}
