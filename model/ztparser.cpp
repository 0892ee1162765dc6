#include "model/ztparser.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "model/ztblockwalk.h"
#include "model/ztchars.h"
#include "model/ztinline.h"
#include "model/ztlinkrefs.h"
#include "model/ztpipetable.h"
#include "model/ztsourcemap.h"

namespace {

// One input line. Leading tabs are expanded (to the next multiple of four) only to
// measure the indent that decides block structure; the text keeps its tabs.
struct TLine {
    std::string_view Text;
    int64_t Indent = 0; // columns before the first character that is not a blank
    size_t Start = 0;   // byte index of that character

    bool Blank() const { return Start == Text.size(); }
    char First() const { return Start < Text.size() ? Text[Start] : '\0'; }
    std::string_view Rest() const { return Text.substr(Start); }
};

TLine MakeLine(std::string_view AText) {
    TLine line;
    line.Text = AText;
    size_t p = 0;
    int64_t col = 0;
    while (p < AText.size() && ZTIsBlank(AText[p])) {
        col = AText[p] == '\t' ? (col / 4 + 1) * 4 : col + 1;
        ++p;
    }
    line.Indent = col;
    line.Start = p;
    return line;
}

// Lines end at CR LF, LF or a lone CR; a break at the very end adds no line.
std::vector<TLine> SplitLines(std::string_view S) {
    std::vector<TLine> lines;
    const bool hasCR = std::memchr(S.data(), '\r', S.size()) != nullptr;
    size_t p = 0;
    while (p < S.size()) {
        size_t end = hasCR ? S.find_first_of("\r\n", p) : S.find('\n', p);
        if (end == std::string_view::npos) end = S.size();
        lines.push_back(MakeLine(S.substr(p, end - p)));
        p = end + 1;
        if (end + 1 < S.size() && S[end] == '\r' && S[end + 1] == '\n') ++p;
    }
    return lines;
}

// The line as seen by a list item whose text starts at column AColumn.
TLine Shifted(TLine L, int64_t AColumn) {
    L.Indent = std::max<int64_t>(L.Indent - AColumn, 0);
    return L;
}

struct TFence {
    char Ch = 0;
    size_t Length = 0;
    int64_t Indent = 0;
    std::string_view Info;
};

size_t RunLength(std::string_view S, size_t AAt, char C) {
    size_t p = AAt;
    while (p < S.size() && S[p] == C) ++p;
    return p - AAt;
}

std::optional<TFence> FenceOpening(const TLine& L) {
    const char c = L.First();
    if (L.Indent > 3 || (c != '`' && c != '~')) return std::nullopt;
    const size_t len = RunLength(L.Text, L.Start, c);
    if (len < 3) return std::nullopt;
    const std::string_view info = ZTTrimBlanks(L.Text.substr(L.Start + len));
    if (c == '`' && info.find('`') != std::string_view::npos) return std::nullopt;
    return TFence{c, len, L.Indent, info};
}

bool ClosesFence(const TLine& L, const TFence& AFence) {
    if (L.Indent > 3 || L.First() != AFence.Ch) return false;
    const size_t len = RunLength(L.Text, L.Start, AFence.Ch);
    return len >= AFence.Length && ZTTrimBlanks(L.Text.substr(L.Start + len)).empty();
}

// "# Title #": the level, and the content without the closing sequence.
int HeadingLevel(const TLine& L, std::string_view& AContent) {
    if (L.Indent > 3 || L.First() != '#') return 0;
    const size_t level = RunLength(L.Text, L.Start, '#');
    const size_t after = L.Start + level;
    if (level > 6 || (after < L.Text.size() && L.Text[after] != ' ')) return 0;
    std::string_view content = ZTTrimBlanks(L.Text.substr(after));
    size_t k = content.size();
    while (k > 0 && content[k - 1] == '#') --k;
    if (k == 0)
        content = {};
    else if (k < content.size() && content[k - 1] == ' ')
        content = ZTTrimBlanks(content.substr(0, k));
    AContent = content;
    return int(level);
}

bool IsRule(const TLine& L) {
    const char c = L.First();
    if (L.Indent > 3 || (c != '*' && c != '-' && c != '_')) return false;
    int count = 0;
    for (char ch : L.Rest()) {
        if (ch == c)
            ++count;
        else if (!ZTIsBlank(ch))
            return false;
    }
    return count >= 3;
}

bool QuoteLine(const TLine& L, std::string_view& AContent) {
    if (L.Indent > 3 || L.First() != '>') return false;
    AContent = L.Text.substr(L.Start + 1);
    if (!AContent.empty() && AContent.front() == ' ') AContent.remove_prefix(1);
    return true;
}

struct TListItem {
    bool Ordered = false;
    int32_t Number = 0;
    int64_t Offset = 0; // column where the item's text starts
    std::string_view Text;
};

std::optional<TListItem> ListItem(const TLine& L) {
    const std::string_view s = L.Text;
    size_t p = L.Start;
    TListItem item;
    if (p < s.size() && (s[p] == '*' || s[p] == '+' || s[p] == '-')) {
        ++p;
    } else {
        size_t digits = 0;
        while (p + digits < s.size() && ZTIsAsciiDigit(s[p + digits])) ++digits;
        if (digits < 1 || digits > 9 || p + digits >= s.size()) return std::nullopt;
        if (s[p + digits] != '.' && s[p + digits] != ')') return std::nullopt;
        item.Ordered = true;
        for (size_t k = p; k < p + digits; ++k) item.Number = item.Number * 10 + (s[k] - '0');
        p += digits + 1;
    }
    if (p < s.size() && s[p] != ' ') return std::nullopt;
    const int64_t width = int64_t(p - L.Start);
    const size_t spaces = RunLength(s, p, ' ');
    item.Offset = L.Indent + width + (spaces >= 1 && spaces <= 4 ? int64_t(spaces) : 1);
    item.Text = ZTTrimBlanks(s.substr(p));
    return item;
}

// A list item that may interrupt a paragraph or end a lazy quote line.
bool StartsList(const std::optional<TListItem>& AItem) {
    return AItem && !AItem->Text.empty() && (!AItem->Ordered || AItem->Number == 1);
}

// "===" (level 1) or "---" (level 2) under paragraph text; 0 for any other line.
int SetextLevel(const TLine& L) {
    const char c = L.First();
    if (L.Indent > 3 || (c != '=' && c != '-')) return 0;
    const std::string_view rest = ZTTrimBlanks(L.Rest());
    return rest.find_first_not_of(c) == std::string_view::npos ? (c == '=' ? 1 : 2) : 0;
}

struct TListLevel {
    int64_t Indent;
    int64_t ContentOff;
};

// Where the lines of a code block come from: the document itself, a list item
// whose text starts at Column (its lines are indented that far), or a quote.
struct TContainer {
    int64_t Column = 0;
    bool Quoted = false;
};

class TBlockReader {
public:
    // AForeignRefs, when given, switches on the foreign constructs: definitions are
    // added to it and references resolved against it. ACollectOnly reads no inline
    // text, for a first pass that only gathers the definitions. ASource, when
    // given, is told the lines each block came from.
    TBlockReader(std::string_view AText, TZTDocument& ADoc, bool AAlign,
                 TZTLinkRefs* AForeignRefs = nullptr, bool ACollectOnly = false,
                 TZTSourceMap* ASource = nullptr)
        : FLines(SplitLines(AText)), FDoc(ADoc), FAlign(AAlign), FRefs(AForeignRefs),
          FCollectOnly(ACollectOnly), FSource(ASource) {}

    void Run() {
        while (FI < FLines.size()) Step(FLines[FI]);
        Flush();
    }

    // Run, handing the blocks over whenever a piece is full: every block in the
    // document is finished once a step is done.
    void RunInPieces(const std::function<void(TZTDocument&)>& AOnPiece) {
        constexpr int32_t PieceBlocks = 1024;
        TZTListNumbering numbering;
        auto handOver = [&] {
            for (int32_t i = 0; i < FDoc.Count(); ++i)
                FDoc.Blocks(i).Number = numbering.Feed(FDoc.Blocks(i));
            AOnPiece(FDoc);
            FDoc.Clear();
        };
        while (FI < FLines.size()) {
            Step(FLines[FI]);
            if (FDoc.Count() >= PieceBlocks) handOver();
        }
        Flush();
        handOver();
    }

private:
    enum TAccKind { akNone, akParagraph, akListItem };

    void Step(const TLine& L) {
        if (FRefs && StepForeign(L)) return;
        std::string_view content;
        if (L.Blank()) {
            Flush();
            ++FI;
        } else if (const auto fence = FenceOpening(L)) {
            StartBlock();
            ReadCode(*fence);
        } else if (const int level = HeadingLevel(L, content)) {
            StartBlock();
            AddHeading(level, content);
            Mark(FI, FI + 1, true);
            ++FI;
        } else if (IsRule(L)) {
            StartBlock();
            FDoc.AddBlock(mbRule);
            Mark(FI, FI + 1, true);
            ++FI;
        } else if (QuoteLine(L, content)) {
            StartBlock();
            if (FRefs)
                ReadQuoteForeign();
            else
                ReadQuote();
        } else if (TZTAlignArray aligns; TableStart(L, aligns)) {
            StartBlock();
            ReadTable(std::move(aligns));
        } else if (const auto item = ListItem(L); item && TakesItem(L, *item)) {
            Flush();
            if (FRefs) OpenItem(L.Indent, item->Offset);
            FAccKind = akListItem;
            FAccFirst = FI;
            FAccLevel = ListLevel(L.Indent, item->Offset);
            FAccOrdered = item->Ordered;
            FAccNumber = item->Number;
            FAcc.assign(item->Text);
            FAccAmongAnyItems = L.Indent < 4;
            ++FI;
        } else {
            if (FAccKind == akNone) {
                FLevels.clear();
                FAccKind = akParagraph;
                FAccFirst = FI;
                FAcc.clear();
                FAccAmongAnyItems = L.Indent < 4;
            } else {
                FAcc += '\n';
                if (FSource && ReadsByItems(L)) FAccAmongAnyItems = false;
            }
            AppendTrimmed(FAcc, L.Text);
            ++FI;
        }
    }

    // Setext underlines, indented code, and code that a list item holds; false when
    // the line is none of them. List items hold the lines indented under their text.
    bool StepForeign(const TLine& L) {
        if (L.Blank()) return false;
        // Paragraph text may go on lazily; a new paragraph, like every other block
        // (StartBlock), ends the items it is not indented under.
        if (FAccKind == akNone) CloseItemsAfter(L.Indent);
        const int64_t col = ItemColumn(L.Indent);
        const TLine inner = Shifted(L, col);
        if (FAccKind == akNone) FAccCol = col;
        if (const int level = FAccKind == akParagraph && col == FAccCol ? SetextLevel(inner) : 0;
            level && TakeSetextText()) {
            AddHeading(level, FAcc);
            Mark(FAccFirst, FI + 1);
            FAcc.clear();
            FAccKind = akNone;
            ++FI;
            return true;
        }
        if (const auto fence = col > 0 ? FenceOpening(inner) : std::nullopt) {
            StartBlock();
            ReadCode(*fence, {.Column = col});
            return true;
        }
        if (FAccKind != akNone || inner.Indent < 4) return false;
        StartBlock();
        ReadIndentedCode({.Column = col});
        return true;
    }

    // A line that goes on a paragraph or list item could end it among other list
    // items: as a setext underline or a fence, seen from a column further right.
    static bool ReadsByItems(const TLine& L) {
        const TLine atMargin = Shifted(L, L.Indent);
        return SetextLevel(atMargin) || FenceOpening(atMargin);
    }

    // The text column of the innermost open list item at or left of AIndent, else 0.
    int64_t ItemColumn(int64_t AIndent) const {
        for (auto it = FOpen.rbegin(); it != FOpen.rend(); ++it)
            if (*it <= AIndent) return *it;
        return 0;
    }

    void CloseItemsAfter(int64_t AIndent) {
        while (!FOpen.empty() && FOpen.back() > AIndent) FOpen.pop_back();
    }

    void OpenItem(int64_t AIndent, int64_t AOffset) {
        CloseItemsAfter(AIndent);
        FOpen.push_back(AOffset);
    }

    // The paragraph collected so far as the text of a setext heading, its lines
    // joined by blanks; false when only definitions were there.
    bool TakeSetextText() {
        CleanCollected(FAcc);
        TakeDefinitions(FAcc, true);
        JoinHeadingLines(FAcc);
        return !FAcc.empty();
    }

    // A heading holds one line: its lines are joined by a blank, and a hard break
    // (a backslash or two blanks at a line's end) becomes that blank.
    static void JoinHeadingLines(std::string& AText) {
        std::string out;
        out.reserve(AText.size());
        for (char c : AText) {
            if (c != '\n') {
                out += c;
                continue;
            }
            while (!out.empty() && ZTIsBlank(out.back())) out.pop_back();
            size_t slashes = 0;
            while (slashes < out.size() && out[out.size() - 1 - slashes] == '\\') ++slashes;
            if (slashes % 2 == 1) out.pop_back();
            while (!out.empty() && ZTIsBlank(out.back())) out.pop_back();
            // A line holding only a hard break adds no blank before the text.
            if (!out.empty()) out += ' ';
        }
        AText = std::move(out);
    }

    // Line AIndex as the container sees it; false when the line ends the container.
    bool InnerLine(size_t AIndex, const TContainer& AIn, TLine& AInner) const {
        const TLine& L = FLines[AIndex];
        if (AIn.Quoted) {
            std::string_view content;
            if (!QuoteLine(L, content)) return false;
            AInner = MakeLine(content);
            return true;
        }
        if (!L.Blank() && L.Indent < AIn.Column) return false;
        AInner = Shifted(L, AIn.Column);
        return true;
    }

    // Indented lines and the blank lines between them; four columns come off each.
    void ReadIndentedCode(const TContainer& AIn) {
        TZTBlock& block = FDoc.AddBlock(mbCodeBlock);
        const size_t first = FI;
        size_t last = FI;
        std::vector<std::string_view> lines;
        TLine inner;
        for (size_t k = FI; k < FLines.size() && InnerLine(k, AIn, inner); ++k) {
            if (!inner.Blank() && inner.Indent < 4) break;
            lines.push_back(inner.Text);
            if (!inner.Blank()) last = k;
        }
        for (size_t k = 0; k <= last - first; ++k) {
            if (k > 0) block.Code += '\n';
            block.Code.append(Unindent(lines[k], AIn.Column + 4));
        }
        FI = last + 1;
        Mark(first, FI);
    }

    // A paragraph is interrupted only by a non-empty bullet item or an item
    // numbered 1; an indented marker starts no list.
    bool TakesItem(const TLine& L, const TListItem& AItem) const {
        if (FAccKind == akParagraph && !StartsList(AItem)) return false;
        return L.Indent < 4 || !FLevels.empty();
    }

    // A line trimmed of blanks; two trailing spaces stay as a hard-break marker.
    static void AppendTrimmed(std::string& AOut, std::string_view ALine) {
        const std::string_view t = ZTTrimBlanks(ALine);
        AOut.append(t);
        if (!t.empty() && ALine.size() >= 2 && ALine.substr(ALine.size() - 2) == "  ") AOut += "  ";
    }

    void StartBlock() {
        Flush();
        FLevels.clear();
        if (FRefs) CloseItemsAfter(FLines[FI].Indent);
    }

    void SetRuns(TZTBlock& ABlock, std::string& AText) {
        if (FCollectOnly) return;
        if (FAlign && ABlock.Kind != mbListItem) ZTSplitAlignAttr(AText, ABlock.Align);
        ParseInlineToRuns(AText, true, ABlock.Runs, FRefs);
    }

    void Flush() {
        if (FAccKind == akNone) return;
        std::string& text = FAcc;
        CleanCollected(text);
        if (FAccKind == akParagraph && FRefs) TakeDefinitions(text, false);
        if (FAccKind == akParagraph) {
            if (!text.empty()) {
                TZTBlock& block = FDoc.AddBlock(mbParagraph);
                SetRuns(block, text);
                if (block.Runs.Count() == 0)
                    FDoc.DeleteBlock(FDoc.Count() - 1);
                else
                    Mark(FAccFirst, FI, FAccAmongAnyItems);
            }
        } else {
            TZTBlock& block = FDoc.AddBlock(mbListItem);
            block.Level = FAccLevel;
            block.Ordered = FAccOrdered;
            block.Number = FAccNumber;
            if (FRefs) TakeContainedDefinitions(text, FAccFirst);
            SetRuns(block, text);
            Mark(FAccFirst, FI, FAccAmongAnyItems);
        }
        FAcc.clear();
        FAccKind = akNone;
    }

    // The collected lines are trimmed already: only leading empty lines and the
    // trailing blanks and line feeds are left to remove.
    static void CleanCollected(std::string& AText) {
        size_t end = AText.size();
        while (end > 0 && (ZTIsBlank(AText[end - 1]) || AText[end - 1] == '\n')) --end;
        AText.resize(end);
        size_t start = 0;
        while (start < AText.size() && AText[start] == '\n') ++start;
        AText.erase(0, start);
    }

    int32_t ListLevel(int64_t AIndent, int64_t AOffset) {
        while (!FLevels.empty() && FLevels.back().Indent > AIndent) FLevels.pop_back();
        if (!FLevels.empty() && FLevels.back().ContentOff > AIndent) {
            FLevels.back().ContentOff = AOffset;
        } else {
            FLevels.push_back({AIndent, AOffset});
        }
        return int32_t(FLevels.size() - 1);
    }

    void AddHeading(int ALevel, std::string_view AContent) {
        TZTBlock& block = FDoc.AddBlock(mbHeading);
        block.Level = ALevel;
        std::string text(AContent);
        SetRuns(block, text);
    }

    // Code lines keep their tabs; at most the fence's indent is taken off them.
    static std::string_view Unindent(std::string_view ALine, int64_t AIndent) {
        size_t p = 0;
        int64_t col = 0;
        while (p < ALine.size() && ZTIsBlank(ALine[p])) {
            const int64_t next = ALine[p] == '\t' ? (col / 4 + 1) * 4 : col + 1;
            if (next > AIndent) break;
            col = next;
            ++p;
        }
        return ALine.substr(p);
    }

    // The code ends at its closing fence, or unclosed where its container ends
    // (the blank lines before that end are no code).
    void ReadCode(const TFence& AFence, const TContainer& AIn = {}) {
        TZTBlock& block = FDoc.AddBlock(mbCodeBlock);
        block.Lang = AFence.Info.substr(0, AFence.Info.find_first_of(" \t"));
        const size_t opening = FI;
        size_t end = FI + 1; // after the last line that is not blank
        size_t length = 0;   // of the code up to that line
        bool first = true;
        TLine inner;
        for (++FI; FI < FLines.size(); ++FI) {
            if (!InnerLine(FI, AIn, inner)) {
                block.Code.resize(length);
                FI = end;
                Mark(opening, FI);
                if (FSource && AIn.Column > 0) FSource->SetEndedByItem();
                return;
            }
            if (ClosesFence(inner, AFence)) {
                Mark(opening, ++FI);
                return;
            }
            if (!first) block.Code += '\n';
            block.Code.append(Unindent(inner.Text, AIn.Column + AFence.Indent));
            first = false;
            if (!inner.Blank()) {
                end = FI + 1;
                length = block.Code.size();
            }
        }
        Mark(opening, FI);
        if (FSource) FSource->SetEndsOpen();
    }

    // Whether a line that is no quote line would begin a block of its own.
    static bool StartsOwnBlock(const TLine& L) {
        std::string_view content;
        return FenceOpening(L) || HeadingLevel(L, content) || IsRule(L) || QuoteLine(L, content) ||
               StartsList(ListItem(L));
    }

    void ReadQuote() {
        const size_t firstLine = FI;
        std::vector<std::string_view> inner;
        for (; FI < FLines.size(); ++FI) {
            const TLine& L = FLines[FI];
            std::string_view content;
            if (QuoteLine(L, content)) {
                inner.push_back(content);
            } else if (!ZTTrimBlanks(inner.back()).empty() && !L.Blank() && !StartsOwnBlock(L)) {
                inner.push_back(L.Text);
            } else {
                break;
            }
        }
        bool joined = false;
        std::string text;
        size_t textFirst = 0;
        for (size_t k = 0; k <= inner.size(); ++k) {
            const bool blank = k == inner.size() || ZTTrimBlanks(inner[k]).empty();
            if (!blank) {
                if (text.empty()) textFirst = k;
                if (!text.empty()) text += '\n';
                AppendTrimmed(text, inner[k]);
                continue;
            }
            if (text.empty()) continue;
            TZTBlock& block = FDoc.AddBlock(mbQuote);
            block.Joined = joined;
            joined = true;
            std::string clean = ZTCleanBlockText(text);
            SetRuns(block, clean);
            Mark(firstLine + textFirst, firstLine + k);
            text.clear();
        }
    }

    // A quote of Markdown from elsewhere: its paragraphs become quote blocks, the
    // code blocks and headings it holds become blocks of their own between them
    // (a quote holds paragraphs only), each ending the quote paragraphs before it.
    void ReadQuoteForeign() {
        TQuoteText para;
        TLine inner;
        while (FI < FLines.size()) {
            const TLine& L = FLines[FI];
            if (!InnerLine(FI, {.Quoted = true}, inner)) {
                // A lazy line goes on with a paragraph only.
                if (para.Text.empty() || L.Blank() || StartsOwnBlock(L)) break;
                para.Text += '\n';
                AppendTrimmed(para.Text, L.Text);
                ++FI;
                continue;
            }
            std::string_view heading, quoted;
            if (inner.Blank()) {
                AddQuoteParagraph(para);
                ++FI;
            } else if (int level = para.Text.empty() ? 0 : SetextLevel(inner);
                       level && para.Plain && TakeQuoteSetext(para)) {
                AddHeading(level, para.Text);
                Mark(para.First, ++FI);
                para = TQuoteText{};
            } else if (const auto fence = FenceOpening(inner)) {
                EndQuoteParagraph(para);
                ReadCode(*fence, {.Quoted = true});
            } else if ((level = HeadingLevel(inner, heading))) {
                EndQuoteParagraph(para);
                AddHeading(level, heading);
                Mark(FI, FI + 1);
                ++FI;
            } else if (para.Text.empty() && inner.Indent >= 4) {
                EndQuoteParagraph(para);
                ReadIndentedCode({.Quoted = true});
            } else {
                if (para.Text.empty()) {
                    para.First = FI;
                } else {
                    para.Text += '\n';
                }
                para.Plain = para.Plain && !ListItem(inner) && !QuoteLine(inner, quoted);
                AppendTrimmed(para.Text, inner.Text);
                ++FI;
            }
        }
        AddQuoteParagraph(para);
    }

    struct TQuoteText {
        std::string Text;
        size_t First = 0;
        bool Plain = true; // no line that a quote would read as a list item or quote
        bool Joined = false;
    };

    void AddQuoteParagraph(TQuoteText& APara) {
        if (APara.Text.empty()) return;
        TakeContainedDefinitions(APara.Text, APara.First);
        if (!APara.Text.empty()) {
            TZTBlock& block = FDoc.AddBlock(mbQuote);
            block.Joined = APara.Joined;
            std::string clean = ZTCleanBlockText(APara.Text);
            SetRuns(block, clean);
            Mark(APara.First, FI);
            APara.Joined = true;
        }
        APara.Text.clear();
        APara.Plain = true;
    }

    // A block that the quote holds comes next: the quote paragraphs after it start
    // a new quote, as the writer writes them.
    void EndQuoteParagraph(TQuoteText& APara) {
        AddQuoteParagraph(APara);
        APara.Joined = false;
    }

    bool TakeQuoteSetext(TQuoteText& APara) {
        CleanCollected(APara.Text);
        TakeContainedDefinitions(APara.Text, APara.First);
        JoinHeadingLines(APara.Text);
        return !APara.Text.empty();
    }

    // Definitions at the start of a quote paragraph or a list item, whose text
    // begins on line AFirst or, after an empty item line, the one after it. The
    // source map gets each from its bracket to the end of its last line; saving
    // takes the quote markers off its lines where it writes it on its own.
    void TakeContainedDefinitions(std::string& AText, size_t AFirst) {
        if (AText.empty() || AText.front() != '[') return;
        if (FLines[AFirst].Text.find('[') == std::string_view::npos) ++AFirst;
        size_t taken = 0;
        while (const size_t len = ZTReadLinkRefDef(std::string_view(AText).substr(taken), *FRefs)) {
            const std::string_view def = std::string_view(AText).substr(taken, len);
            const size_t lines =
                size_t(std::count(def.begin(), def.end(), '\n')) + (def.back() == '\n' ? 0 : 1);
            taken += len;
            if (FSource) {
                const std::string_view first = FLines[AFirst].Text;
                FSource->AddDefinitions(first.substr(std::min(first.find('['), first.size())),
                                        FLines[AFirst + lines - 1].Text, false);
            }
            AFirst += lines;
        }
        AText.erase(0, taken);
    }

    bool TableStart(const TLine& L, TZTAlignArray& AAligns) {
        if (L.Text.find('|') == std::string_view::npos || FI + 1 >= FLines.size()) return false;
        const TLine& next = FLines[FI + 1];
        std::string_view content;
        if (StartsListText(L) || StartsListText(next) || QuoteLine(next, content)) return false;
        if (!ZTReadDelimiterRow(next.Text, AAligns)) return false;
        return ZTPipeCellCount(L.Text) == AAligns.size();
    }

    // The block just added came from the lines AFirst … AEnd - 1, read among the
    // list items open now: no line since its first opened or closed one.
    // AAmongAnyItems: it would read the same among any others.
    void Mark(size_t AFirst, size_t AEnd, bool AAmongAnyItems = false) {
        if (FSource)
            FSource->AddBlock(FLines[AFirst].Text, FLines[AEnd - 1].Text, FOpen, AAmongAnyItems);
    }

    // Takes the definitions that start the paragraph collected from FAccFirst on;
    // the paragraph's first line moves past the lines they held. AGoesOn: the
    // next line belongs to the paragraph even when nothing is left of it.
    void TakeDefinitions(std::string& AText, bool AGoesOn) {
        // Only text that starts with a bracket can begin with a definition.
        const bool record = FSource && !AText.empty() && AText.front() == '[';
        const size_t breaks = record ? size_t(std::count(AText.begin(), AText.end(), '\n')) : 0;
        const size_t before = AText.size();
        ZTTakeLinkRefDefs(AText, *FRefs);
        if (!record || AText.size() == before) return;
        // One collected line a source line: what the definitions took is the
        // difference in line breaks, or every line when nothing is left.
        const size_t lines = AText.empty()
                                 ? FI - FAccFirst
                                 : breaks - size_t(std::count(AText.begin(), AText.end(), '\n'));
        FSource->AddDefinitions(FLines[FAccFirst].Text, FLines[FAccFirst + lines - 1].Text,
                                AGoesOn || !AText.empty());
        FAccFirst += lines;
    }

    static bool StartsListText(const TLine& L) {
        const auto item = ListItem(L);
        return item && !item->Text.empty();
    }

    static bool EndsTable(const TLine& L) {
        std::string_view content;
        return L.Blank() || HeadingLevel(L, content) || FenceOpening(L) || IsRule(L) ||
               QuoteLine(L, content) || ListItem(L);
    }

    void ReadTable(TZTAlignArray AAligns) {
        TZTBlock& block = FDoc.AddBlock(mbTable);
        const size_t firstLine = FI;
        const size_t cols = AAligns.size();
        block.Aligns = std::move(AAligns);
        AddRow(block, FLines[FI].Text, cols);
        for (FI += 2; FI < FLines.size() && !EndsTable(FLines[FI]); ++FI)
            AddRow(block, FLines[FI].Text, cols);
        Mark(firstLine, FI);
    }

    void AddRow(TZTBlock& ABlock, std::string_view ALine, size_t ACols) {
        ZTSplitPipeRow(ALine, FCells, ACols); // surplus cells are dropped
        const std::vector<std::string>& cells = FCells;
        TZTTableRow& row = ABlock.AddRow();
        row.Cells.reserve(ACols);
        for (size_t k = 0; k < ACols; ++k) {
            row.Cells.push_back(std::make_unique<TZTTableCell>());
            if (k < cells.size() && !FCollectOnly)
                ParseInlineToRuns(cells[k], true, row.Cells.back()->Runs, FRefs);
        }
    }

    std::vector<TLine> FLines;
    TZTDocument& FDoc;
    bool FAlign;
    TZTLinkRefs* FRefs;
    bool FCollectOnly;
    TZTSourceMap* FSource;
    size_t FI = 0;
    TAccKind FAccKind = akNone;
    size_t FAccFirst = 0; // the line the collected text began on
    std::string FAcc;
    int32_t FAccLevel = 0;
    bool FAccOrdered = false;
    int32_t FAccNumber = 0;
    std::vector<TListLevel> FLevels;
    // Reading Markdown from elsewhere: the text columns of the list items still
    // open, outermost first, and the column the collected paragraph belongs to.
    std::vector<int64_t> FOpen;
    int64_t FAccCol = 0;
    bool FAccAmongAnyItems = false;  // for the source map, as Mark tells
    std::vector<std::string> FCells; // kept from row to row
};

std::string WithoutNul(std::string_view S) {
    std::string s;
    s.reserve(S.size());
    for (char c : S)
        if (c != '\0') s += c;
    return s;
}

TZTAlign AlignOfWord(std::string_view AWord) {
    const std::string w = ZTLowerAscii(AWord);
    if (w == ".left" || w == ".links") return maLeft;
    if (w == ".center" || w == ".centre" || w == ".mitte" || w == ".zentriert") return maCenter;
    if (w == ".right" || w == ".rechts") return maRight;
    return maNone;
}

} // namespace

void ZTParseMarkdown(std::string_view AMarkdown, TZTDocument& ADoc, bool AAlign) {
    ZTParseMarkdown(AMarkdown, ADoc, TZTReadOptions{.Align = AAlign});
}

namespace {

// Runs the block reader over AMarkdown with the options, the text cleaned of NUL
// bytes and the foreign definitions gathered first.
void ReadBlocks(std::string_view AMarkdown, TZTDocument& ADoc, const TZTReadOptions& AOptions,
                const std::function<void(TBlockReader&)>& ARun) {
    const bool hasNul = std::memchr(AMarkdown.data(), '\0', AMarkdown.size()) != nullptr;
    const std::string clean = hasNul ? WithoutNul(AMarkdown) : std::string();
    std::string_view text = hasNul ? std::string_view(clean) : AMarkdown;
    if (AOptions.Source) text = AOptions.Source->Start(text, AOptions.Foreign);
    TZTLinkRefs refs;
    TZTLinkRefs* foreignRefs = AOptions.Foreign ? &refs : nullptr;
    // A reference may come before its definition: a first pass gathers them all.
    if (foreignRefs && text.find("]:") != std::string_view::npos) {
        TZTDocument scratch;
        TBlockReader(text, scratch, AOptions.Align, foreignRefs, true).Run();
    }
    TBlockReader reader(text, ADoc, AOptions.Align, foreignRefs, false, AOptions.Source);
    ARun(reader);
}

} // namespace

void ZTParseMarkdown(std::string_view AMarkdown, TZTDocument& ADoc,
                     const TZTReadOptions& AOptions) {
    struct TUpdate {
        TZTDocument& Doc;
        ~TUpdate() { Doc.EndUpdate(); }
    } update{ADoc};
    ADoc.BeginUpdate();
    ADoc.Clear();
    ReadBlocks(AMarkdown, ADoc, AOptions, [](TBlockReader& AReader) { AReader.Run(); });
    ADoc.RenumberLists(0, ADoc.Count() - 1);
    if (AOptions.Source) AOptions.Source->Finish(ADoc);
}

void ZTReadMarkdownPieces(std::string_view AMarkdown, const TZTReadOptions& AOptions,
                          const std::function<void(TZTDocument& APiece)>& AOnPiece) {
    // A source map covers a whole document; pieces are given away one by one.
    TZTReadOptions options = AOptions;
    options.Source = nullptr;
    TZTDocument piece;
    ReadBlocks(AMarkdown, piece, options,
               [&](TBlockReader& AReader) { AReader.RunInPieces(AOnPiece); });
}

bool ZTSplitAlignAttr(std::string& AText, TZTAlign& AAlign) {
    AAlign = maNone;
    size_t end = AText.size();
    while (end > 0 && ZTIsBlank(AText[end - 1])) --end;
    if (end < 5 || AText[end - 1] != '}') return false;
    size_t open = end - 1;
    while (open > 0 && AText[open - 1] != '{' && AText[open - 1] != '\n') --open;
    if (open == 0 || AText[open - 1] != '{') return false;
    const size_t brace = open - 1;
    if (brace == 0 || !ZTIsBlank(AText[brace - 1])) return false;
    const TZTAlign align = AlignOfWord(std::string_view(AText).substr(open, end - 1 - open));
    size_t before = brace;
    while (before > 0 && ZTIsBlank(AText[before - 1])) --before;
    if (align == maNone || before == 0 || AText[before - 1] == '\n') return false;
    AText.resize(before);
    AAlign = align;
    return true;
}

std::string ZTAlignAttrName(TZTAlign AAlign) {
    switch (AAlign) {
    case maLeft:
        return "{.left}";
    case maCenter:
        return "{.center}";
    case maRight:
        return "{.right}";
    case maNone:
        break;
    }
    return {};
}
