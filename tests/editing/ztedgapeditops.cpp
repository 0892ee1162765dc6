/*
 * Script words and random script lines for the core's gap editor. ZTRunGapEditScriptLine reads the
 * first word. It hands the editing words (gtype, gpaste, gbs, gdel, gcut) to RunCommand, which
 * fills the step's result and marks it a command. It runs the navigation words with no result, and
 * leaves Known false for any other word. ZTRandomGapEditLine writes lines in that same syntax with
 * weighted odds. ZTCheckGapEditor then returns an empty string while the open editor's invariants
 * hold, or else a message.
 */
#include "ztedgapeditops.h"

#include <sstream>

#include "model/zttext.h"

namespace {

// The rest of the line after the word, line breaks and all.
std::string TextAfter(const std::string& ALine, const std::string& AWord) {
    // The text starts right after the word and one separator. For "gtype ab", that is "ab", and
    // extra spaces are kept verbatim. A line of just the word, or the word and one space, gives an
    // empty string.
    return ALine.size() > AWord.size() + 1 ? ALine.substr(AWord.size() + 1) : std::string();
}

// Values for gtype and gpaste, taken as raw bytes. The final empty entry inserts nothing.
const char* const Values[] = {"a",
                              "x",
                              " ",
                              "Anna Muster",
                              "}}",
                              "\\",
                              "|",
                              "\t",
                              "\x01",
                              "zwei\nZeilen",
                              "\r\nerst",
                              "\xC3\xA4",
                              "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB",
                              "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA",
                              ""};

// Returns false for words it does not handle, leaving AResult untouched. For gbs and gdel, a
// second number selects the Delete flag.
bool RunCommand(TZTEditCore& C, const std::string& W, const std::string& ALine,
                std::istringstream& in, bool& AResult) {
    TZTGapEditor& g = C.GapEditor();
    int flag = 0;
    if (W == "gtype") {
        AResult = g.Insert(TextAfter(ALine, W));
    } else if (W == "gpaste") {
        AResult = g.Paste(TextAfter(ALine, W));
    } else if (W == "gbs" || W == "gdel") {
        in >> flag;
        AResult = g.Delete(W == "gdel", flag != 0);
    } else if (W == "gcut") {
        // The && means Insert runs only with a selection. An empty Insert then removes the
        // selected text.
        AResult = !g.SelectedText().empty() && g.Insert({});
    } else {
        return false;
    }
    return true;
}

} // namespace

bool ZTRunGapEditScriptLine(TZTEditCore& C, const std::string& ALine, TZTScriptStep& AStep) {
    std::istringstream in(ALine);
    std::string w;
    in >> w;
    TZTGapEditor& g = C.GapEditor();
    int a = 0, b = 0;
    AStep.Known = true;
    if (RunCommand(C, w, ALine, in, AStep.Result)) {
        AStep.Command = true;
    } else if (w == "gopen") {
        TZTPos p;
        in >> p.Block >> p.Cell >> p.Offset >> a >> b;
        g.Activate(p, a != 0, b);
    } else if (w == "ggoto") {
        in >> a;
        // A negative number passes true to Goto. Any other number passes false.
        g.Goto(a < 0);
    } else if (w == "gmove") {
        in >> a >> b;
        g.Move(a, b != 0);
    } else if (w == "gchar" || w == "gword") {
        in >> a >> b;
        // CharStep or WordStep turns the step count into a target for Move. A nonzero second
        // number passes true as Move's second argument.
        g.Move(w == "gchar" ? g.CharStep(a) : g.WordStep(a), b != 0);
    } else if (w == "gall") {
        g.SelectAll();
    } else if (w == "gleave") {
        in >> a;
        g.Leave(a != 0);
    } else {
        AStep.Known = false;
    }
    return AStep.Known;
}

std::string ZTRandomGapEditLine(TZTRandom& R, const TZTEditCore& C) {
    // k runs 0..99. Below 15, a gap is opened, or up to 40 while the editor is inactive. Then
    // 15–19 goto, 20–49 type, 50–54 paste, 55–69 backspace or delete, 70–75 move, 76–87 char or
    // word steps, 88–91 select all, 92–95 cut, 96–99 leave.
    const int32_t k = ZTUniform(R, 0, 99);
    const int32_t n = C.GapCount();
    if (k < 15 || (!C.GapEditor().Active() && k < 40)) {
        TZTPos p;
        // With no gaps, or no gap at the drawn index, the line falls back to "ggoto 1".
        if (n == 0 || !C.GapAt(ZTUniform(R, 0, n - 1), p)) return "ggoto 1";
        return "gopen " + std::to_string(p.Block) + " " + std::to_string(p.Cell) + " " +
               std::to_string(p.Offset) + " " + std::to_string(ZTUniform(R, 0, 1)) + " " +
               std::to_string(ZTUniform(R, -1, 6));
    }
    if (k < 20) return ZTUniform(R, 0, 1) ? "ggoto 1" : "ggoto -1";
    if (k < 50) return std::string("gtype ") + ZTPick(R, Values);
    if (k < 55) return std::string("gpaste ") + ZTPick(R, Values);
    if (k < 70)
        return std::string(ZTUniform(R, 0, 1) ? "gbs " : "gdel ") +
               std::to_string(ZTUniform(R, 0, 1));
    if (k < 76)
        return "gmove " + std::to_string(ZTUniform(R, -2, 12)) + " " +
               std::to_string(ZTUniform(R, 0, 1));
    if (k < 88)
        return std::string(ZTUniform(R, 0, 1) ? "gchar " : "gword ") +
               (ZTUniform(R, 0, 1) ? "1 " : "-1 ") + std::to_string(ZTUniform(R, 0, 1));
    if (k < 92) return "gall";
    if (k < 96) return "gcut";
    return "gleave " + std::to_string(ZTUniform(R, 0, 1));
}

std::string ZTCheckGapEditor(const TZTEditCore& C) {
    const TZTGapEditor& g = C.GapEditor();
    if (!g.Active()) return {};
    if (!g.Run()) return "gap editor open without a gap";
    // While the editor is open, the document caret must stay on the gap's position with no
    // selection.
    if (!(C.Caret() == g.Pos()) || C.HasSelection())
        return "gap editor open while the document caret left its chip";
    const int32_t n = g.Length();
    // Caret and anchor must both lie within 0..Length, inclusive.
    if (g.Caret() < 0 || g.Caret() > n || g.Anchor() < 0 || g.Anchor() > n)
        return "gap caret outside the value";
    return {};
}
