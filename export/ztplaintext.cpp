// Plain-text output.
#include "export/ztplaintext.h"

#include <algorithm>

#include "model/ztaddress.h"
#include "model/ztblockwalk.h"
#include "model/ztchars.h"
#include "model/ztfields.h"
#include "model/zttext.h"

namespace {

// A link keeps its address after the text, unless the text already shows it.
std::string LinkAddress(std::string_view AText, std::string_view AUrl) {
    const std::string safe = ZTSafeLinkUrl(AUrl);
    if (safe.empty() || AText == safe) return {};
    if (ZTStartsWithNoCase(safe, "mailto:") && AText == std::string_view(safe).substr(7)) return {};
    return " (" + safe + ")";
}

// A numbered item counts on from the one directly before it when that is numbered
// too, at the same level; else it shows its own number.
bool CountsOn(const TZTBlock* APrev, const TZTBlock& AItem) {
    return AItem.Ordered && APrev && APrev->Kind == mbListItem && APrev->Ordered &&
           APrev->Level == AItem.Level;
}

class TTextWriter {
public:
    explicit TTextWriter(TZTTextPiece* APiece) : FPiece(APiece) {}
    // Goes on after block AFrom - 1 as if it had written every block up to it.
    void Resume(const TZTDocument& ADoc, int32_t AFrom);
    void Block(const TZTBlock& ABlock, int32_t AIndex);
    std::string Finish() { return std::move(FOut); }

private:
    // Starts a block's piece after ABreaks line feeds (none before the first piece).
    void Start(int ABreaks);
    // Text with its line feeds as the block shows them (FLineFeed).
    void Put(std::string_view AText);
    // A span for what was written since AStart.
    void Record(int64_t AStart, const TZTPos& APos, bool AAtom, int32_t ARun);
    // Document content starting at APos: text, or an atom standing for one character.
    void Text(std::string_view AText, TZTPos APos, int32_t ARun);
    void Atom(std::string_view AText, const TZTPos& APos, int32_t ARun);
    void Runs(const TZTRunList& ARuns, TZTPos APos);
    void ListItem(const TZTBlockStep& AStep, int32_t AIndex);
    void Table(const TZTBlock& ABlock, int32_t AIndex);

    // Receives spans and block starts; null for the text alone.
    TZTTextPiece* FPiece;
    TZTBlockWalk FWalk;
    std::string FOut;
    bool FFirst = true;
    // What a line feed inside the block becomes: a quote repeats its mark, a list
    // item or table cell stays on one line.
    std::string_view FLineFeed = "\n";
    // The block before, when it was a list item, and the number it showed.
    const TZTBlock* FPrevItem = nullptr;
    int64_t FPrevNumber = 0;
};

void TTextWriter::Start(int ABreaks) {
    if (!FFirst) FOut.append(size_t(ABreaks), '\n');
    FFirst = false;
}

void TTextWriter::Put(std::string_view AText) {
    for (char c : AText) {
        if (c == '\n')
            FOut += FLineFeed;
        else
            FOut += c;
    }
}

void TTextWriter::Record(int64_t AStart, const TZTPos& APos, bool AAtom, int32_t ARun) {
    if (FPiece) FPiece->Spans.push_back({AStart, int64_t(FOut.size()) - AStart, APos, AAtom, ARun});
}

void TTextWriter::Atom(std::string_view AText, const TZTPos& APos, int32_t ARun) {
    const int64_t start = int64_t(FOut.size());
    Put(AText);
    Record(start, APos, true, ARun);
}

// A line feed in text stands for itself; what the block puts after it (a quote's
// "> ") is no part of the document, so the span ends there.
void TTextWriter::Text(std::string_view AText, TZTPos APos, int32_t ARun) {
    size_t from = 0;
    do {
        const size_t feed = AText.find('\n', from);
        const size_t end = feed == std::string_view::npos ? AText.size() : feed + 1;
        const std::string_view piece = AText.substr(from, end - from);
        const int64_t start = int64_t(FOut.size());
        FOut += piece;
        if (feed != std::string_view::npos) FOut.back() = FLineFeed[0];
        Record(start, APos, false, ARun);
        if (feed != std::string_view::npos) FOut += FLineFeed.substr(1);
        if (FPiece) APos.Offset += int32_t(ZTUTF8Length(piece));
        from = end;
    } while (from < AText.size());
}

void TTextWriter::Runs(const TZTRunList& ARuns, TZTPos APos) {
    // The container's place in the text, also when it is empty.
    Record(int64_t(FOut.size()), APos, false, -1);
    int32_t i = 0;
    while (i < ARuns.Count()) {
        const TZTRun& run = ARuns[i];
        if (run.Kind == mrText) {
            std::string text;
            for (; i < ARuns.Count() && ARuns[i].Kind == mrText && ARuns[i].Url == run.Url; ++i) {
                Text(ARuns[i].Text, APos, i);
                // Positions only matter to the spans.
                if (FPiece) APos.Offset += int32_t(ZTUTF8Length(ARuns[i].Text));
                text += ARuns[i].Text;
            }
            if (!run.Url.empty()) Put(LinkAddress(text, run.Url));
            continue;
        }
        switch (run.Kind) {
        case mrImage:
            Atom(run.Text, APos, i);
            break;
        case mrBreak:
            Text("\n", APos, i);
            break;
        default:
            Atom(ZTFieldText(run, {}, ZT_GAP_BLANK), APos, i);
            break;
        }
        ++APos.Offset;
        ++i;
    }
}

// Plain text shows the items as they are stored: indented by their own Level
// (not the nesting an output with containers makes of it), counting on only from
// an ordered item directly before at the same level, so a document that is not
// consistently numbered keeps the numbers its items carry after a nested list.
void TTextWriter::ListItem(const TZTBlockStep& AStep, int32_t AIndex) {
    const TZTBlock& item = *AStep.Block;
    const TZTBlock* prev = FPrevItem;
    // A switch between bullets and numbers from one top-level item to the next starts a new list.
    const bool sameList =
        prev && !(item.Level == 0 && prev->Level == 0 && item.Ordered != prev->Ordered);
    Start(sameList ? 1 : 2);
    FOut.append(size_t(AStep.Level) * 2, ' ');
    if (!item.Ordered) {
        FOut += "- ";
    } else {
        FPrevNumber = CountsOn(prev, item) ? FPrevNumber + 1 : item.Number;
        FOut += std::to_string(FPrevNumber) + ". ";
    }
    FLineFeed = " ";
    Runs(item.Runs, ZTPos(AIndex, 0, 0));
}

void TTextWriter::Table(const TZTBlock& ABlock, int32_t AIndex) {
    Start(2);
    FLineFeed = " ";
    const int32_t cols = ZTTableColCount(ABlock);
    for (size_t r = 0; r < ABlock.Rows.size(); ++r) {
        if (r > 0) FOut += '\n';
        const auto& cells = ABlock.Rows[r]->Cells;
        for (size_t c = 0; c < cells.size(); ++c) {
            if (c > 0) FOut += " | ";
            Runs(cells[c]->Runs, ZTPos(AIndex, int32_t(r) * cols + int32_t(c), 0));
        }
    }
}

// What a block writes depends on the block before it alone (separators, a quote's
// opening, whether a list goes on), and a numbered item on the number the item
// before it showed, found by walking back over the items it counts on from.
void TTextWriter::Resume(const TZTDocument& ADoc, int32_t AFrom) {
    if (AFrom <= 0) return;
    const TZTBlock& prev = ADoc.Blocks(AFrom - 1);
    FFirst = false;
    FWalk.Next(prev);
    if (prev.Kind != mbListItem) return;
    FPrevItem = &prev;
    int32_t first = AFrom - 1;
    while (first > 0 && CountsOn(&ADoc.Blocks(first - 1), ADoc.Blocks(first))) --first;
    FPrevNumber = int64_t(ADoc.Blocks(first).Number) + (AFrom - 1 - first);
}

void TTextWriter::Block(const TZTBlock& ABlock, int32_t AIndex) {
    if (FPiece) FPiece->BlockStarts.push_back(int64_t(FOut.size()));
    const TZTBlockStep& step = FWalk.Next(ABlock);
    FLineFeed = ABlock.Kind == mbQuote ? "\n> " : "\n";
    switch (ABlock.Kind) {
    case mbParagraph:
    case mbHeading:
        Start(2);
        Runs(ABlock.Runs, ZTPos(AIndex, 0, 0));
        break;
    case mbQuote:
        if (step.QuoteOpens) {
            Start(2);
        } else {
            Start(1);
            FOut += ">\n";
        }
        FOut += "> ";
        Runs(ABlock.Runs, ZTPos(AIndex, 0, 0));
        break;
    case mbCodeBlock:
        Start(2);
        Text(ABlock.Code, ZTPos(AIndex, 0, 0), -1);
        break;
    case mbListItem:
        ListItem(step, AIndex);
        break;
    case mbTable:
        Table(ABlock, AIndex);
        break;
    case mbRule:
        Start(2);
        FOut += "---";
        break;
    }
    FPrevItem = ABlock.Kind == mbListItem ? &ABlock : nullptr;
}

} // namespace

std::string ZTToPlainText(const TZTDocument& ADoc) {
    TTextWriter writer(nullptr);
    for (int32_t i = 0; i < ADoc.Count(); ++i) writer.Block(ADoc.Blocks(i), i);
    return writer.Finish();
}

TZTTextPiece ZTPlainTextPiece(const TZTDocument& ADoc, int32_t AFrom, int32_t ATo) {
    TZTTextPiece piece;
    AFrom = std::clamp(AFrom, 0, ADoc.Count());
    ATo = std::clamp(ATo, AFrom, ADoc.Count());
    TTextWriter writer(&piece);
    writer.Resume(ADoc, AFrom);
    for (int32_t i = AFrom; i < ATo; ++i) writer.Block(ADoc.Blocks(i), i);
    piece.Text = writer.Finish();
    return piece;
}
