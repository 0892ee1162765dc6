// Typing: text, emoji and line breaks at the caret, and the insertion target.
#include "editing/ztedcore.h"
#include "model/zttext.h"

bool TZTEditCore::PrepareTarget() {
    // An empty document gets one paragraph with the caret at its start; false means no extra line
    // was made.
    if (FDoc.Count() == 0) {
        FDoc.InsertBlock(0, mbParagraph);
        SetSel(ZTPos(0, 0, 0), ZTPos(0, 0, 0));
        return false;
    }
    TZTPos p = SnapPos(FCaret);
    // When the caret's block has no text, the text goes into a new paragraph added at the end.
    // TxCover first widens the undo range to the last block, so the added paragraph falls within
    // the step.
    const bool madeLine = !BlockHasText(p.Block);
    if (madeLine) {
        const int32_t n = FDoc.Count();
        TxCover(n - 1, n - 1);
        FDoc.AddBlock(mbParagraph);
        p = ZTPos(n, 0, 0);
    }
    // An existing selection keeps its anchor; otherwise both ends move to p.
    if (!HasSelection()) FAnchor = p;
    FCaret = p;
    return madeLine;
}

void TZTEditCore::InsertAtCaret(std::string_view AText) {
    const TZTPos p = FCaret;
    // Nothing to insert must not fill up a ragged table row either.
    if (AText.empty() || p.Block < 0 || p.Block >= FDoc.Count()) return;
    TZTBlock& b = FDoc.Blocks(p.Block);
    // Offsets in Code are code points, turned into a byte offset for the insert, and the caret
    // advances by the code points inserted.
    if (b.Kind == mbCodeBlock) {
        b.Code.insert(size_t(ZTUTF8Offset(b.Code, p.Offset)), AText);
        const auto len = int32_t(ZTUTF8Length(AText));
        SetSel(ZTPos(p.Block, p.Cell, p.Offset + len), ZTPos(p.Block, p.Cell, p.Offset + len));
        return;
    }
    TZTRunList* runs = EnsureCellRuns(p.Block, p.Cell);
    if (!runs) return;
    TZTInlineStyles styles;
    std::string url;
    runs->InheritAt(p.Offset, styles, url);
    if (FPendOn && FPendAt == p) styles = FPendStyles;
    int64_t at = p.Offset;
    size_t start = 0;
    // Each line feed splits the text, with a break run between pieces that counts as one offset.
    // "a\nb" at offset 3 puts "a" at 3, the break at 4 and "b" at 5, leaving the caret at 6.
    while (start <= AText.size()) {
        const size_t lf = std::min(AText.find('\n', start), AText.size());
        const std::string_view piece = AText.substr(start, lf - start);
        runs->InsertTextAt(at, piece, styles, url);
        at += ZTUTF8Length(piece);
        if (lf == AText.size()) break;
        runs->InsertBreakAt(at);
        ++at;
        start = lf + 1;
    }
    runs->Compact();
    const TZTPos after = ZTPos(p.Block, p.Cell, int32_t(at));
    SetSel(after, after);
}

bool TZTEditCore::InsertText(std::string_view AText) {
    const bool hadSel = HasSelection();
    const TZTPos at = SnapPos(FCaret);
    const bool wasInTable = at.Block < FDoc.Count() && FDoc.Blocks(at.Block).Kind == mbTable;
    // Cleaned for the caret's block before PrepareTarget, and cleaned again below if the caret
    // ends up in a block of the other kind.
    std::string txt = CleanText(AText, wasInTable);
    // Empty text still goes on when there is a selection, so the selection gets deleted.
    if (txt.empty() && !hadSel) return false;
    if (FAutoFormat && !hadSel && txt == " " && TryMarkerFormat()) return true;
    const bool oneCp = ZTUTF8Length(txt) == 1;
    // One typed code point other than a line feed, with no selection, makes a typing step that
    // EndTx may merge with the previous one. A selection widens the snapshot by one block on each
    // side.
    BeginTx(!hadSel && oneCp && txt != "\n" ? ukTyping : ukOther, hadSel ? 1 : 0);
    DeleteSelectionInternal();
    const bool madeLine = PrepareTarget();
    // PrepareTarget left the caret snapped.
    const bool nowInTable = FDoc.Blocks(FCaret.Block).Kind == mbTable;
    if (nowInTable != wasInTable) txt = CleanText(AText, !wasInTable);
    // A freshly made paragraph already starts a new line, so a leading line feed is dropped.
    if (madeLine && txt.starts_with('\n')) txt.erase(0, 1);
    InsertAtCaret(txt);
    RenumberTx();
    // After a blank or tab the next step cannot merge with this one, so undo goes word by word.
    FNextNoCoalesce = txt == " " || txt == "\t";
    EndTx(true);
    if (!hadSel && oneCp) {
        // Conversions run only after the insertion's transaction has ended.
        const uint32_t typed = ZTCodePointAt(txt, 1);
        if (!TryTypedConvert(typed) && FAutoEmoticons) TryEmoticon(typed);
    }
    return true;
}

bool TZTEditCore::InsertEmoji(std::string_view AEmoji) {
    // Emoticon conversion is off during the insert. FNoCoalesce is set both before and after, so
    // the emoji neither merges with the previous step nor lets the next step merge with it.
    const bool emoticons = FAutoEmoticons;
    FAutoEmoticons = false;
    FNoCoalesce = true;
    const bool done = InsertText(AEmoji);
    FNoCoalesce = true;
    FAutoEmoticons = emoticons;
    return done;
}

bool TZTEditCore::InsertLineBreak() {
    return InsertText("\n");
}
