/*
 * Reads and makes script lines of the form "compose START LENGTH TEXT", each of which commits
 * input-method text through CommitComposition. Random sessions use the generator, and the runner
 * replays what it makes.
 */
#include "ztedcomposeops.h"

#include <sstream>

bool ZTRunComposeScriptLine(TZTEditCore& C, const std::string& ALine, TZTScriptStep& AStep) {
    std::istringstream in(ALine);
    std::string word;
    int32_t start = 0;
    int32_t length = 0;
    in >> word >> start >> length;
    // Any other first word leaves AStep untouched, so the caller can try its other command sets.
    if (word != "compose") return false;
    std::string text;
    std::getline(in, text);
    // Only the one space that separates LENGTH from TEXT is dropped. A text of a single space
    // arrives as two spaces after "compose 0 0" and comes out as " ".
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    AStep.Known = true;
    AStep.Command = true;
    AStep.Result = C.CommitComposition(text, start, length);
    return true;
}

std::string ZTRandomComposeLine(TZTRandom& R) {
    static const char* const Texts[] = {"",  "\xE4\xBD\xA0",     "\xED\x95\x9C", "ab",
                                        " ", "\xF0\x9F\x98\x80", "x\ny",         ")"};
    // START is 0 when ZTUniform(R, 0, 2) gives 0, otherwise -4..3. LENGTH likewise is 0 or -1..4.
    // Negative and out-of-range values reach CommitComposition alongside empty, ASCII, non-ASCII
    // and line-feed texts.
    const int32_t start = ZTUniform(R, 0, 2) == 0 ? 0 : ZTUniform(R, -4, 3);
    const int32_t length = ZTUniform(R, 0, 2) == 0 ? 0 : ZTUniform(R, -1, 4);
    return "compose " + std::to_string(start) + " " + std::to_string(length) + " " +
           ZTPick(R, Texts);
}
