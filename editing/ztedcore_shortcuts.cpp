// Typing shortcuts: Markdown typed by habit becomes formatting. A block marker
// and a space make a heading, list item or quote; emphasis markers, link syntax
// and web addresses become styles and links once their closing character is
// typed. Every conversion is an undo step of its own after the typed character's.
#include <algorithm>

#include "editing/ztedcore.h"
#include "editing/zttypscan.h"
#include "model/ztaddress.h"
#include "model/ztchars.h"
#include "model/ztinline.h"

namespace {

// The block a marker line turns into; false when the text is no marker.
bool MarkerKind(std::string_view T, TZTBlock& AInto) {
    // Returns false for anything else, leaving AInto unchanged.
    if (T == "-" || T == "*" || T == "+") {
        AInto.Kind = mbListItem;
        return true;
    }
    if (T == ">") {
        AInto.Kind = mbQuote;
        return true;
    }
    // One to six '#' make a heading of that level: "##" gives level 2, and "#######" falls through
    // and fails the numeric test.
    if (!T.empty() && T.size() <= 6 && T.find_first_not_of('#') == std::string_view::npos) {
        AInto.Kind = mbHeading;
        AInto.Level = int32_t(T.size());
        return true;
    }
    // A number of one to nine digits followed by '.' or ')'. Nine digits cannot overflow int32_t
    // before the clamp, so "12." gives an ordered item numbered 12.
    if (T.size() < 2 || T.size() > 10 || (T.back() != '.' && T.back() != ')')) return false;
    int32_t number = 0;
    for (char c : T.substr(0, T.size() - 1)) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
    }
    AInto.Kind = mbListItem;
    AInto.Ordered = true;
    AInto.Number = std::min(number, ZT_MAX_LIST_NUMBER);
    return true;
}

// The styles that text at AOffset carries, without inline code.
TZTInlineStyles OuterStyles(const TZTRunList* ARuns, int32_t AOffset) {
    // The link URL is read but discarded. Code is dropped so that text typed after a converted
    // span does not become code.
    TZTInlineStyles st;
    std::string url;
    if (ARuns) ARuns->InheritAt(AOffset, st, url);
    st.Exclude(misCode);
    return st;
}

// '*' and '_' share the default case: one marker gives italic, two give bold.
TZTInlineStyle EmphasisStyle(uint32_t ACh, int32_t ACount) {
    switch (ACh) {
    case '+':
        return misUnderline;
    case '`':
        return misCode;
    case '~':
        return misStrike;
    default:
        return ACount == 2 ? misBold : misItalic;
    }
}

// '*' and '_' allow one or two markers and '`' exactly one. '~' and '+' need exactly two, so
// "~~x~~" strikes and "~x~" does not convert.
bool EmphasisCountAllowed(uint32_t ACh, int32_t ACount) {
    if (ACh == '*' || ACh == '_') return ACount == 1 || ACount == 2;
    if (ACh == '`') return ACount == 1;
    return ACount == 2;
}

} // namespace

// Three backticks followed only by ASCII letters, digits or "#+-._": "```c++" passes, "``` js"
// fails on the space.
bool TZTEditCore::IsFenceText(std::string_view AText) {
    if (AText.size() < 3 || AText.substr(0, 3) != "```") return false;
    for (char c : AText.substr(3))
        if (!ZTIsAlnumAscii(uint8_t(c)) &&
            std::string_view("#+-._").find(c) == std::string_view::npos)
            return false;
    return true;
}

bool TZTEditCore::IsRuleText(std::string_view AText) {
    return AText == "---" || AText == "***" || AText == "___";
}

// Converts only an unformatted paragraph made of one text run whose text is just the marker, with
// the caret at its end. The marker text is removed, the block takes the marker's kind, and the
// caret goes to the block's start.
bool TZTEditCore::TryMarkerFormat() {
    if (!FAutoFormat || HasSelection() || FDoc.Count() == 0) return false;
    const TZTPos p = SnapPos(FCaret);
    TZTBlock& blk = FDoc.Blocks(p.Block);
    // An empty paragraph has no run, so it is refused here as well.
    if (blk.Kind != mbParagraph || blk.Runs.Count() != 1) return false;
    const TZTRun& run = blk.Runs[0];
    // No marker is longer than ten bytes; a long paragraph is not counted.
    if (run.Kind != mrText || !run.Styles.Empty() || !run.Url.empty() || run.Text.size() > 10 ||
        p.Offset != ZTUTF8Length(run.Text))
        return false;
    TZTBlock marker(mbParagraph);
    if (!MarkerKind(run.Text, marker)) return false;
    // Renumbering covers exactly the neighbouring items whose numbers change.
    BeginTx(ukOther, 0);
    blk.Runs.Clear();
    ChangeKind(blk, marker.Kind);
    blk.Level = marker.Level;
    blk.Ordered = marker.Ordered;
    blk.Number = marker.Number;
    SetSel(ZTPos(p.Block, 0, 0), ZTPos(p.Block, 0, 0));
    RenumberTx();
    EndTx(true);
    return true;
}

bool TZTEditCore::TryTypedConvert(uint32_t ATyped) {
    if (!FAutoInline && !FAutoFields && !FParagraphAlign) return false;
    // Only these typed characters can close a shortcut; anything else returns false at once.
    if (!TypIsOneOf(ATyped, " !)*+,.;?_`}~") || FDoc.Count() == 0 || HasSelection()) return false;
    const TZTPos p = FCaret;
    if (p.Block < 0 || p.Block >= FDoc.Count() || FDoc.Blocks(p.Block).Kind == mbCodeBlock ||
        HasStyle(misCode) || p.Offset < 1)
        return false;
    // InLine tells the caret's line; rules that start at the typed character's offset are
    // on the same line, as the typed character is no line feed.
    const TZTTypText cps(*this, p);
    // The caret sits right after the typed character, so it must be the code point before the
    // caret.
    if (p.Offset > cps.End() || cps[p.Offset - 1] != ATyped) return false;
    const bool fields = FAutoFields && !FStandardOnly;
    switch (ATyped) {
    case ' ':
        // For a space, an automatic link is tried first and an underscore gap only if that fails.
        return (FAutoInline && TryAutoLink(p, cps)) || (fields && TryUnderscoreGap(p, cps, true));
    case ')':
        return FAutoInline && TryLinkImage(p, cps);
    case '*':
    case '_':
    case '`':
    case '~':
        return FAutoInline && TryEmphasis(p, cps, ATyped);
    case '+':
        return FAutoInline && !FStandardOnly && TryEmphasis(p, cps, ATyped);
    case '}':
        return !FStandardOnly && ((FAutoFields && TryBraceField(p, cps)) ||
                                  (FParagraphAlign && TryAlignTyped(p, cps)));
    default:
        return fields && TryUnderscoreGap(p, cps, true);
    }
}

// The markers go and the content takes the style, so links, other styles and
// everything else inside the markers survive the conversion.
bool TZTEditCore::TryEmphasis(const TZTPos& P, const TZTTypText& AText, uint32_t ACh) {
    const int32_t c = P.Offset;
    const TZTTypText& at = AText;
    int32_t close = c;
    while (at.InLine(close - 1) && at[close - 1] == ACh) --close;
    const int32_t n = c - close;
    if (!EmphasisCountAllowed(ACh, n)) return false;
    // The closer must not follow a blank or the line's start, and must not be followed by a word
    // character.
    if (!at.InLine(close - 1) || TypIsSpace(at[close - 1])) return false;
    if (c < at.End() && TypIsWord(at[c])) return false;
    // The opener is the nearest marker before the closer on its line, with no object
    // between them.
    const int32_t oEnd = at.FindBack(close - 1, char(ACh));
    if (oEnd < 0 || at[oEnd] == ZT_OBJECT_CP) return false;
    int32_t oStart = oEnd;
    while (at.InLine(oStart - 1) && at[oStart - 1] == ACh) --oStart;
    // The opener must have the same marker count and leave non-empty content that does not begin
    // with a blank.
    if (oEnd - oStart + 1 != n || oEnd + 1 >= close || TypIsSpace(at[oEnd + 1])) return false;
    if (at.InLine(oStart - 1) && TypIsWord(at[oStart - 1])) return false;
    const TZTInlineStyle style = EmphasisStyle(ACh, n);
    TZTRunList parsed;
    // The inline parser must confirm the span as a single text run with the style and no link
    // before anything is changed.
    ZTParseInline(at.Text(oStart, c), parsed);
    if (parsed.Count() != 1 || parsed[0].Kind != mrText || !parsed[0].Styles.Has(style) ||
        !parsed[0].Url.empty())
        return false;
    const TZTInlineStyles outer = OuterStyles(CellRuns(P.Block, P.Cell), oStart + 1);
    BeginTx(ukOther, 0);
    // The closer is deleted before the opener, so the opener's offsets still hold. Example:
    // "**bold**" with oStart 0, close 6, c 8 and n 2 deletes 6..8, then 0..2, leaving the content
    // at 0..4.
    DeleteInContainer(P.Block, P.Cell, close, c);
    DeleteInContainer(P.Block, P.Cell, oStart, oEnd + 1);
    const int32_t contentEnd = close - n;
    SetSel(ZTPos(P.Block, P.Cell, oStart), ZTPos(P.Block, P.Cell, contentEnd));
    ApplyToSelection(style, true, {}, false);
    FinishTypedConvert(ZTPos(P.Block, P.Cell, contentEnd), outer);
    return true;
}

bool TZTEditCore::TryLinkImage(const TZTPos& P, const TZTTypText& AText) {
    const int32_t c = P.Offset;
    if (c < 5) return false;
    const TZTTypText& at = AText;
    // Walks back to '(' across the URL, which may not contain a blank, an object or ')'.
    int32_t paren = c - 2;
    for (; at.InLine(paren) && at[paren] != '('; --paren)
        if (TypIsSpace(at[paren]) || at[paren] == ZT_OBJECT_CP || at[paren] == ')') return false;
    if (!at.InLine(paren - 1) || paren + 1 >= c - 1 || at[paren - 1] != ']') return false;
    int32_t open = paren - 2;
    for (; at.InLine(open) && at[open] != '['; --open)
        if (at[open] == ']' || at[open] == ZT_OBJECT_CP) return false;
    if (!at.InLine(open)) return false;
    const bool image = at.InLine(open - 1) && at[open - 1] == '!';
    // A link needs text between its brackets; an image may have empty alt text.
    if (!image && open + 1 >= paren - 1) return false;
    const int32_t segFrom = image ? open - 1 : open;
    if (at.InLine(segFrom - 1) && at[segFrom - 1] == '\\') return false;
    TZTRunList parsed;
    ZTParseInline(at.Text(segFrom, c), parsed);
    const TZTInlineStyles outer = OuterStyles(CellRuns(P.Block, P.Cell), segFrom + 1);
    if (image) {
        if (parsed.Count() != 1 || parsed[0].Kind != mrImage ||
            ZTSafeImageUrl(parsed[0].Url).empty() ||
            (FStandardOnly && (parsed[0].Width > 0 || parsed[0].Height > 0)))
            return false;
        return ReplaceByMarkdown(P, segFrom, c, parsed, outer);
    }
    if (parsed.Count() == 0) return false;
    for (const auto& r : parsed)
        if (r->Kind != mrText || ZTSafeLinkUrl(r->Url).empty()) return false;
    const std::string url(parsed[0].Url);
    BeginTx(ukOther, 0);
    // Example: "[ab](x.io)" with open 0, paren 4 and c 10 deletes 3..10, then 0..1, leaving "ab"
    // at 0..2.
    DeleteInContainer(P.Block, P.Cell, paren - 1, c);
    DeleteInContainer(P.Block, P.Cell, open, open + 1);
    const int32_t textEnd = paren - 2;
    SetSel(ZTPos(P.Block, P.Cell, open), ZTPos(P.Block, P.Cell, textEnd));
    ApplyToSelection(misBold, false, url, true);
    FinishTypedConvert(ZTPos(P.Block, P.Cell, textEnd), outer);
    return true;
}

bool TZTEditCore::TryAutoLink(const TZTPos& P, const TZTTypText& AText) {
    // e is the offset of the typed space; s walks back to the start of the word before it.
    const int32_t e = P.Offset - 1;
    const TZTTypText& at = AText;
    int32_t s = e;
    while (at.InLine(s - 1) && !TypIsSpace(at[s - 1]) && at[s - 1] != ZT_OBJECT_CP) --s;
    int32_t w = e;
    while (w > s && TypIsOneOf(at[w - 1], ".,;:!?)]\"'")) --w;
    if (w - s <= 10) return false;
    const std::string head = ZTLowerAscii(at.Text(s, s + 8));
    if (head.rfind("http://", 0) != 0 && head != "https://") return false;
    const std::string url = ZTSafeLinkUrl(at.Text(s, w));
    if (url.empty()) return false;
    TZTInlineStyles st;
    std::string existing;
    if (const TZTRunList* runs = CellRuns(P.Block, P.Cell)) runs->InheritAt(s + 1, st, existing);
    // Text that already carries a link is left alone. Otherwise the text itself is unchanged and
    // only the link is applied, with the caret returned to P.
    if (!existing.empty()) return false;
    BeginTx(ukOther, 0);
    SetSel(ZTPos(P.Block, P.Cell, s), ZTPos(P.Block, P.Cell, w));
    ApplyToSelection(misBold, false, url, true);
    SetSel(P, P);
    FinishInPlaceConvert();
    return true;
}

// Replaces AFrom..ATo by the parsed runs. AOuter is added to every text run that is not code, and
// the caret goes after the inserted characters. When no runs can be had, the transaction is closed
// with false and nothing changes.
bool TZTEditCore::ReplaceByMarkdown(const TZTPos& P, int32_t AFrom, int32_t ATo,
                                    const TZTRunList& AParsed, TZTInlineStyles AOuter) {
    if (P.Block < 0 || P.Block >= FDoc.Count()) return false;
    BeginTx(ukOther, 0);
    TZTRunList* runs = EnsureCellRuns(P.Block, P.Cell);
    if (!runs) {
        EndTx(false);
        return false;
    }
    runs->DeleteRange(AFrom, ATo);
    int32_t idx = runs->SplitAt(AFrom);
    int64_t inserted = 0;
    for (const auto& r : AParsed) {
        std::unique_ptr<TZTRun> copy = r->Clone();
        if (copy->Kind == mrText && !copy->Styles.Has(misCode))
            for (const TZTInlineStyle s : AOuter) copy->Styles.Include(s);
        inserted += ZTRunLength(*copy);
        runs->Insert(idx++, std::move(copy));
    }
    runs->Compact();
    FinishTypedConvert(ZTPos(P.Block, P.Cell, AFrom + int32_t(inserted)), AOuter);
    return true;
}

// Records AOuter as pending styles at the new caret.
void TZTEditCore::FinishTypedConvert(const TZTPos& ACaret, TZTInlineStyles AOuter) {
    SetSel(ACaret, ACaret);
    FinishInPlaceConvert();
    FPendStyles = AOuter;
    FPendAt = FCaret;
    FPendOn = true;
}

void TZTEditCore::FinishInPlaceConvert() {
    // Set before EndTx so the conversion is not merged with the typed character's step and stays
    // an undo step of its own.
    FNextNoCoalesce = true;
    EndTx(true);
    FEmoOn = true;
    FEmoCaret = FCaret;
}
