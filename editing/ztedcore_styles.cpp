// Inline styles at the caret and over the selection, pending styles for the next
// typed text, and the cleaning of input text.
#include "editing/ztedcore.h"
#include "model/zttext.h"

namespace {

// Inline code excludes every other style.
TZTInlineStyles WithStyle(TZTInlineStyles AOld, TZTInlineStyle AStyle) {
    // Choosing code returns a set holding only code. Any other style is added and code is removed,
    // so {code} plus another style becomes just that style.
    if (AStyle == misCode) return {misCode};
    TZTInlineStyles s = AOld;
    s.Include(AStyle);
    s.Exclude(misCode);
    return s;
}

// Line ends become line feeds (in a table, like tabs, blanks), and NUL bytes go, as
// the reader reads a file. AKeepControls false: the other control characters go too.
std::string FitText(std::string_view AText, bool AInTable, bool AKeepControls) {
    std::string out;
    out.reserve(AText.size());
    for (size_t i = 0; i < AText.size(); ++i) {
        char c = AText[i];
        // CR followed by LF counts as one line end because i skips the LF, so "a\r\nb" gives
        // "a\nb". A lone CR also becomes LF.
        if (c == '\r') {
            c = '\n';
            if (i + 1 < AText.size() && AText[i + 1] == '\n') ++i;
        }
        // Line feeds and tabs are handled before the control filter, so they survive even when
        // other controls go. In a table both become a blank.
        if (c == '\n' || c == '\t') {
            out += AInTable ? ' ' : c;
        } else if (AKeepControls ? c != '\0' : uint8_t(c) >= 32 && uint8_t(c) != 127) {
            out += c;
        }
    }
    return out;
}

} // namespace

std::string TZTEditCore::CleanText(std::string_view AText, bool AInTable) {
    return FitText(AText, AInTable, false);
}

// Never treats the text as in a table, so tabs and line feeds stay, and only NUL is dropped.
std::string TZTEditCore::MovedText(std::string_view AText) {
    return FitText(AText, false, true);
}

bool TZTEditCore::HasStyle(TZTInlineStyle AStyle) const {
    // An empty document has no runs, so only the pending set that ToggleStyle stores can answer.
    if (FDoc.Count() == 0) return FPendOn && FPendStyles.Has(AStyle);
    if (HasSelection()) {
        bool any = false;
        const bool all = EachSelectedTextRun([&](const TZTRun& ARun) {
            any = true;
            return ARun.Styles.Has(AStyle);
        });
        // A selection with no text run reports false, even though no run lacked the style.
        return all && any;
    }
    const TZTPos p = SnapPos(FCaret);
    // A pending set stored at this exact position wins over the runs.
    if (FPendOn && p == FPendAt) return FPendStyles.Has(AStyle);
    const TZTRunList* runs = CellRuns(p.Block, p.Cell);
    if (!runs) return false;
    TZTInlineStyles st;
    std::string url;
    runs->InheritAt(p.Offset, st, url);
    return st.Has(AStyle);
}

bool TZTEditCore::ApplyToSelection(TZTInlineStyle AStyle, bool AOn, std::string_view AUrl,
                                   bool AIsLink) {
    TZTPos s, e;
    GetSelection(s, e);
    bool changed = false;
    for (int32_t b = std::max(s.Block, 0); b <= e.Block && b < FDoc.Count(); ++b) {
        for (int32_t c = 0; c < CellCount(b); ++c) {
            int32_t from = 0, to = 0;
            TZTRunList* runs = CellRuns(b, c);
            if (!runs || !ContainerSpan(b, c, s, e, from, to)) continue;
            // Splitting at both ends turns the span into whole runs, from i0 up to but not
            // including i1.
            const int32_t i0 = runs->SplitAt(from);
            const int32_t i1 = runs->SplitAt(to);
            for (int32_t i = i0; i < i1; ++i) {
                TZTRun& r = (*runs)[i];
                if (r.Kind != mrText) continue;
                // For a link only Url is set and the styles stay; changed records whether it
                // differed.
                if (AIsLink) {
                    changed |= r.Url != AUrl;
                    r.Url = AUrl;
                    continue;
                }
                TZTInlineStyles st = r.Styles;
                if (AOn)
                    st = WithStyle(st, AStyle);
                else
                    st.Exclude(AStyle);
                changed |= !(st == r.Styles);
                r.Styles = st;
            }
            runs->Compact();
        }
    }
    return changed;
}

bool TZTEditCore::ToggleStyle(TZTInlineStyle AStyle) {
    if (HasSelection()) {
        // A selection loses the style only when all of it already has it; a mixed selection gets
        // it everywhere.
        const bool has = HasStyle(AStyle);
        // Under FStandardOnly underline can be removed but never added.
        if (FStandardOnly && AStyle == misUnderline && !has) return false;
        BeginTx(ukOther, 0);
        const bool changed = ApplyToSelection(AStyle, !has, {}, false);
        // EndTx(false) drops the snapshot, so a toggle that changed nothing leaves no undo step.
        EndTx(changed);
        return changed;
    }
    const TZTPos p = SnapPos(FCaret);
    if (p.Block < FDoc.Count() && FDoc.Blocks(p.Block).Kind == mbCodeBlock) return false;
    TZTInlineStyles cur;
    // With no selection the document stays unchanged. The toggled set becomes the pending styles
    // for text typed at p, starting from a pending set already there or else from the inherited
    // styles.
    if (FPendOn && p == FPendAt) {
        cur = FPendStyles;
    } else if (const TZTRunList* runs = CellRuns(p.Block, p.Cell)) {
        std::string url;
        runs->InheritAt(p.Offset, cur, url);
    }
    if (cur.Has(AStyle))
        cur.Exclude(AStyle);
    else if (!(FStandardOnly && AStyle == misUnderline))
        cur = WithStyle(cur, AStyle);
    FPendStyles = cur;
    FPendAt = p;
    FPendOn = true;
    SelectionChanged();
    // Returns false because no document content changed.
    return false;
}
