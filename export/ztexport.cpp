// Plain-text output and the filled copy of a document.
#include "export/ztexport.h"

#include <algorithm>

#include "model/ztaddress.h"
#include "model/ztblockwalk.h"

namespace {

bool StartsWithNoCase(std::string_view S, std::string_view APrefix) {
    if (S.size() < APrefix.size()) return false;
    for (size_t i = 0; i < APrefix.size(); ++i) {
        char c = S[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != APrefix[i]) return false;
    }
    return true;
}

// A link keeps its address after the text, unless the text already shows it.
void AppendLinkAddress(std::string& AOut, std::string_view AText, std::string_view AUrl) {
    // An address that ZTSafeLinkUrl turns into an empty string is left out entirely.
    const std::string safe = ZTSafeLinkUrl(AUrl);
    if (safe.empty() || AText == safe) return;
    if (StartsWithNoCase(safe, "mailto:") && AText == std::string_view(safe).substr(7)) return;
    AOut += " (" + safe + ")";
}

// Consecutive text runs with the same Url are joined before anything is written. A link whose text
// changes style midway therefore gets its address once, after its whole text. Images give their
// Text, and every other kind goes through ZTFieldText with an empty second argument and
// ZT_GAP_BLANK.
std::string RunsText(const TZTRunList& ARuns) {
    std::string out;
    int32_t i = 0;
    while (i < ARuns.Count()) {
        const TZTRun& run = ARuns[i];
        if (run.Kind == mrText) {
            std::string text;
            // Runs are compared against the Url of the group's first run. The loop leaves i past
            // the group, so the continue below skips the ++i.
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

// List items and table cells must stay on one line, so line feeds from break runs become spaces.
std::string OneLine(std::string S) {
    std::replace(S.begin(), S.end(), '\n', ' ');
    return S;
}

// Prefixes the first line and every line after a line feed; "a\nb" becomes "> a\n> b".
std::string QuoteLines(const std::string& AText) {
    std::string out = "> ";
    for (char c : AText) {
        out += c;
        if (c == '\n') out += "> ";
    }
    return out;
}

// Blocks must come in document order: FWalk.Next tracks list and quote nesting across calls, and
// the numbering depends on the block before.
class TTextWriter {
public:
    void Block(const TZTBlock& ABlock);
    std::string Finish() { return std::move(FOut); }

private:
    void Add(std::string_view APiece, int ABreaks);
    std::string ListItem(const TZTBlockStep& AStep);

    TZTBlockWalk FWalk;
    std::string FOut;
    bool FFirst = true;
    // The block before, when it was an ordered item: its level and number.
    bool FLastOrdered = false;
    int32_t FLastLevel = 0;
    int64_t FLastNumber = 0;
};

// The first piece gets no line feeds before it. Two give a blank line between blocks; one keeps
// list items and quoted paragraphs adjacent.
void TTextWriter::Add(std::string_view APiece, int ABreaks) {
    if (!FFirst) FOut.append(size_t(ABreaks), '\n');
    FFirst = false;
    FOut += APiece;
}

// Items indent by their own level. Plain text counts on only from an ordered item
// directly before at the same level, so a document that is not consistently
// numbered keeps the numbers its items carry after a nested list.
std::string TTextWriter::ListItem(const TZTBlockStep& AStep) {
    const TZTBlock& item = *AStep.Block;
    // The indent uses the walk's level, two spaces per step, while the continuation check below
    // compares the items' own Level.
    std::string piece(size_t(AStep.Level) * 2, ' ');
    if (!item.Ordered) {
        piece += "- ";
    } else {
        const bool continues = FLastOrdered && FLastLevel == item.Level;
        // Three ordered level-0 items in a row that all carry Number 1 print 1., 2., 3. A level-0
        // item after a nested item falls back to its own Number.
        FLastNumber = continues ? FLastNumber + 1 : item.Number;
        piece += std::to_string(FLastNumber) + ". ";
    }
    FLastLevel = item.Level;
    FLastOrdered = item.Ordered;
    return piece + OneLine(RunsText(item.Runs));
}

void TTextWriter::Block(const TZTBlock& ABlock) {
    const TZTBlockStep& step = FWalk.Next(ABlock);
    // Any block that is not a list item breaks the count, so the next ordered item starts from its
    // own Number.
    if (ABlock.Kind != mbListItem) FLastOrdered = false;
    switch (ABlock.Kind) {
    case mbParagraph:
    case mbHeading:
        Add(RunsText(ABlock.Runs), 2);
        break;
    case mbQuote: {
        const std::string text = QuoteLines(RunsText(ABlock.Runs));
        // A quote that goes on from the block before is joined by one line feed and a bare ">"
        // line, so both paragraphs stay in one quote.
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
        Add(ListItem(step), step.ListGoesOn ? 1 : 2);
        break;
    case mbTable: {
        std::string rows;
        // Rows are separated by line feeds and cells by " | "; no separator line follows the
        // header row.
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
}

} // namespace

std::string ZTToPlainText(const TZTDocument& ADoc) {
    TTextWriter writer;
    for (int32_t i = 0; i < ADoc.Count(); ++i) writer.Block(ADoc.Blocks(i));
    return writer.Finish();
}

// AEvent is moved and AEnv copied into the lambda, so the resolver stays usable after the
// arguments are gone. A name the event answers false for falls back to the built-in fields.
TZTFieldResolver ZTFieldResolverWithBuiltins(TZTFieldResolver AEvent,
                                             const TZTFieldEnvironment& AEnv) {
    return [event = std::move(AEvent), env = AEnv](const std::string& AName, std::string& AValue) {
        if (event && event(AName, AValue)) return true;
        return ZTBuiltinField(AName, AValue, env);
    };
}

std::unique_ptr<TZTDocument> ZTCloneDocument(const TZTDocument& ADoc) {
    auto copy = std::make_unique<TZTDocument>();
    for (int32_t i = 0; i < ADoc.Count(); ++i)
        copy->InsertBlockObject(copy->Count(), ADoc.Blocks(i).Clone());
    return copy;
}

std::unique_ptr<TZTDocument> ZTFilledDocument(const TZTDocument& ADoc,
                                              const TZTFieldResolver& AResolver) {
    // The fields are flattened in the clone, so ADoc itself is left unchanged.
    auto filled = ZTCloneDocument(ADoc);
    ZTFlattenFields(*filled, AResolver, ZT_GAP_BLANK);
    return filled;
}
