// The inline reader's driver: tokenizer, flattening and the final clean-up.
#include "model/ztinline_internal.h"

#include <algorithm>
#include <array>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "model/ztchars.h"
#include "model/zttext.h"

using namespace ztinline;

namespace {

constexpr std::string_view SpecialBytes = "\n!&*+<[\\_`{~";

constexpr std::array<bool, 256> MakeSpecials() {
    std::array<bool, 256> table{};
    for (unsigned char c : SpecialBytes) table[c] = true;
    return table;
}
constexpr std::array<bool, 256> SpecialByte = MakeSpecials();

// Only an "h" that begins "http" can start a bare address: the others, common in
// words, are plain text.
bool StartsHttp(std::string_view S, size_t AAt) {
    return S.size() - AAt >= 4 && std::memcmp(S.data() + AAt, "http", 4) == 0;
}

bool IsSpecialAt(std::string_view S, size_t AAt) {
    return SpecialByte[uint8_t(S[AAt])] || StartsHttp(S, AAt);
}

} // namespace

// Sixteen bytes at a time where the processor has SSE2: a mask of the special
// bytes and of the "http" starts among them, the first set bit the answer.
size_t ztinline::SkipPlain(std::string_view S, size_t AFrom) {
    size_t p = AFrom;
#ifdef __SSE2__
    const char* s = S.data();
    // The "http" test reads three bytes past the sixteen.
    while (p + 19 <= S.size()) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + p));
        __m128i hit = _mm_setzero_si128();
        for (char c : SpecialBytes) hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, _mm_set1_epi8(c)));
        auto at = [&](size_t AShift, char AC) {
            const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + p + AShift));
            return _mm_cmpeq_epi8(w, _mm_set1_epi8(AC));
        };
        const __m128i http =
            _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('h')), at(1, 't')),
                          _mm_and_si128(at(2, 't'), at(3, 'p')));
        const int mask = _mm_movemask_epi8(_mm_or_si128(hit, http));
        if (mask != 0) return p + size_t(__builtin_ctz(unsigned(mask)));
        p += 16;
    }
#endif
    while (p < S.size() && !IsSpecialAt(S, p)) ++p;
    return p;
}

namespace {

// What one call reads into: the nodes, and the text and runs they refer to.
struct TNodeStore {
    TInlineNodes Nodes;
    std::string Text;
    TRunVector Runs;
    TScanIndex Index;
};

// Stores kept between calls, one per nesting depth, so that reading a document
// does not allocate them again for every paragraph.
TNodeStore& StoreFor(int ADepth, std::string_view S) {
    thread_local std::array<std::unique_ptr<TNodeStore>, MaxNesting + 1> stores;
    std::unique_ptr<TNodeStore>& store = stores[size_t(ADepth)];
    // A store grown by a huge paragraph is not kept.
    constexpr size_t KeepBytes = 1 << 20;
    if (!store || store->Text.capacity() > KeepBytes) store = std::make_unique<TNodeStore>();
    store->Nodes.clear();
    store->Text.clear();
    store->Runs.clear();
    store->Index.Reset(S);
    return *store;
}

class TTokenizer {
public:
    TTokenizer(std::string_view S, bool AAllowLinks, int ADepth, TNodeStore& AStore)
        : FText(S), FAllowLinks(AAllowLinks), FDepth(ADepth), FStore(AStore), FIndex(AStore.Index) {
    }

    // APlain: where the first special byte is (the text before it is plain).
    void Run(size_t APlain) {
        const size_t n = FText.size();
        FStore.Nodes.reserve(n / 16 + 4);
        FStore.Text.reserve(n);
        FStore.Text.append(FText.substr(0, APlain));
        size_t p = APlain;
        while (p < n) {
            p = Special(p);
            const size_t start = p;
            p = SkipPlain(FText, p);
            FStore.Text.append(FText.substr(start, p - start));
        }
        Flush();
    }

private:
    // Handles the special byte at AAt; returns where the scan goes on.
    size_t Special(size_t AAt) {
        const bool links = FAllowLinks && FDepth < MaxNesting;
        switch (FText[AAt]) {
        case '\n':
            return LineFeed(AAt);
        case '\\':
            return Backslash(AAt);
        case '&': {
            const size_t len = ReadEntity(FText, AAt, FStore.Text);
            return len ? AAt + len : Literal(AAt, 1);
        }
        case '`':
            return Backticks(AAt);
        case '!':
            if (At(AAt + 1) != '[' || FDepth >= MaxNesting) return Literal(AAt, 1);
            return Construct(AAt, ReadLink(FText, AAt, true, FDepth, FIndex, FStore.Runs));
        case '[':
            if (!links) return Literal(AAt, 1);
            return Construct(AAt, ReadLink(FText, AAt, false, FDepth, FIndex, FStore.Runs));
        case '<':
            if (!FAllowLinks) return Literal(AAt, 1);
            return Construct(AAt, ReadAutolink(FText, AAt, FStore.Runs));
        case 'h':
            if (!FAllowLinks) return Literal(AAt, 1);
            return Construct(AAt, ReadBareAddress(FText, AAt, FStore.Runs));
        case '{':
            if (!FAllowLinks || At(AAt + 1) != '{') return Literal(AAt, 1);
            return Construct(AAt, ReadField(FText, AAt, FIndex, FStore.Runs));
        default:
            return Delimiters(AAt);
        }
    }

    char At(size_t APos) const { return APos < FText.size() ? FText[APos] : '\0'; }

    size_t Literal(size_t AAt, size_t ALength) {
        FStore.Text.append(FText.substr(AAt, ALength));
        return AAt + ALength;
    }

    TInlineNode& AddNode(TNodeKind AKind) {
        TInlineNode& node = FStore.Nodes.emplace_back();
        node.Kind = AKind;
        return node;
    }

    // The text collected since the last node becomes a text node.
    void Flush() {
        if (FStore.Text.size() == FPending) return;
        TInlineNode& node = AddNode(nkText);
        node.From = FPending;
        node.Length = FStore.Text.size() - FPending;
        FPending = FStore.Text.size();
    }

    // A construct read by one of the rules: the runs it appended become one node.
    size_t Construct(size_t AAt, size_t AEnd) {
        if (AEnd == 0) return Literal(AAt, 1);
        const size_t count = FStore.Runs.size() - FRunsTaken;
        Flush();
        TInlineNode& node = AddNode(nkRuns);
        node.From = FRunsTaken;
        node.Length = count;
        FRunsTaken = FStore.Runs.size();
        return AEnd;
    }

    size_t SkipBlanks(size_t APos) const {
        while (APos < FText.size() && ZTIsBlank(FText[APos])) ++APos;
        return APos;
    }

    // Two or more spaces before a line end make a hard break; otherwise the line
    // end reads as one space.
    size_t LineFeed(size_t AAt) {
        std::string& text = FStore.Text;
        size_t spaces = 0;
        while (text.size() - spaces > FPending && text[text.size() - 1 - spaces] == ' ') ++spaces;
        text.resize(text.size() - spaces);
        if (spaces >= 2) {
            Flush();
            AddNode(nkBreak);
        } else {
            text += ' ';
        }
        return SkipBlanks(AAt + 1);
    }

    size_t Backslash(size_t AAt) {
        if (AAt + 1 >= FText.size()) return Literal(AAt, 1);
        const char next = FText[AAt + 1];
        if (next == '\n') {
            Flush();
            AddNode(nkBreak);
            return SkipBlanks(AAt + 2);
        }
        if (ZTIsAsciiPunct(uint8_t(next))) return Literal(AAt + 1, 1);
        return Literal(AAt, 1);
    }

    size_t Backticks(size_t AAt) {
        size_t end = AAt;
        while (end < FText.size() && FText[end] == '`') ++end;
        const size_t len = end - AAt;
        const size_t closer = FIndex.CodeSpanCloser(end, len);
        if (closer == TScanIndex::NotFound) return Literal(AAt, len);
        Flush();
        AddCodeSpan(FText.substr(end, closer - end));
        return closer + len;
    }

    // Line feeds read as spaces; one space comes off each end when both ends have one.
    void AddCodeSpan(std::string_view AContent) {
        bool allBlank = true;
        for (char c : AContent) allBlank = allBlank && (ZTIsBlank(c) || c == '\n');
        const bool strip = AContent.size() > 1 && !allBlank &&
                           (AContent.front() == ' ' || AContent.front() == '\n') &&
                           (AContent.back() == ' ' || AContent.back() == '\n');
        if (strip) AContent = AContent.substr(1, AContent.size() - 2);
        const size_t from = FStore.Text.size();
        for (char c : AContent) FStore.Text += c == '\n' ? ' ' : c;
        TInlineNode& node = AddNode(nkCode);
        node.From = from;
        node.Length = AContent.size();
        FPending = FStore.Text.size();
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
        TInlineNode& node = AddNode(nkDelim);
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
    int FDepth;
    TNodeStore& FStore;
    TScanIndex& FIndex;
    size_t FPending = 0;   // start of the text not yet in a node
    size_t FRunsTaken = 0; // runs already in a node
};

// The run that takes text of AStyles: the last one when it has the same format
// (what Compact would do, without a run for every piece), else a new one.
TZTCompactString& TextRunFor(TZTRunList& ARuns, TZTInlineStyles AStyles) {
    if (ARuns.Count() > 0) {
        TZTRun& last = ARuns[ARuns.Count() - 1];
        if (last.Kind == mrText && last.Styles == AStyles && last.Url.empty()) return last.Text;
    }
    return ARuns.Add(std::make_unique<TZTRun>(mrText, std::string_view(), AStyles)).Text;
}

// Text, unpaired delimiters and code spans all end up as plain text runs.
bool IsTextNode(const TInlineNode& ANode) {
    return ANode.Kind == nkText || ANode.Kind == nkDelim || ANode.Kind == nkCode;
}

TZTInlineStyles TextStyles(const TInlineNode& ANode) {
    return ANode.Kind == nkCode ? ANode.Styles + TZTInlineStyles{misCode} : ANode.Styles;
}

size_t TextLength(const TInlineNode& ANode) {
    return ANode.Kind == nkDelim ? size_t(std::max(ANode.Count, 0)) : ANode.Length;
}

void AppendNodeText(TZTCompactString& AOut, const TInlineNode& ANode, std::string_view AStore) {
    if (ANode.Kind == nkDelim)
        AOut.append(TextLength(ANode), ANode.Ch);
    else
        AOut.append(AStore.substr(ANode.From, ANode.Length));
}

// How many runs Flatten adds at most.
size_t FlatRunCount(const TInlineNodes& ANodes) {
    size_t count = 0;
    for (size_t i = 0; i < ANodes.size(); ++i) {
        if (!IsTextNode(ANodes[i]))
            count += ANodes[i].Kind == nkRuns ? ANodes[i].Length : 1;
        else if (i == 0 || !IsTextNode(ANodes[i - 1]) ||
                 TextStyles(ANodes[i - 1]) != TextStyles(ANodes[i]))
            ++count;
    }
    return count;
}

// Text nodes of one format in a row become one run whose text is sized once: the
// model's strings are neither grown piece by piece nor left with spare capacity.
void Flatten(TNodeStore& AStore, TZTRunList& ARuns) {
    const std::string_view store = AStore.Text;
    const TInlineNodes& nodes = AStore.Nodes;
    ARuns.Reserve(ARuns.Count() + int32_t(FlatRunCount(nodes)));
    size_t i = 0;
    while (i < nodes.size()) {
        const TInlineNode& node = nodes[i];
        if (IsTextNode(node)) {
            const TZTInlineStyles styles = TextStyles(node);
            size_t end = i, length = 0;
            for (; end < nodes.size() && IsTextNode(nodes[end]) && TextStyles(nodes[end]) == styles;
                 ++end)
                length += TextLength(nodes[end]);
            if (length > 0) {
                TZTCompactString& text = TextRunFor(ARuns, styles);
                text.reserve(text.size() + length);
                for (size_t k = i; k < end; ++k) AppendNodeText(text, nodes[k], store);
            }
            i = end;
            continue;
        }
        if (node.Kind == nkBreak) {
            ARuns.AddBreak();
        } else {
            for (size_t k = node.From; k < node.From + node.Length; ++k) {
                std::unique_ptr<TZTRun>& run = AStore.Runs[k];
                if (run->Kind == mrText) run->Styles = run->Styles + node.Styles;
                ARuns.Add(std::move(run));
            }
        }
        ++i;
    }
}

// A hard break swallows the blanks before it, back to the first run that keeps text;
// true when some run was emptied.
bool TrimBeforeBreaks(TZTRunList& ARuns) {
    bool emptied = false;
    for (int32_t i = 1; i < ARuns.Count(); ++i) {
        if (ARuns[i].Kind != mrBreak) continue;
        for (int32_t j = i - 1; j >= 0; --j) {
            TZTRun& run = ARuns[j];
            if (run.Kind != mrText || run.Styles.Has(misCode)) break;
            size_t keep = run.Text.size();
            while (keep > 0 && ZTIsBlank(run.Text[keep - 1])) --keep;
            run.Text.resize(keep);
            if (keep > 0) break;
            emptied = true;
        }
    }
    return emptied;
}

} // namespace

void ztinline::ParseNested(std::string_view S, bool AllowLinks, TZTRunList& ARuns, int ADepth,
                           const TZTLinkRefs* ARefs) {
    const size_t plain = SkipPlain(S, 0);
    if (plain == S.size() && ARuns.Count() == 0) {
        // Plain text, the common case of headings and table cells, is one run.
        if (!S.empty()) ARuns.Add(std::make_unique<TZTRun>(mrText, S));
        return;
    }
    TNodeStore& store = StoreFor(ADepth, S);
    store.Index.Refs = ARefs;
    TTokenizer(S, AllowLinks, ADepth, store).Run(plain);
    ResolveEmphasis(store.Nodes);
    Flatten(store, ARuns);
    ARuns.Normalize();
    const bool emptied = TrimBeforeBreaks(ARuns);
    if (ARuns.MoveBlanksOutOfStyles() || emptied) ARuns.Normalize();
}

void ParseInlineToRuns(std::string_view S, bool AllowLinks, TZTRunList& ARuns,
                       const TZTLinkRefs* ARefs) {
    ParseNested(S, AllowLinks, ARuns, 0, ARefs);
}

std::string ZTCleanBlockText(std::string_view AText) {
    std::string out;
    out.reserve(AText.size());
    size_t p = 0;
    while (p <= AText.size()) {
        size_t end = AText.find('\n', p);
        if (end == std::string_view::npos) end = AText.size();
        size_t start = p;
        while (start < end && ZTIsBlank(AText[start])) ++start;
        if (!out.empty()) out += '\n';
        out.append(AText.substr(start, end - start));
        p = end + 1;
    }
    size_t keep = out.size();
    while (keep > 0 && (ZTIsBlank(out[keep - 1]) || out[keep - 1] == '\n')) --keep;
    out.resize(keep);
    return out;
}

void ZTParseInline(std::string_view AText, TZTRunList& ARuns) {
    ARuns.Clear();
    ParseInlineToRuns(ZTCleanBlockText(AText), true, ARuns);
}
