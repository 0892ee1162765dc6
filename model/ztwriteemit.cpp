// Raw inline writing: runs become Markdown as they stand, without the read-back
// check (that is ZTWriteInline's job).
#include <algorithm>
#include <vector>

#include "model/ztchars.h"
#include "model/ztfields.h"
#include "model/ztinline.h"
#include "model/zttext.h"
#include "model/ztwriter.h"
#include "model/ztwriteraw.h"

namespace {

constexpr TZTInlineStyle MarkerStyles[] = {misBold, misItalic, misStrike, misUnderline};

// Italic or bold may be written with "_": it never pairs with the "*" of the
// other, which some overlaps of bold and italic need.
std::string_view MarkerOf(TZTInlineStyle AStyle, bool AItalicUnderscore, bool ABoldUnderscore) {
    switch (AStyle) {
    case misBold:
        return ABoldUnderscore ? "__" : "**";
    case misItalic:
        return AItalicUnderscore ? "_" : "*";
    case misStrike:
        return "~~";
    default:
        return "++";
    }
}

bool IsMarkerChar(char C) {
    return C == '*' || C == '_' || C == '~' || C == '+';
}
bool IsWordCP(uint32_t CP) {
    return !ZTIsWhitespaceCP(CP) && !ZTIsPunctCP(CP);
}
bool IsLinkText(const TZTRun& ARun) {
    return ARun.Kind == mrText && !ARun.Url.empty();
}
// The runs one pair of link brackets holds: text with the link, and pictures
// linked to the same address.
bool InLinkGroup(const TZTRun& ARun, std::string_view AUrl) {
    return ARun.Kind == mrText ? ARun.Url == AUrl : ARun.Kind == mrImage && ARun.Value == AUrl;
}
bool IsUnderlinedText(const TZTRun& ARun) {
    return ARun.Kind == mrText && ARun.Styles.Has(misUnderline);
}

// Byte length of the last code point of S (a malformed byte counts alone).
size_t LastCharLen(std::string_view S) {
    const uint32_t cp = ZTCodePointBefore(S, int64_t(S.size()) + 1);
    const std::string bytes = ZTCodePointToUTF8(cp);
    return S.size() >= bytes.size() && S.ends_with(bytes) ? bytes.size() : 1;
}

// An odd number of backslashes before index I escapes the byte there.
bool IsEscapedAt(std::string_view S, size_t I) {
    size_t n = 0;
    while (n < I && S[I - 1 - n] == '\\') ++n;
    return n % 2 == 1;
}

// "<text>" only when the reader's autolink rule gives back this very link.
bool FitsAutolink(const TZTRun& ARun) {
    if (!ARun.Styles.Empty()) return false;
    std::string url, shown;
    return ZTAutolinkTarget(ARun.Text, url, shown) && url == ARun.Url && shown == ARun.Text;
}

// "!" right before "[" would turn a link into an image.
void EscapeBang(std::string& AOut) {
    if (!AOut.empty() && AOut.back() == '!' && !IsEscapedAt(AOut, AOut.size() - 1))
        AOut.insert(AOut.size() - 1, 1, '\\');
}

std::string EscapeCellPipes(std::string_view S, bool AInCell) {
    std::string out;
    out.reserve(S.size());
    for (char c : S) {
        if (c == '|' && AInCell) out += '\\';
        out += c;
    }
    return out;
}

// Writes one group of runs with emphasis markers: a stack of open styles and
// blanks held back until it is known on which side of a marker they belong.
class TStyledWriter {
public:
    TStyledWriter(const TZTRunList& ARuns, const TZTRawOptions& AOptions, bool AInLink,
                  bool& ALineStart, std::string& AOut)
        : FRuns(ARuns), FInCell(AOptions.InCell), FNoBreak(AOptions.NoBreak), FInLink(AInLink),
          FItalicByPlace(AOptions.ItalicByPlace), FItalicUnderscore(AOptions.ItalicUnderscore),
          FShorterInside(AOptions.ShorterInside), FBoldUnderscore(AOptions.BoldUnderscore),
          FLineStart(ALineStart), FOut(AOut) {}

    void Write(int32_t AFrom, int32_t ATo) {
        FFrom = AFrom;
        FTo = ATo;
        for (int32_t i = AFrom; i < ATo; ++i) {
            const TZTRun& r = FRuns[i];
            switch (r.Kind) {
            case mrText:
                if (r.Styles.Has(misCode)) {
                    WriteCode(i);
                } else {
                    WriteText(i);
                }
                break;
            case mrImage:
                WriteImage(r, i);
                break;
            case mrBreak:
                WriteBreak();
                break;
            case mrField:
            case mrGap:
                CloseBeforeObject(i);
                Put(ZTFieldToken(r, FInCell));
                break;
            }
        }
        CloseFor({});
        if (!FPending.empty()) Put(FPending);
        FPending.clear();
    }

private:
    std::string_view Marker(TZTInlineStyle AStyle) const {
        return MarkerOf(AStyle, FItalicUnderscore, FBoldUnderscore);
    }

    void Put(std::string_view S) {
        FOut += S;
        FLineStart = false;
        FGuardNext = false;
    }

    // Markers leave a pending closer guard alone: a closer and an opener of the
    // same character form one delimiter run.
    void PutMarker(std::string_view AMarker) {
        FOut += AMarker;
        FLineStart = false;
        FMarkersEnd = FOut.size();
    }

    TZTInlineStyles OpenStyles() const {
        TZTInlineStyles open;
        for (TZTInlineStyle st : FStack) open.Include(st);
        return open;
    }

    bool IsOpen(TZTInlineStyle AStyle) const {
        return std::find(FStack.begin(), FStack.end(), AStyle) != FStack.end();
    }

    // Blanks inside emphasis keep it: styles closed only because of the stack's
    // order are opened again before them.
    void FlushPending(TZTInlineStyles AWant, int32_t AIndex) {
        if (FPending.empty()) return;
        const TZTInlineStyles keep = AWant * FPendingStyles;
        CloseFor(keep);
        std::string blanks = std::move(FPending);
        FPending.clear();
        Open(StylesToOpen(keep, AIndex), AIndex, blanks);
        Put(blanks);
    }

    // Keeps the longest bottom part of the stack that AWant still wants.
    void CloseFor(TZTInlineStyles AWant) {
        size_t keep = 0;
        while (keep < FStack.size() && AWant.Has(FStack[keep])) ++keep;
        if (keep == FStack.size()) return;
        // A closer after whitespace (a no-break space, say) cannot close.
        if (ZTIsWhitespaceCP(LastChar())) EncodeLastChar();
        const bool punctInside = ZTIsPunctCP(LastChar());
        bool severalRuns = false;
        char last = 0;
        while (FStack.size() > keep) {
            const std::string_view marker = Marker(FStack.back());
            severalRuns = severalRuns || (last != 0 && last != marker[0]);
            last = marker[0];
            PutMarker(marker);
            FStack.pop_back();
        }
        // A closer after punctuation (an inner closer, say) closes only before a
        // blank or punctuation.
        FGuardNext = punctInside || severalRuns;
    }

    uint32_t LastChar() const { return CharBefore(FOut.size()); }
    uint32_t CharBefore(size_t AEnd) const { return ZTCodePointBefore(FOut, int64_t(AEnd) + 1); }

    void EncodeLastChar() { EncodeCharBefore(FOut.size()); }

    // The start of the character, entity or not, that ended at AEnd; npos when
    // it has no entity.
    size_t EncodeCharBefore(size_t AEnd) {
        const size_t len = LastCharLen(std::string_view(FOut).substr(0, AEnd));
        const std::string entity = ZTNumericEntity(std::string_view(FOut).substr(AEnd - len, len));
        if (entity.empty()) return std::string::npos;
        FOut.replace(AEnd - len, len, entity);
        return AEnd - len;
    }

    // An entity starts with "&", which is punctuation: markers written right
    // before the encoded character then stand before punctuation, and an
    // opener among them needs something other than a word character before it.
    void EncodeBeforeMarkers(size_t AEnd) {
        for (;;) {
            const size_t start = EncodeCharBefore(AEnd);
            if (start == std::string::npos) return;
            size_t markers = start;
            while (markers > 0 && IsMarkerChar(FOut[markers - 1]) &&
                   !IsEscapedAt(FOut, markers - 1))
                --markers;
            if (markers == start || markers == 0 || !IsWordCP(CharBefore(markers))) return;
            AEnd = markers;
        }
    }

    static void EncodeFirstChar(std::string& AText) {
        int len = 1;
        ZTCodePointAt(AText, 1, len);
        const std::string entity = ZTNumericEntity(std::string_view(AText).substr(0, size_t(len)));
        if (!entity.empty()) AText.replace(0, size_t(len), entity);
    }

    // How many runs from AIndex on keep AStyle open. Fields, gaps and images
    // leave the open styles alone, so a style goes on over them.
    int32_t StyleLength(TZTInlineStyle AStyle, int32_t AIndex) const {
        int32_t len = 0;
        for (int32_t i = AIndex; i < FTo; ++i) {
            const TZTRun& r = FRuns[i];
            if (r.Kind == mrBreak || (r.Kind == mrText && !r.Styles.Has(AStyle))) break;
            ++len;
        }
        return len;
    }

    // The open styles to keep when AWant is written from AIndex on: with
    // ShorterInside, none that ends before a style still to be opened.
    TZTInlineStyles StylesToKeep(TZTInlineStyles AWant, int32_t AIndex) const {
        if (!FShorterInside) return AWant;
        int32_t longestNew = 0;
        for (TZTInlineStyle st : MarkerStyles) {
            if (AWant.Has(st) && !IsOpen(st))
                longestNew = std::max(longestNew, StyleLength(st, AIndex));
        }
        TZTInlineStyles keep = AWant;
        for (TZTInlineStyle st : FStack) {
            if (StyleLength(st, AIndex) < longestNew) keep.Exclude(st);
        }
        return keep;
    }

    // Whether the stretch of AStyle from AIndex on is followed by a word character,
    // before which a "_" could not close.
    bool WordAfterStretch(TZTInlineStyle AStyle, int32_t AIndex) const {
        const int32_t next = AIndex + StyleLength(AStyle, AIndex);
        if (next >= FTo) return false;
        const TZTRun& r = FRuns[next];
        return r.Kind == mrText && !r.Styles.Has(misCode) && !r.Text.empty() &&
               IsWordCP(ZTCodePointAt(r.Text, 1));
    }

    std::vector<TZTInlineStyle> StylesToOpen(TZTInlineStyles AWant, int32_t AIndex) const {
        std::vector<std::pair<int32_t, TZTInlineStyle>> open;
        for (TZTInlineStyle st : MarkerStyles) {
            if (AWant.Has(st) && !IsOpen(st)) open.emplace_back(StyleLength(st, AIndex), st);
        }
        // The style that lasts longest goes outermost.
        std::stable_sort(open.begin(), open.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<TZTInlineStyle> result;
        for (const auto& o : open) result.push_back(o.second);
        return result;
    }

    // An opener before whitespace, or between a word character and punctuation
    // (another opener, say), cannot open; an entity on either side puts
    // punctuation there instead.
    void Open(std::vector<TZTInlineStyle> AStyles, int32_t AIndex, std::string& ANext) {
        if (AStyles.empty()) return;
        if (FItalicByPlace && std::find(AStyles.begin(), AStyles.end(), misItalic) != AStyles.end())
            FItalicUnderscore = !IsWordCP(LastChar()) && !WordAfterStretch(misItalic, AIndex);
        if (ZTIsWhitespaceCP(ZTCodePointAt(ANext, 1))) EncodeFirstChar(ANext);
        // Start with another character than the closers just written, so that
        // closers and openers stay separate delimiter runs.
        if (FMarkersEnd == FOut.size() && FOut.back() == Marker(AStyles.front())[0]) {
            const auto other = std::find_if(AStyles.begin(), AStyles.end(),
                                            [&](auto st) { return Marker(st)[0] != FOut.back(); });
            if (other != AStyles.end()) std::rotate(AStyles.begin(), other, other + 1);
        }
        const char first = Marker(AStyles.front())[0];
        const bool severalRuns = std::any_of(AStyles.begin(), AStyles.end(),
                                             [&](auto st) { return Marker(st)[0] != first; });
        // Closers of the same character just written join the opener's run.
        size_t runStart = FOut.size();
        if (FMarkersEnd == FOut.size()) {
            while (runStart > 0 && FOut[runStart - 1] == first) --runStart;
        }
        if (runStart > 0 && (severalRuns || ZTIsPunctCP(ZTCodePointAt(ANext, 1))) &&
            IsWordCP(CharBefore(runStart))) {
            EncodeBeforeMarkers(runStart);
        }
        for (TZTInlineStyle st : AStyles) {
            PutMarker(Marker(st));
            FStack.push_back(st);
        }
    }

    void GuardAfterCloser(std::string& AText) const {
        if (FGuardNext && IsWordCP(ZTCodePointAt(AText, 1))) EncodeFirstChar(AText);
    }

    void WriteText(int32_t AIndex) {
        const TZTRun& r = FRuns[AIndex];
        const std::string_view text = r.Text;
        size_t lead = 0;
        while (lead < text.size() && ZTIsBlank(text[lead])) ++lead;
        if (lead == text.size()) {
            FPendingStyles = FPending.empty() ? r.Styles : FPendingStyles * r.Styles;
            FPending += text;
            return;
        }
        size_t coreEnd = text.size();
        while (ZTIsBlank(text[coreEnd - 1])) --coreEnd;
        TZTInlineStyles want = r.Styles;
        want.Exclude(misCode);
        FlushPending(want, AIndex);
        const TZTInlineStyles continuing = want * OpenStyles();
        // Leading blanks stay inside the styles that go on, so only a run
        // without them can reorder those.
        CloseFor(lead > 0 ? want : StylesToKeep(want, AIndex));
        if (lead > 0) {
            // Blanks inside emphasis that goes on stay inside it.
            std::string blanks(text.substr(0, lead));
            Open(StylesToOpen(continuing, AIndex), AIndex, blanks);
            Put(blanks);
        }
        const std::vector<TZTInlineStyle> toOpen = StylesToOpen(want, AIndex);
        const bool underline = want.Has(misUnderline);
        std::string core =
            ZTEscapeMarkdown(text.substr(lead, coreEnd - lead), FLineStart && toOpen.empty(),
                             FInCell, FInLink, underline);
        GuardPlusEdges(AIndex, underline, core);
        Open(toOpen, AIndex, core);
        GuardAfterCloser(core);
        Put(core);
        FPending.assign(text.substr(coreEnd));
        FPendingStyles = want;
    }

    // Plus signs next to an underline marker would join the marker's run: every
    // plus of the run at that edge is escaped.
    void GuardPlusEdges(int32_t AIndex, bool AUnderline, std::string& ACore) const {
        const bool prevUnder = AIndex > FFrom && IsUnderlinedText(FRuns[AIndex - 1]);
        const bool nextUnder = AIndex + 1 < FTo && IsUnderlinedText(FRuns[AIndex + 1]);
        // A closer held open over a field or image may end right before the text.
        const bool afterPlus = !FOut.empty() && FOut.back() == '+';
        if (AUnderline || nextUnder) {
            size_t from = ACore.size();
            while (from > 0 && ACore[from - 1] == '+') --from;
            if (from < ACore.size() && IsEscapedAt(ACore, from)) ++from;
            EscapePluses(ACore, from, ACore.size());
        }
        if (AUnderline || prevUnder || afterPlus) {
            size_t to = 0;
            while (to < ACore.size() && ACore[to] == '+') ++to;
            EscapePluses(ACore, 0, to);
        }
    }

    static void EscapePluses(std::string& AText, size_t AFrom, size_t ATo) {
        if (AFrom >= ATo) return;
        std::string escaped;
        for (size_t i = AFrom; i < ATo; ++i) escaped += "\\+";
        AText.replace(AFrom, ATo - AFrom, escaped);
    }

    void WriteCode(int32_t AIndex) {
        const TZTRun& r = FRuns[AIndex];
        TZTInlineStyles want = r.Styles;
        want.Exclude(misCode);
        FlushPending(want, AIndex);
        CloseFor(StylesToKeep(want, AIndex));
        std::string code = ZTFormatCodeSpan(r.Text, FInCell);
        Open(StylesToOpen(want, AIndex), AIndex, code);
        Put(code);
    }

    // The styles of the text after the fields and images from AIndex on.
    TZTInlineStyles StylesGoingOn(int32_t AIndex) const {
        for (int32_t i = AIndex; i < FTo; ++i) {
            const TZTRun& r = FRuns[i];
            if (r.Kind == mrBreak) break;
            if (r.Kind == mrText) return r.Styles - TZTInlineStyles{misCode};
        }
        return {};
    }

    // Styles that end at a field or image close before it: a closer before "{{"
    // or "![" stands before punctuation, one after "}}" or ")" may stand before
    // a word, where it cannot close.
    void CloseBeforeObject(int32_t AIndex) {
        const TZTInlineStyles goingOn = StylesGoingOn(AIndex + 1);
        FlushPending(goingOn, AIndex);
        CloseFor(goingOn);
    }

    // A linked picture inside a link group is written by the group's brackets.
    void WriteImage(const TZTRun& ARun, int32_t AIndex) {
        CloseBeforeObject(AIndex);
        const bool linked = !ARun.Value.empty() && !FInLink;
        if (linked) EscapeBang(FOut);
        std::string out = linked ? "[![" : "![";
        out += ZTImageLabel(ARun, FInCell);
        out += "](";
        out += ZTFormatDest(ARun.Url, FInCell);
        out += ')';
        if (linked) out += "](" + ZTFormatDest(ARun.Value, FInCell) + ')';
        Put(out);
    }

    void WriteBreak() {
        CloseFor({});
        FPending.clear();
        if (FNoBreak) {
            Put(" ");
        } else {
            Put("\\\n");
            FLineStart = true;
        }
    }

    const TZTRunList& FRuns;
    const bool FInCell, FNoBreak, FInLink, FItalicByPlace;
    bool FItalicUnderscore; // chosen anew at each opening with FItalicByPlace
    const bool FShorterInside, FBoldUnderscore;
    bool& FLineStart;
    std::string& FOut;
    int32_t FFrom = 0, FTo = 0;
    std::vector<TZTInlineStyle> FStack;
    std::string FPending;
    TZTInlineStyles FPendingStyles;
    bool FGuardNext = false;
    // Where the markers written last end; another run of the same character
    // written there joins them.
    size_t FMarkersEnd = std::string::npos;
};

void WriteLinkGroup(const TZTRunList& ARuns, int32_t AFrom, int32_t ATo,
                    const TZTRawOptions& AOptions, std::string& AOut) {
    const TZTRun& first = ARuns[AFrom];
    if (ATo == AFrom + 1 && FitsAutolink(first)) {
        AOut += '<';
        AOut += EscapeCellPipes(first.Text, AOptions.InCell);
        AOut += '>';
        return;
    }
    EscapeBang(AOut);
    AOut += '[';
    bool lineStart = false;
    TStyledWriter(ARuns, AOptions, true, lineStart, AOut).Write(AFrom, ATo);
    AOut += "](";
    AOut += ZTFormatDest(first.Url, AOptions.InCell);
    AOut += ')';
}

} // namespace

std::string ZTImageLabel(const TZTRun& AImage, bool AInCell) {
    std::string out;
    for (char c : ZTEscapeMarkdown(AImage.Text, false, false, true, false)) {
        // A pipe in the alternative text must never read as a size.
        if (c == '|') {
            out += "&#124;";
        } else {
            out += c;
        }
    }
    if (AImage.Width > 0 || AImage.Height > 0) {
        out += AInCell ? "\\|" : "|";
        if (AImage.Width > 0) out += std::to_string(AImage.Width);
        if (AImage.Height > 0) out += "x" + std::to_string(AImage.Height);
    }
    return out;
}

std::string ZTWriteInlineRaw(const TZTRunList& ARuns, const TZTRawOptions& AOptions) {
    std::string out;
    bool lineStart = true;
    const int32_t n = ARuns.Count();
    int32_t i = 0;
    while (i < n) {
        int32_t j = i + 1;
        if (IsLinkText(ARuns[i])) {
            while (j < n && InLinkGroup(ARuns[j], ARuns[i].Url)) ++j;
            WriteLinkGroup(ARuns, i, j, AOptions, out);
            lineStart = false;
        } else {
            while (j < n && !IsLinkText(ARuns[j])) ++j;
            TStyledWriter(ARuns, AOptions, false, lineStart, out).Write(i, j);
        }
        i = j;
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
    return out;
}
