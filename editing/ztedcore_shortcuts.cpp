// Typing shortcuts: Markdown typed by habit becomes formatting. Only the line
// tests that Enter needs are in place; the conversions report that they did nothing.
#include "editing/ztedcore.h"
#include "model/zttext.h"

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

bool TZTEditCore::TryMarkerFormat() {
    return false;
}
bool TZTEditCore::TryTypedConvert(uint32_t) {
    return false;
}
bool TZTEditCore::TryEmoticon(uint32_t) {
    return false;
}
bool TZTEditCore::TryGapBeforeEnter() {
    return false;
}
bool TZTEditCore::TryTableBeforeEnter() {
    return false;
}

bool TZTEditCore::ReplaceByMarkdown(const TZTPos&, int32_t, int32_t, const TZTRunList&,
                                    TZTInlineStyles) {
    return false;
}

void TZTEditCore::FinishTypedConvert(const TZTPos&, TZTInlineStyles) {}
