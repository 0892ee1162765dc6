/*
 * Interprets one line of the editing script against an edit core, reports the outcome in a
 * TZTScriptStep, and turns recorded lines back into C++ literals. The first word picks the
 * operation: caret and selection words call the core directly and leave Command false, while
 * editing words go through the command lambda so that Command and Result record whether the core
 * reported a change. Any other word is offered in turn to the block, search, compose, link, clip
 * and gap-edit handlers, and the chain stops at the first one that takes the line.
 */
#include "ztedscript.h"

#include <cstdio>
#include <sstream>

#include "ztedclipops.h"
#include "ztedcomposeops.h"
#include "ztedgapeditops.h"
#include "ztedlinkops.h"
#include "ztedrandomops_blocks.h"
#include "ztedsearchops.h"

namespace {

TZTPos ReadPos(std::istringstream& AIn) {
    TZTPos p;
    AIn >> p.Block >> p.Cell >> p.Offset;
    return p;
}

// Takes the text after the word and exactly one separator at a fixed offset, so "type  a" gives "
// a" and a bare "type" gives an empty string.
std::string RestAfter(const std::string& ALine, size_t AWordLen) {
    return ALine.size() > AWordLen + 1 ? ALine.substr(AWordLen + 1) : std::string();
}

} // namespace

TZTScriptStep ZTRunScriptLine(TZTEditCore& C, const std::string& ALine) {
    std::istringstream in(ALine);
    std::string w;
    in >> w;
    TZTScriptStep st;
    st.Known = true;
    // Only operations that report a change go through here; Step then checks that a false result
    // left the document and the undo history untouched.
    auto command = [&st](bool AResult) {
        st.Command = true;
        st.Result = AResult;
    };
    if (w == "caret" || w == "extend")
        C.SetCaret(ReadPos(in), w == "extend");
    else if (w == "left" || w == "leftx")
        C.MoveChar(-1, w == "leftx");
    else if (w == "right" || w == "rightx")
        C.MoveChar(1, w == "rightx");
    else if (w == "wleft" || w == "wleftx")
        C.MoveWord(-1, w == "wleftx");
    else if (w == "wright" || w == "wrightx")
        C.MoveWord(1, w == "wrightx");
    else if (w == "home" || w == "homex")
        C.MoveDocument(false, w == "homex");
    else if (w == "end" || w == "endx")
        C.MoveDocument(true, w == "endx");
    else if (w == "all")
        C.SelectAll();
    else if (w == "word")
        C.SelectWord(ReadPos(in));
    else if (w == "cont")
        C.SelectContainer(ReadPos(in));
    else if (w == "type")
        command(C.InsertText(RestAfter(ALine, 4)));
    else if (w == "emoji")
        command(C.InsertEmoji(RestAfter(ALine, 5)));
    else if (w == "br")
        command(C.InsertLineBreak());
    else if (w == "enter")
        command(C.InsertEnter());
    else if (w == "bs" || w == "bsw")
        command(C.Backspace(w == "bsw"));
    else if (w == "del" || w == "delw")
        command(C.DeleteForward(w == "delw"));
    else if (w == "delsel")
        command(C.DeleteSelection());
    else if (w == "bold")
        command(C.ToggleStyle(misBold));
    else if (w == "italic")
        command(C.ToggleStyle(misItalic));
    else if (w == "strike")
        command(C.ToggleStyle(misStrike));
    else if (w == "under")
        command(C.ToggleStyle(misUnderline));
    else if (w == "code")
        command(C.ToggleStyle(misCode));
    else if (w == "undo")
        command(C.Undo());
    else if (w == "redo")
        command(C.Redo());
    else if (w == "limit") {
        // A missing number leaves n at 0.
        int32_t n = 0;
        in >> n;
        C.SetUndoLimit(n);
    } else if (!(st.Known = ZTRunBlockScriptLine(C, w, in, st)) &&
               !ZTRunSearchScriptLine(C, ALine, st) && !ZTRunComposeScriptLine(C, ALine, st) &&
               !ZTRunLinkScriptLine(C, ALine, st)) {
        // The gap-edit handler comes last; its return value is not read, so the outcome is
        // whatever it writes into st.
        if (!ZTRunClipScriptLine(C, ALine, st)) ZTRunGapEditScriptLine(C, ALine, st);
    }
    return st;
}

// Each line becomes an indented literal followed by a comma and newline, ready for a vector
// initializer.
std::string ZTScriptLiterals(const std::vector<std::string>& ALines) {
    std::string s;
    for (const std::string& line : ALines) {
        s += "    \"";
        for (char ch : line) {
            const auto c = static_cast<unsigned char>(ch);
            if (ch == '"' || ch == '\\') {
                s += '\\';
                s += ch;
            } else if (c < 0x20 || c >= 0x7F) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\%03o", c);
                s += buf;
            } else {
                s += ch;
            }
        }
        s += "\",\n";
    }
    return s;
}
