// Plain-text output and the filled copy of a document.
#include "export/ztexport.h"

#include <algorithm>
#include <array>

#include "model/ztaddress.h"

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
    const std::string safe = ZTSafeLinkUrl(AUrl);
    if (safe.empty() || AText == safe) return;
    if (StartsWithNoCase(safe, "mailto:") && AText == std::string_view(safe).substr(7)) return;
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

constexpr int32_t MaxListLevel = 63;

class TTextWriter {
public:
    void Block(const TZTBlock& ABlock, const TZTBlock* APrev);
    std::string Finish() { return std::move(FOut); }

private:
    void Add(std::string_view APiece, int ABreaks);
    std::string ListItem(const TZTBlock& ABlock, const TZTBlock* APrev);

    std::string FOut;
    bool FFirst = true;
    std::array<int64_t, MaxListLevel + 1> FCounters{};
};

void TTextWriter::Add(std::string_view APiece, int ABreaks) {
    if (!FFirst) FOut.append(size_t(ABreaks), '\n');
    FFirst = false;
    FOut += APiece;
}

// Deep levels share the indent and counter of level 63, so a corrupt level cannot
// blow up the output.
std::string TTextWriter::ListItem(const TZTBlock& ABlock, const TZTBlock* APrev) {
    const int32_t level = std::clamp(ABlock.Level, 0, MaxListLevel);
    std::string piece(size_t(level) * 2, ' ');
    if (!ABlock.Ordered) {
        piece += "- ";
    } else {
        const bool continues =
            APrev && APrev->Kind == mbListItem && APrev->Ordered && APrev->Level == ABlock.Level;
        FCounters[size_t(level)] = continues ? FCounters[size_t(level)] + 1 : ABlock.Number;
        piece += std::to_string(FCounters[size_t(level)]) + ". ";
    }
    return piece + OneLine(RunsText(ABlock.Runs));
}

void TTextWriter::Block(const TZTBlock& ABlock, const TZTBlock* APrev) {
    switch (ABlock.Kind) {
    case mbParagraph:
    case mbHeading:
        Add(RunsText(ABlock.Runs), 2);
        break;
    case mbQuote: {
        const std::string text = QuoteLines(RunsText(ABlock.Runs));
        if (APrev && APrev->Kind == mbQuote && ABlock.Joined)
            Add(">\n" + text, 1);
        else
            Add(text, 2);
        break;
    }
    case mbCodeBlock:
        Add(ABlock.Code, 2);
        break;
    case mbListItem: {
        const bool sameList =
            APrev && APrev->Kind == mbListItem &&
            !(ABlock.Level == 0 && APrev->Level == 0 && ABlock.Ordered != APrev->Ordered);
        Add(ListItem(ABlock, APrev), sameList ? 1 : 2);
        break;
    }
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
}

} // namespace

std::string ZTToPlainText(const TZTDocument& ADoc) {
    TTextWriter writer;
    for (int32_t i = 0; i < ADoc.Count(); ++i)
        writer.Block(ADoc.Blocks(i), i > 0 ? &ADoc.Blocks(i - 1) : nullptr);
    return writer.Finish();
}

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
    auto filled = ZTCloneDocument(ADoc);
    ZTFlattenFields(*filled, AResolver, ZT_GAP_BLANK);
    return filled;
}
