/*
 * Executes the link, image, field and gap lines of the script. RunCommand handles the operations
 * that report whether the document changed and marks the step as a command; sellink and nextgap
 * only move the caret or selection and opt switches a core setting, so those leave Command false.
 * A word none of these knows, or an opt line with an unknown option name, sets Known to false so
 * the dispatcher tries its next handler.
 */
#include <sstream>

#include "model/zttext.h"
#include "ztedlinkops.h"

namespace {

// Drops one leading space; further spaces and tabs stay part of the argument.
std::string Rest(std::istringstream& AIn) {
    std::string s;
    std::getline(AIn, s);
    if (!s.empty() && s[0] == ' ') s.erase(0, 1);
    return s;
}

// "NAME<tab>VALUE": the name and the value (empty without a tab).
void SplitTab(const std::string& S, std::string& AName, std::string& AValue) {
    const size_t tab = S.find('\t');
    AName = S.substr(0, tab);
    AValue = tab == std::string::npos ? std::string() : S.substr(tab + 1);
}

// One InsertText call per code point, so typing shortcuts see characters one at a time. p is
// 1-based, as substr with p - 1 shows, and len receives the byte length at p, e.g. a two-byte
// letter such as ä is inserted as both bytes together. True when any insertion reported a change.
bool TypeEachCodePoint(TZTEditCore& C, const std::string& AText) {
    bool any = false;
    for (int64_t p = 1; p <= int64_t(AText.size());) {
        int len = 1;
        ZTCodePointAt(AText, p, len);
        any |= C.InsertText(AText.substr(size_t(p - 1), size_t(len)));
        p += len;
    }
    return any;
}

bool SetOption(TZTEditCore& C, const std::string& AName, bool AOn) {
    if (AName == "std")
        C.SetStandardOnly(AOn);
    else if (AName == "inline")
        C.SetAutoInline(AOn);
    else if (AName == "fields")
        C.SetAutoFields(AOn);
    else if (AName == "format")
        C.SetAutoFormat(AOn);
    else if (AName == "emo")
        C.SetAutoEmoticons(AOn);
    else if (AName == "align")
        C.SetParagraphAlign(AOn);
    else
        return false;
    return true;
}

// Knows one field, so that frozen fields become a value or stay their token.
bool TestResolver(const std::string& AName, std::string& AValue) {
    AValue = "Wert";
    return AName == "kunde";
}

bool RunCommand(TZTEditCore& C, const std::string& W, std::istringstream& in, bool& AResult) {
    std::string a, b;
    if (W == "keys") {
        AResult = TypeEachCodePoint(C, Rest(in));
    } else if (W == "link") {
        AResult = C.SetLink(Rest(in));
    } else if (W == "inslink" || W == "image") {
        in >> a;
        b = Rest(in);
        AResult = W == "image" ? C.InsertImage(a, b) : C.InsertLink(a, b);
    } else if (W == "imgsize") {
        int32_t w = 0, h = 0;
        in >> w >> h;
        AResult = C.SetImageSize(w, h);
    } else if (W == "field") {
        AResult = C.InsertField(Rest(in));
    } else if (W == "gap") {
        // Any nonzero number makes the gap required; name and value follow, split by a tab.
        int required = 0;
        in >> required;
        SplitTab(Rest(in), a, b);
        AResult = C.InsertGap(a, required != 0, b);
    } else if (W == "gapval") {
        TZTPos p;
        in >> p.Block >> p.Cell >> p.Offset;
        AResult = C.SetGapValue(p, Rest(in));
    } else if (W == "gapfill") {
        SplitTab(Rest(in), a, b);
        AResult = C.ChangeGaps(a, b, ukGap);
    } else if (W == "cleargaps") {
        AResult = C.ClearGaps();
    } else if (W == "freeze") {
        int gaps = 0;
        in >> gaps;
        AResult = C.FreezeFields(TestResolver, gaps != 0);
    } else {
        return false;
    }
    return true;
}

} // namespace

bool ZTRunLinkScriptLine(TZTEditCore& C, const std::string& ALine, TZTScriptStep& AStep) {
    std::istringstream in(ALine);
    std::string w;
    in >> w;
    AStep.Known = true;
    if (RunCommand(C, w, in, AStep.Result)) {
        AStep.Command = true;
    } else if (w == "sellink") {
        C.SelectLinkAtCaret();
    } else if (w == "nextgap") {
        int dir = 0, wrap = 0;
        in >> dir >> wrap;
        TZTPos p;
        // The caret moves only when NextGap finds a gap.
        if (C.NextGap(C.Caret(), dir, wrap != 0, p)) C.SetCaret(p, false);
    } else if (w == "opt") {
        std::string name;
        int on = 0;
        in >> name >> on;
        AStep.Known = SetOption(C, name, on != 0);
    } else {
        AStep.Known = false;
    }
    return AStep.Known;
}
