// The inline reader's driver: tokenizer, flattening and the final clean-up.
#include "model/ztinline.h"

#include <array>

#include "model/zttext.h"

using namespace ztinline;

namespace {

constexpr std::array<bool, 256> MakeSpecials() {
    std::array<bool, 256> table{};
    for (unsigned char c : std::string_view("\n!&*+<[\\_`h{~")) table[c] = true;
    return table;
}
constexpr std::array<bool, 256> SpecialByte = MakeSpecials();

bool IsBlank(char C) {
    return C == ' ' || C == '\t';
}

std::string CodeSpanContent(std::string_view AText) {
    std::string s(AText);
    bool allBlank = true;
    for (char& c : s) {
        if (c == '\n') c = ' ';
        if (!IsBlank(c)) allBlank = false;
    }
    if (s.size() > 1 && s.front() == ' ' && s.back() == ' ' && !allBlank)
        s = s.substr(1, s.size() - 2);
    return s;
}

class TTokenizer {
public:
    TTokenizer(std::string_view S, bool AAllowLinks, TInlineNodes& ANodes)
        : FText(S), FAllowLinks(AAllowLinks), FNodes(ANodes), FIndex(S) {}

    void Run() {
        const size_t n = FText.size();
        size_t p = 0;
        while (p < n) {
            const size_t start = p;
            while (p < n && !SpecialByte[uint8_t(FText[p])]) ++p;
            FBuffer.append(FText.substr(start, p - start));
            if (p < n) p = Special(p);
        }
        Flush();
    }

private:
    // Handles the special byte at AAt; returns where the scan goes on.
    size_t Special(size_t AAt) {
        const char c = FText[AAt];
        switch (c) {
        case '\n':
            return LineFeed(AAt);
        case '\\':
            return Backslash(AAt);
        case '&': {
            const size_t len = ReadEntity(FText, AAt, FBuffer);
            return len ? AAt + len : Literal(AAt, 1);
        }
        case '`':
            return Backticks(AAt);
        case '!':
            if (At(AAt + 1) == '[')
                return Construct(AAt, ReadLink(FText, AAt, true, FIndex, FRuns));
            return Literal(AAt, 1);
        case '[':
            if (!FAllowLinks) return Literal(AAt, 1);
            return Construct(AAt, ReadLink(FText, AAt, false, FIndex, FRuns));
        case '<':
            if (!FAllowLinks) return Literal(AAt, 1);
            return Construct(AAt, ReadAutolink(FText, AAt, FRuns));
        case 'h':
            if (!FAllowLinks) return Literal(AAt, 1);
            return Construct(AAt, ReadBareAddress(FText, AAt, FRuns));
        case '{':
            if (!FAllowLinks || At(AAt + 1) != '{') return Literal(AAt, 1);
            return Construct(AAt, ReadField(FText, AAt, FIndex, FRuns));
        default:
            return Delimiters(AAt);
        }
    }

    char At(size_t APos) const { return APos < FText.size() ? FText[APos] : '\0'; }

    size_t Literal(size_t AAt, size_t ALength) {
        FBuffer.append(FText.substr(AAt, ALength));
        return AAt + ALength;
    }

    void Flush() {
        if (FBuffer.empty()) return;
        TInlineNode& node = FNodes.emplace_back();
        node.Text = std::move(FBuffer);
        FBuffer.clear();
    }

    // A construct read by one of the rules: its runs become one node.
    size_t Construct(size_t AAt, size_t AEnd) {
        if (AEnd == 0) return Literal(AAt, 1);
        Flush();
        TInlineNode& node = FNodes.emplace_back();
        node.Kind = nkRuns;
        node.Runs = std::move(FRuns);
        FRuns.clear();
        return AEnd;
    }

    void AddBreak() {
        Flush();
        FNodes.emplace_back().Kind = nkBreak;
    }

    size_t SkipBlanks(size_t APos) const {
        while (APos < FText.size() && IsBlank(FText[APos])) ++APos;
        return APos;
    }

    // Two or more spaces before a line end make a hard break; otherwise the line
    // end reads as one space.
    size_t LineFeed(size_t AAt) {
        size_t spaces = 0;
        while (spaces < FBuffer.size() && FBuffer[FBuffer.size() - 1 - spaces] == ' ') ++spaces;
        FBuffer.resize(FBuffer.size() - spaces);
        if (spaces >= 2)
            AddBreak();
        else
            FBuffer += ' ';
        return SkipBlanks(AAt + 1);
    }

    size_t Backslash(size_t AAt) {
        const char next = At(AAt + 1);
        if (AAt + 1 < FText.size() && next == '\n') {
            AddBreak();
            return SkipBlanks(AAt + 2);
        }
        if (AAt + 1 < FText.size() && ZTIsAsciiPunct(uint8_t(next))) {
            FBuffer += next;
            return AAt + 2;
        }
        return Literal(AAt, 1);
    }

    size_t Backticks(size_t AAt) {
        size_t end = AAt;
        while (end < FText.size() && FText[end] == '`') ++end;
        const size_t len = end - AAt;
        const size_t closer = FIndex.CodeSpanCloser(end, len);
        if (closer == TScanIndex::NotFound) return Literal(AAt, len);
        Flush();
        TInlineNode& node = FNodes.emplace_back();
        node.Kind = nkCode;
        node.Text = CodeSpanContent(FText.substr(end, closer - end));
        return closer + len;
    }

    size_t Delimiters(size_t AAt) {
        const char ch = FText[AAt];
        size_t end = AAt;
        while (end < FText.size() && FText[end] == ch) ++end;
        const size_t len = end - AAt;
        if ((ch == '~' || ch == '+') && len != 2) return Literal(AAt, len);

        const uint32_t prev = ZTCodePointBefore(FText, int64_t(AAt) + 1);
        const uint32_t next = end < FText.size() ? ZTCodePointAt(FText, int64_t(end) + 1) : 0x0A;
        const bool prevSpace = ZTIsWhitespaceCP(prev), nextSpace = ZTIsWhitespaceCP(next);
        const bool prevPunct = ZTIsPunctCP(prev), nextPunct = ZTIsPunctCP(next);
        const bool left = !nextSpace && (!nextPunct || prevSpace || prevPunct);
        const bool right = !prevSpace && (!prevPunct || nextSpace || nextPunct);

        Flush();
        TInlineNode& node = FNodes.emplace_back();
        node.Kind = nkDelim;
        node.Ch = ch;
        node.Count = node.OrigCount = int32_t(len);
        if (ch == '_') {
            node.CanOpen = left && (!right || prevPunct);
            node.CanClose = right && (!left || nextPunct);
        } else {
            node.CanOpen = left;
            node.CanClose = right;
        }
        node.Both = node.CanOpen && node.CanClose;
        return end;
    }

    std::string_view FText;
    bool FAllowLinks;
    TInlineNodes& FNodes;
    TScanIndex FIndex;
    std::string FBuffer;
    TRunVector FRuns;
};

void AddText(TZTRunList& ARuns, std::string AText, TZTInlineStyles AStyles) {
    if (!AText.empty()) ARuns.Add(std::make_unique<TZTRun>(mrText, std::move(AText), AStyles));
}

void Flatten(TInlineNodes& ANodes, TZTRunList& ARuns) {
    for (TInlineNode& node : ANodes) {
        switch (node.Kind) {
        case nkText:
            AddText(ARuns, std::move(node.Text), node.Styles);
            break;
        case nkDelim:
            if (node.Count > 0)
                AddText(ARuns, std::string(size_t(node.Count), node.Ch), node.Styles);
            break;
        case nkCode:
            AddText(ARuns, std::move(node.Text), node.Styles + TZTInlineStyles{misCode});
            break;
        case nkRuns:
            for (auto& run : node.Runs) {
                if (run->Kind == mrText) run->Styles = run->Styles + node.Styles;
                ARuns.Add(std::move(run));
            }
            break;
        case nkBreak:
            ARuns.AddBreak();
            break;
        }
    }
}

// A hard break swallows the blanks before it, back to the first run that keeps text.
void TrimBeforeBreaks(TZTRunList& ARuns) {
    for (int32_t i = 1; i < ARuns.Count(); ++i) {
        if (ARuns[i].Kind != mrBreak) continue;
        for (int32_t j = i - 1; j >= 0; --j) {
            TZTRun& run = ARuns[j];
            if (run.Kind != mrText || run.Styles.Has(misCode)) break;
            size_t keep = run.Text.size();
            while (keep > 0 && IsBlank(run.Text[keep - 1])) --keep;
            run.Text.resize(keep);
            if (keep > 0) break;
        }
    }
}

} // namespace

void ParseInlineToRuns(std::string_view S, bool AllowLinks, TZTRunList& ARuns) {
    TInlineNodes nodes;
    TTokenizer(S, AllowLinks, nodes).Run();
    ResolveEmphasis(nodes);
    Flatten(nodes, ARuns);
    ARuns.Normalize();
    TrimBeforeBreaks(ARuns);
    ARuns.TrimStyleEdges();
    ARuns.Normalize();
}

std::string ZTCleanBlockText(std::string_view AText) {
    std::string out;
    out.reserve(AText.size());
    size_t p = 0;
    while (p <= AText.size()) {
        size_t end = AText.find('\n', p);
        if (end == std::string_view::npos) end = AText.size();
        size_t start = p;
        while (start < end && IsBlank(AText[start])) ++start;
        if (!out.empty()) out += '\n';
        out.append(AText.substr(start, end - start));
        p = end + 1;
    }
    size_t keep = out.size();
    while (keep > 0 && (IsBlank(out[keep - 1]) || out[keep - 1] == '\n')) --keep;
    out.resize(keep);
    return out;
}

void ZTParseInline(std::string_view AText, TZTRunList& ARuns) {
    ARuns.Clear();
    ParseInlineToRuns(ZTCleanBlockText(AText), true, ARuns);
}
