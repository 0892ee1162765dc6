/*
 * Builds seeded start documents and runs script lines against an edit core under checks.
 * TZTCheckedSession keeps block dumps: OnRangeChange compares each reported change range with the
 * previous dumps, and OnBlockChanging lets a snapshot record blocks before they change, so Step
 * can show that each change was both announced and reported. Step then checks command results
 * against the document and the undo history and runs the structural invariants, and Finish undoes
 * and redoes the whole history. ZTRunSession replays lines in a fresh session, and ZTShrinkSession
 * drops lines while the replay still fails.
 */
#include "ztedsession.h"

#include <climits>

#include "model/ztparser.h"
#include "model/zttext.h"
#include "model/ztwriter.h"
#include "support/ztdump.h"
#include "ztedclipops.h"
#include "ztedgapeditops.h"
#include "ztedlinkops.h"
#include "ztedrandomops_blocks.h"
#include "ztedscript.h"

namespace {

std::vector<std::string> BlockDumps(const TZTDocument& ADoc) {
    std::vector<std::string> v;
    v.reserve(size_t(ADoc.Count()));
    for (int32_t i = 0; i < ADoc.Count(); ++i) v.push_back(ZTDumpBlock(ADoc.Blocks(i)));
    return v;
}

std::string Joined(const std::vector<std::string>& ALines) {
    std::string s;
    for (const auto& l : ALines) s += l + "\n";
    return s;
}

void AddText(TZTBlock& ABlock, std::string_view AText) {
    ABlock.Runs.AddText(AText, {}, "");
}

// ARagged names the row that gets one cell fewer (-1 for none), and a cell gets the text "c" when
// row plus column is even, e.g. a 2 by 2 table fills cells 0,0 and 1,1.
void AddTable(TZTDocument& ADoc, int32_t ARows, int32_t ACols, int32_t ARagged) {
    TZTBlock& t = ADoc.AddBlock(mbTable);
    t.Aligns.assign(size_t(ACols), maNone);
    for (int32_t r = 0; r < ARows; ++r) {
        TZTTableRow& row = t.AddRow();
        const int32_t cells = r == ARagged ? ACols - 1 : ACols;
        for (int32_t c = 0; c < cells; ++c) {
            row.Cells.push_back(std::make_unique<TZTTableCell>());
            if ((r + c) % 2 == 0) row.Cells.back()->Runs.AddText("c", {}, "");
        }
    }
}

// Models the reader never produces.
void HandBuilt(uint32_t AVariant, TZTDocument& D) {
    // The variant modulo 8 picks the shape.
    switch (AVariant % 8) {
    case 0:
        break; // empty document
    case 1:
        // One to three rules in a row: AVariant % 3 plus one.
        for (uint32_t i = 0; i <= AVariant % 3; ++i) D.AddBlock(mbRule);
        break;
    case 2:
        // Two tables touching, the second with row 1 one cell short.
        AddTable(D, 2, 2, -1);
        AddTable(D, 3, 3, 1);
        break;
    case 3: {
        TZTBlock& p = D.AddBlock(mbParagraph);
        // Breaks at both ends and twice in a row, followed by an empty paragraph.
        p.Runs.AddBreak();
        AddText(p, "ab");
        p.Runs.AddBreak();
        p.Runs.AddBreak();
        D.AddBlock(mbParagraph);
        break;
    }
    case 4:
        D.AddBlock(mbCodeBlock).Code = "x\n";
        D.AddBlock(mbCodeBlock);
        D.AddBlock(mbRule);
        break;
    case 5: {
        // The fifth item jumps from level 0 to 2, the fourth is empty, and items 2 and 5 are
        // unordered among ordered ones.
        const int32_t levels[] = {0, 1, 1, 0, 2, 0};
        for (int32_t i = 0; i < 6; ++i) {
            TZTBlock& b = D.AddBlock(mbListItem);
            b.Level = levels[i];
            b.Ordered = i % 3 != 2;
            b.Number = b.Ordered ? 3 : 0;
            if (i != 3) AddText(b, "item");
        }
        AddText(D.AddBlock(mbParagraph), "p");
        // A list item after a paragraph, ordered with Number 7.
        TZTBlock& tail = D.AddBlock(mbListItem);
        tail.Ordered = true;
        tail.Number = 7;
        break;
    }
    case 6:
        for (int32_t i = 0; i < 4; ++i) {
            TZTBlock& q = D.AddBlock(mbQuote);
            // Only the first quote is not Joined; the third is empty.
            q.Joined = i > 0;
            if (i != 2) AddText(q, "q");
        }
        break;
    case 7: {
        D.AddBlock(mbTable).Aligns.assign(2, maNone); // no rows: nothing can hold the caret
        TZTBlock& t = D.AddBlock(mbTable);
        // A second table directly after, with one row of no cells and one row holding an empty
        // cell.
        t.AddRow();
        t.AddRow().Cells.push_back(std::make_unique<TZTTableCell>());
        AddText(D.AddBlock(mbHeading), "h");
        break;
    }
    }
    // List numbers are recomputed over the whole document after building.
    D.RenumberLists(0, D.Count() - 1);
}

} // namespace

// The seed fixes both the kind of document and the generator, so a failing seed rebuilds the same
// start. Seed modulo 5: 0 hand-built with variant ASeed / 4 (seed 10 gives variant 2, the touching
// tables), 1 and 2 random documents with ReaderNormal only for 1, 3 random Markdown read by the
// parser, 4 random documents with MaxBlocks 30.
void ZTStartDocument(uint32_t ASeed, TZTDocument& ADoc) {
    TZTRandom rng(ASeed);
    switch (ASeed % 5) {
    case 0:
        HandBuilt(ASeed / 4, ADoc);
        break;
    case 1:
    case 2: {
        TZTRandomDocOptions o;
        o.ReaderNormal = ASeed % 5 == 1;
        ZTRandomDocument(rng, ADoc, o);
        break;
    }
    case 3:
        // Length argument below 30 and the parser's alignment flag are both drawn from rng.
        ZTParseMarkdown(ZTRandomMarkdown(rng, int32_t(rng() % 30)), ADoc, rng() % 2 == 0);
        break;
    default: {
        TZTRandomDocOptions o;
        o.MaxBlocks = 30;
        ZTRandomDocument(rng, ADoc, o);
        break;
    }
    }
}

namespace {

bool UsesLevel(TZTBlockKind K) {
    return K == mbHeading || K == mbListItem;
}
bool UsesAlign(TZTBlockKind K) {
    return K == mbParagraph || K == mbHeading || K == mbQuote;
}

// Text runs must be non-empty, and neighbours with SameFormat would have to be one run, so they
// count as a list that is not compact.
std::string CheckRuns(const TZTRunList& ARuns, const std::string& AWhere) {
    for (int32_t i = 0; i < ARuns.Count(); ++i) {
        if (ARuns[i].Kind == mrText && ARuns[i].Text.empty()) return AWhere + ": empty text run";
        if (i > 0 && ARuns[i - 1].SameFormat(ARuns[i])) return AWhere + ": run list not compact";
    }
    return {};
}

// Each field must stay at rest unless the kind uses it: headings need level 1 to 6, Level belongs
// to headings and list items, Ordered and Number to list items, Joined to quotes, Align to
// paragraphs, headings and quotes, Code and Lang to code blocks, Rows and Aligns to tables, and
// Runs to kinds with HasRuns. Then the runs of the block and of each cell are checked, stopping at
// the first error.
std::string CheckBlock(const TZTBlock& B, const std::string& W) {
    if (B.Kind == mbHeading && (B.Level < 1 || B.Level > 6)) return W + ": heading level";
    if (!UsesLevel(B.Kind) && B.Level != 0) return W + ": stray Level";
    if (B.Kind != mbListItem && (B.Ordered || B.Number != 0)) return W + ": stray Ordered/Number";
    if (B.Kind != mbQuote && B.Joined) return W + ": stray Joined";
    if (!UsesAlign(B.Kind) && B.Align != maNone) return W + ": stray Align";
    if (B.Kind != mbCodeBlock && (!B.Code.empty() || !B.Lang.empty())) return W + ": stray Code";
    if (B.Kind != mbTable && (!B.Rows.empty() || !B.Aligns.empty())) return W + ": stray Rows";
    if (!B.HasRuns() && B.Runs.Count() > 0) return W + ": stray Runs";
    std::string e = CheckRuns(B.Runs, W);
    for (size_t r = 0; e.empty() && r < B.Rows.size(); ++r)
        for (size_t c = 0; e.empty() && c < B.Rows[r]->Cells.size(); ++c)
            e = CheckRuns(B.Rows[r]->Cells[c]->Runs,
                          W + " cell " + std::to_string(r) + "," + std::to_string(c));
    return e;
}

// A caret or anchor is in order when SnapPos returns it unchanged.
std::string CheckPos(const TZTEditCore& C, const TZTPos& P, const char* AName) {
    const TZTPos s = C.SnapPos(P);
    if (!(s == P))
        return std::string(AName) + " not snapped: " + std::to_string(P.Block) + "," +
               std::to_string(P.Cell) + "," + std::to_string(P.Offset);
    return {};
}

} // namespace

namespace {} // namespace

// What the writer gives reads back to a document that it writes the same way.
std::string ZTCheckReadBack(const TZTDocument& ADoc) {
    // Only texts are compared: writing, reading and writing again must give the same Markdown; the
    // read document is not compared with ADoc.
    const std::string md = ZTWriteMarkdown(ADoc);
    TZTDocument back;
    ZTParseMarkdown(md, back, true);
    const std::string again = ZTWriteMarkdown(back);
    if (again == md) return {};
    return "written Markdown does not read back:\n" + md + "\n--- rewritten:\n" + again;
}

// Collects each block's Number while checking blocks and container lengths, then renumbers the
// lists in place and compares.
std::string ZTCheckInvariants(const TZTEditCore& C) {
    const TZTDocument& d = C.Doc();
    std::vector<int32_t> numbers;
    for (int32_t i = 0; i < d.Count(); ++i) {
        const TZTBlock& b = d.Blocks(i);
        const std::string e = CheckBlock(b, "block " + std::to_string(i));
        if (!e.empty()) return e;
        numbers.push_back(b.Number);
        for (int32_t c = 0; c < C.CellCount(i); ++c) {
            const TZTPos p = ZTPos(i, c, 0);
            // Container length must equal the length ZTUTF8Length gives for its text.
            if (ZTUTF8Length(C.ContainerText(p)) != C.ContainerLen(p))
                return "container text length differs in block " + std::to_string(i);
        }
    }
    // Renumbering writes through a const_cast without change events; on a mismatch all saved
    // numbers are written back, so a failing check leaves the document as it was. When every
    // number matches, the renumbering wrote the same values.
    auto& doc = const_cast<TZTDocument&>(d);
    doc.RenumberLists(0, d.Count() - 1);
    for (int32_t i = 0; i < d.Count(); ++i) {
        if (d.Blocks(i).Number != numbers[size_t(i)]) {
            for (int32_t k = 0; k < d.Count(); ++k) doc.Blocks(k).Number = numbers[size_t(k)];
            return "list numbering inconsistent at block " + std::to_string(i);
        }
    }
    std::string e = CheckPos(C, C.Caret(), "caret");
    if (e.empty()) e = CheckPos(C, C.Anchor(), "anchor");
    // Gap and gap-editor checks run only when everything before them passed.
    if (e.empty()) e = ZTCheckGapsAndFields(C);
    if (e.empty()) e = ZTCheckGapEditor(C);
    return e;
}

TZTCheckedSession::TZTCheckedSession(uint32_t ASeed) : TZTCheckedSession(ASeed, ZTStartDocument) {}

TZTCheckedSession::TZTCheckedSession(uint32_t ASeed,
                                     const std::function<void(uint32_t, TZTDocument&)>& AStart) {
    // The clipboard is process-wide, so one session's copies cannot reach the next.
    ZTResetScriptClipboard();
    AStart(ASeed, FDoc);
    FCore = std::make_unique<TZTEditCore>(FDoc);
    // The hooks are installed after the core has taken the document, so nothing done during setup
    // reaches them.
    FCore->DocumentReplaced();
    FStart = BlockDumps(FDoc);
    FLast = FStart;
    // Read-back is checked on steps only if the start passes it, so a start that already fails it
    // does not fail every step.
    FStartReadsBack = ZTCheckReadBack(FDoc).empty();
    FCore->OnChange = [this](TZTEditCore&, int32_t AFirst, int32_t AOld, int32_t ANew) {
        OnRangeChange(AFirst, AOld, ANew);
    };
    FCore->OnBlockChanging = [this](TZTEditCore&, int32_t ABlock) {
        // Lets the snapshot record the block as it is before the core changes it.
        FSnapshot.BeforeChange(FDoc.Blocks(ABlock), ABlock);
    };
}

// Keeps only the first failure; returns false so callers can return it directly.
bool TZTCheckedSession::Fail(const std::string& AWhy) {
    if (FFailure.empty()) FFailure = AWhy;
    return false;
}

// Blocks before the range are untouched and blocks after it only moved.
void TZTCheckedSession::OnRangeChange(int32_t AFirst, int32_t AOld, int32_t ANew) {
    // AOld blocks from AFirst were replaced by ANew blocks, so the count must drop by AOld and
    // grow by ANew; e.g. 5 blocks with first 2, old 1, new 3 must give 7, and old block 4 must
    // equal new block 6.
    const std::vector<std::string> now = BlockDumps(FDoc);
    const auto before = int32_t(FLast.size());
    const std::string range = " (first " + std::to_string(AFirst) + ", old " +
                              std::to_string(AOld) + ", new " + std::to_string(ANew) + ")";
    if (AFirst < 0 || AOld < 0 || ANew < 0 || AFirst + AOld > before ||
        before - AOld != int32_t(now.size()) - ANew) {
        Fail("change event range does not fit" + range);
    } else {
        for (int32_t i = 0; i < AFirst; ++i)
            if (FLast[size_t(i)] != now[size_t(i)])
                Fail("block " + std::to_string(i) + " changed before the reported range" + range);
        for (int32_t i = AFirst + AOld; i < before; ++i)
            if (FLast[size_t(i)] != now[size_t(i - AOld + ANew)])
                Fail("block " + std::to_string(i) + " changed after the reported range" + range);
    }
    // FLast advances even after a failure, so later events are judged against the document as it
    // is.
    FLast = now;
}

// Each block as the snapshot reads it must still match its dump from before the step; a difference
// means the block changed without OnBlockChanging first.
std::string TZTCheckedSession::UnannouncedChange(const std::vector<std::string>& ABefore) {
    for (int32_t i = 0; i < FSnapshot.Count(); ++i)
        if (ZTDumpBlock(*FSnapshot.Read(i)) != ABefore[size_t(i)])
            return "block " + std::to_string(i) + " changed without being announced first";
    return {};
}

bool TZTCheckedSession::Step(const std::string& ALine) {
    // FLast as left by the previous step's events.
    const std::vector<std::string> before = FLast;
    const int32_t undoCount = FCore->UndoStack().Count();
    const int32_t entries = FCore->UndoStack().EntryCount();
    // The snapshot brackets the line so UnannouncedChange sees what the hooks recorded during it.
    FSnapshot.Take(FDoc);
    const TZTScriptStep st = ZTRunScriptLine(*FCore, ALine);
    const std::string unannounced = UnannouncedChange(before);
    FSnapshot.Return();
    if (!unannounced.empty()) return Fail(unannounced);
    if (!st.Known) return Fail("unknown script line: " + ALine);
    if (!st.Failure.empty()) return Fail(ALine + ": " + st.Failure);
    if (!FFailure.empty()) return false;
    const std::vector<std::string> now = BlockDumps(FDoc);
    // OnRangeChange keeps FLast current, so a mismatch means a change that no event reported.
    if (now != FLast) return Fail("document changed without a change event");
    const bool isHistory = ALine == "undo" || ALine == "redo";
    // A command reporting no change must leave the document and both undo counts exactly as they
    // were.
    if (st.Command && !st.Result) {
        if (now != before) return Fail("command returned false but changed the document");
        if (FCore->UndoStack().Count() != undoCount || FCore->UndoStack().EntryCount() != entries)
            return Fail("command returned false but touched the undo history");
    }
    if (!st.Command && !isHistory && now != before)
        return Fail("caret command changed the document");
    // Backspace right after a typing shortcut takes the conversion back through undo.
    const int32_t redoBefore = entries - undoCount;
    const bool undid = FCore->UndoStack().EntryCount() - FCore->UndoStack().Count() > redoBefore;
    if (st.Result && !isHistory && !undid && now != before && !FCore->CanUndo())
        return Fail("change cannot be undone");
    // Once the history reaches the undo limit, Finish no longer requires a full undo to reach the
    // start.
    if (FCore->UndoStack().EntryCount() >= FCore->GetUndoLimit()) FHistoryWhole = false;
    // The block check gets whether the document changed; the paste check runs only after a
    // successful command.
    std::string inv = ZTCheckBlockStep(*FCore, ALine, st, now != before);
    if (inv.empty() && st.Result) inv = ZTCheckPasteStep(FDoc, ALine, before);
    if (inv.empty()) inv = ZTCheckInvariants(*FCore);
    if (inv.empty() && FStartReadsBack) inv = ZTCheckReadBack(FDoc);
    if (!inv.empty()) return Fail(inv);
    return true;
}

// Undoes until Undo reports false, checking invariants after each step, then redoes the same
// number; the start must come back while the history is whole, and the end state after redoing.
bool TZTCheckedSession::Finish() {
    const std::vector<std::string> end = BlockDumps(FDoc);
    int32_t undone = 0;
    for (; FCore->Undo(); ++undone) {
        if (!FFailure.empty()) return false;
        const std::string inv = ZTCheckInvariants(*FCore);
        if (!inv.empty()) return Fail("after undo: " + inv);
    }
    if (FHistoryWhole && BlockDumps(FDoc) != FStart)
        return Fail("undoing everything does not restore the start:\n" + Joined(FStart) + "got:\n" +
                    Joined(BlockDumps(FDoc)));
    for (int32_t i = 0; i < undone; ++i)
        if (!FCore->Redo() || !FFailure.empty()) return Fail("redo failed");
    if (BlockDumps(FDoc) != end)
        return Fail("redoing everything does not restore the end:\n" + Joined(end) + "got:\n" +
                    Joined(BlockDumps(FDoc)));
    return FFailure.empty();
}

// A fresh session per call, so the same seed and lines replay the same way; stops at the first
// failing step and returns the first failure, empty when all passed.
std::string ZTRunSession(uint32_t ASeed, const std::vector<std::string>& ALines) {
    TZTCheckedSession s(ASeed);
    for (const std::string& line : ALines)
        if (!s.Step(line)) return s.Failure();
    s.Finish();
    return s.Failure();
}

// One pass from the last line to the first: a line stays removed when the session still fails
// without it, with any failure, not only the original one. Going backwards keeps the indexes of
// untried lines unchanged, e.g. three lines try index 2, then 1, then 0.
std::vector<std::string> ZTShrinkSession(uint32_t ASeed, std::vector<std::string> ALines) {
    for (size_t i = ALines.size(); i-- > 0;) {
        std::vector<std::string> shorter = ALines;
        shorter.erase(shorter.begin() + long(i));
        if (!ZTRunSession(ASeed, shorter).empty()) ALines = std::move(shorter);
    }
    return ALines;
}
