/*
 * Runs the clipboard lines of the script and checks pastes afterwards. One static clipboard holds
 * the Markdown, plain text and HTML of the last successful copy or cut; paste, pasteplain and
 * pastehtml read one flavour back, while pastetext, pastemd, insmd and html take their text from
 * the line after backslash escapes are expanded. samepaste and cutundo are checks rather than
 * edits and report a broken property through Failure. ZTCheckPasteStep compares table adjacency
 * before and after a paste, and ZTResetScriptClipboard empties the clipboard, which the session
 * constructor calls first.
 */
#include <algorithm>
#include <sstream>

#include "clipboard/zthtmlin.h"
#include "export/zthtml.h"
#include "model/ztparser.h"
#include "model/ztwriter.h"
#include "support/ztdump.h"
#include "ztedclipops.h"

namespace {

struct TScriptClipboard {
    std::string Markdown, Text, Html;
};

// A function-local static: one clipboard for the whole process, created on first use.
TScriptClipboard& Clipboard() {
    static TScriptClipboard Clip;
    return Clip;
}

// Only \n, \r and \t are expanded and any other backslash is copied unchanged, e.g. the script
// text a\nb becomes a, a line feed and b.
std::string Unescape(const std::string& S) {
    std::string out;
    for (size_t i = 0; i < S.size(); ++i) {
        // The index into "nrt" picks the matching control character from "\n\r\t".
        const size_t at = i + 1 < S.size() && S[i] == '\\' ? std::string_view("nrt").find(S[i + 1])
                                                           : std::string_view::npos;
        if (at != std::string_view::npos) {
            out += "\n\r\t"[at];
            ++i;
        } else {
            out += S[i];
        }
    }
    return out;
}

// A failed copy leaves the previous clipboard unchanged; a successful one replaces all three
// flavours from the same fragment, so they always describe one copy.
bool Copy(const TZTEditCore& C) {
    TZTDocument frag;
    if (!C.CopySelectionTo(frag)) return false;
    Clipboard() = {ZTWriteMarkdown(frag), C.SelectedPlainText(), ZTFragmentHtml(frag)};
    return true;
}

// Parsed with the core's ParagraphAlign setting as the parser's alignment argument.
bool InsertMarkdownFragment(TZTEditCore& C, const std::string& AMarkdown) {
    TZTDocument frag;
    ZTParseMarkdown(AMarkdown, frag, C.ParagraphAlign());
    return C.InsertFragment(&frag);
}

bool InsertHtml(TZTEditCore& C, const std::string& AHtml) {
    TZTDocument frag;
    ZTParseHtml(AHtml, frag);
    return C.InsertFragment(&frag);
}

std::string Dump(const TZTDocument& D) {
    return ZTDumpDocument(D);
}

// Bytes below 0x20 count as control; a line feed is allowed only when AAllowLineFeed is set, as
// for code block text.
bool HasControl(std::string_view AText, bool AAllowLineFeed) {
    for (const char c : AText)
        if (static_cast<unsigned char>(c) < 0x20 && !(AAllowLineFeed && c == '\n')) return true;
    return false;
}

// The blocks need no repair when pasted again: list levels climb one at a time,
// quotes join quotes, no table touches a table.
bool WellFormed(const TZTDocument& D, int32_t AFirst, int32_t ALast) {
    // Starts at block 1 or later because each test looks at the block before. Levels may climb by
    // one: after a list item at level 1 the next may be at level 2, after any other block only at
    // level 0.
    for (int32_t i = std::max(AFirst, 1); i <= ALast && i < D.Count(); ++i) {
        const TZTBlock& b = D.Blocks(i);
        const TZTBlock& prev = D.Blocks(i - 1);
        if (b.Kind == mbListItem && b.Level > (prev.Kind == mbListItem ? prev.Level + 1 : 0))
            return false;
        if (b.Kind == mbQuote && b.Joined && prev.Kind != mbQuote) return false;
        if (b.Kind == mbTable && prev.Kind == mbTable) return false;
    }
    // When the range begins at block 0, that block must not be Joined, as nothing precedes it.
    return AFirst > 0 || D.Count() == 0 || !D.Blocks(0).Joined;
}

// The fragment fits back unchanged when the selection lies in one container whose
// text needs no cleaning, or covers whole well-formed blocks, starting and ending
// in blocks with runs.
bool FitsBack(const TZTEditCore& C) {
    // With StandardOnly set no prediction is made, so samepaste compares nothing.
    if (C.StandardOnly()) return false;
    TZTPos s, e;
    C.GetSelection(s, e);
    const TZTDocument& d = C.Doc();
    const TZTBlock& first = d.Blocks(s.Block);
    // Selection inside one container: a code block fits unless its code holds control bytes other
    // than line feeds, any other non-table block fits, and a table cell fits only without breaks
    // and without control bytes in its text runs.
    if (s.Block == e.Block && s.Cell == e.Cell) {
        if (first.Kind == mbCodeBlock) return !HasControl(first.Code, true);
        if (first.Kind != mbTable) return true;
        for (const auto& r : *C.CellRuns(s.Block, s.Cell))
            if (r->Kind == mrBreak || (r->Kind == mrText && HasControl(r->Text, false)))
                return false;
        return true;
    }
    // Across containers the selection must run from offset 0 of cell 0 in a block with runs to the
    // full length of a block with runs; passing e.Block + 1 also checks the block after the
    // selection against the last pasted block.
    return s.Offset == 0 && s.Cell == 0 && first.HasRuns() && d.Blocks(e.Block).HasRuns() &&
           e.Offset == C.ContainerLen(e) && WellFormed(d, s.Block, e.Block + 1);
}

// No selection or a failed copy returns without doing anything, and Command stays false. The
// prediction and the dump come first because the paste replaces the selection they describe.
std::string SamePaste(TZTEditCore& C, TZTScriptStep& AStep) {
    if (!C.HasSelection()) return {};
    const bool fits = FitsBack(C);
    const std::string before = Dump(C.Doc());
    TZTDocument frag;
    if (!C.CopySelectionTo(frag)) return {};
    const std::string fragDump = Dump(frag);
    // Marked as a command so that Step applies its usual checks to the result of InsertFragment.
    AStep.Command = true;
    AStep.Result = C.InsertFragment(&frag);
    if (fits && Dump(C.Doc()) != before)
        return "pasting a copy over its own selection changed the document:\n" + before +
               "--- fragment:\n" + fragDump + "--- now:\n" + Dump(C.Doc());
    return {};
}

// Copy replaces the script clipboard as a side effect. A missing selection, failed copy or failed
// delete ends the check without a verdict; otherwise one undo must bring back the exact dump.
std::string CutUndo(TZTEditCore& C) {
    const std::string before = Dump(C.Doc());
    if (!C.HasSelection() || !Copy(C) || !C.DeleteSelection()) return {};
    C.Undo();
    return Dump(C.Doc()) == before ? std::string() : "undo after cut does not restore";
}

} // namespace

void ZTResetScriptClipboard() {
    Clipboard() = {};
}

bool ZTRunClipScriptLine(TZTEditCore& C, const std::string& ALine, TZTScriptStep& AStep) {
    std::istringstream in(ALine);
    std::string w;
    in >> w;
    // The text after the word and one separator, with escapes expanded; only commands with inline
    // text use it.
    const std::string rest =
        Unescape(ALine.size() > w.size() + 1 ? ALine.substr(w.size() + 1) : "");
    // Recognised words count as commands unless reset below: copy and cutundo never are, and
    // samepaste becomes one only when it actually pastes.
    AStep.Known = true;
    AStep.Command = true;
    if (w == "copy") {
        AStep.Command = false;
        Copy(C);
    } else if (w == "cut") {
        // Nothing is deleted without a selection and a successful copy.
        AStep.Result = C.HasSelection() && Copy(C) && C.DeleteSelection();
    } else if (w == "paste") {
        AStep.Result = InsertMarkdownFragment(C, Clipboard().Markdown);
    } else if (w == "pasteplain") {
        AStep.Result = C.PastePlainText(Clipboard().Text, false);
    } else if (w == "pastehtml") {
        AStep.Result = InsertHtml(C, Clipboard().Html);
    } else if (w == "pastetext" || w == "pastemd") {
        // The two words differ only in the flag, which is true for pastemd.
        AStep.Result = C.PastePlainText(rest, w == "pastemd");
    } else if (w == "insmd") {
        AStep.Result = C.InsertMarkdown(rest);
    } else if (w == "html") {
        AStep.Result = InsertHtml(C, rest);
    } else if (w == "samepaste") {
        AStep.Command = false;
        AStep.Failure = SamePaste(C, AStep);
    } else if (w == "cutundo") {
        AStep.Command = false;
        AStep.Failure = CutUndo(C);
    } else {
        AStep.Known = AStep.Command = false;
    }
    return AStep.Known;
}

namespace {

bool IsPaste(const std::string& AWord) {
    return AWord == "paste" || AWord == "pasteplain" || AWord == "pastehtml" ||
           AWord == "pastetext" || AWord == "pastemd" || AWord == "insmd" || AWord == "html" ||
           AWord == "samepaste";
}

// Places where a table touches a table, plus one when a table or rule ends the document.
int32_t TableFaults(const std::vector<std::string>& ADumps) {
    // Dumps are recognised by their leading word, "table" for tables and "rule" for rules.
    auto isTable = [](const std::string& D) { return D.rfind("table", 0) == 0; };
    int32_t n = 0;
    // e.g. dumps table, table, paragraph, rule give one fault for the pair and one for the rule at
    // the end: 2.
    for (size_t i = 1; i < ADumps.size(); ++i) n += isTable(ADumps[i]) && isTable(ADumps[i - 1]);
    if (!ADumps.empty() && (isTable(ADumps.back()) || ADumps.back().rfind("rule", 0) == 0)) ++n;
    return n;
}

} // namespace

// The word is everything before the first space, or the whole line if there is none. Only an
// increase over the count before the step fails, so a start document that already has touching
// tables or a trailing rule passes.
std::string ZTCheckPasteStep(const TZTDocument& ADoc, const std::string& ALine,
                             const std::vector<std::string>& ABefore) {
    if (!IsPaste(ALine.substr(0, ALine.find(' ')))) return {};
    std::vector<std::string> now;
    for (int32_t i = 0; i < ADoc.Count(); ++i) now.push_back(ZTDumpBlock(ADoc.Blocks(i)));
    if (TableFaults(now) > TableFaults(ABefore))
        return ALine + ": the paste left two tables touching or a table or rule at the end";
    return {};
}
