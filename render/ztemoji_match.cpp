// Typing shortcuts that end in an emoji: emoticons such as ":)" and ":short_code:".
#include "render/ztemoji.h"

#include "model/ztchars.h"
#include "model/zttext.h"

namespace {

struct TEmoticon {
    const char* Text;
    const char* Emoji;
};

// Searched in order: a longer emoticon comes before the shorter one it ends with.
constexpr TEmoticon Emoticons[] = {
    {">:(", "\U0001F620"}, {"O:)", "\U0001F607"}, {":-)", "\U0001F642"}, {":-(", "\U0001F641"},
    {":-D", "\U0001F600"}, {":-P", "\U0001F61B"}, {":-p", "\U0001F61B"}, {";-)", "\U0001F609"},
    {":-O", "\U0001F62E"}, {":-*", "\U0001F618"}, {":'(", "\U0001F622"}, {"</3", "\U0001F494"},
    {":)", "\U0001F642"},  {":(", "\U0001F641"},  {":D", "\U0001F600"},  {":P", "\U0001F61B"},
    {":p", "\U0001F61B"},  {";)", "\U0001F609"},  {":O", "\U0001F62E"},  {":*", "\U0001F618"},
    {"B)", "\U0001F60E"},  {":|", "\U0001F610"},  {"xD", "\U0001F606"},  {"<3", "\u2764\uFE0F"},
};

constexpr int MaxShortcodeLength = 40;

bool IsNameByte(char C) {
    return ZTIsAlnumAscii(uint8_t(C)) || C == '_' || C == '+' || C == '-';
}

// A match may start at the text start or after whitespace, "(", "[" or a double quote.
bool AcceptableBoundary(std::string_view S, int64_t B) {
    if (B <= 1) return true;
    const uint32_t before = ZTCodePointBefore(S, B);
    return ZTIsWhitespaceCP(before) || before == '(' || before == '[' || before == '"';
}

bool NoMatch(int32_t& ALenCP, std::string& AEmoji) {
    ALenCP = 0;
    AEmoji.clear();
    return false;
}

} // namespace

bool ZTMatchEmoticon(std::string_view ABefore, bool ATyped, int32_t& ALenCP, std::string& AEmoji) {
    for (const TEmoticon& e : Emoticons) {
        const std::string_view text = e.Text;
        if (!ABefore.ends_with(text) || ZTIsAsciiLetter(text.back()) == ATyped) continue;
        if (!AcceptableBoundary(ABefore, int64_t(ABefore.size() - text.size()) + 1)) continue;
        ALenCP = int32_t(text.size());
        AEmoji = e.Emoji;
        return true;
    }
    return NoMatch(ALenCP, AEmoji);
}

bool ZTMatchShortcode(std::string_view ABefore, int32_t& ALenCP, std::string& AEmoji) {
    const int64_t n = int64_t(ABefore.size());
    if (n < 3 || ABefore.back() != ':') return NoMatch(ALenCP, AEmoji);
    // 1-based: the closing colon is at n; walk back over the name from n - 1.
    int64_t i = n - 1;
    while (i >= 1 && n - 1 - i < MaxShortcodeLength && IsNameByte(ABefore[size_t(i - 1)])) --i;
    const int64_t nameLength = n - 1 - i;
    if (i < 1 || ABefore[size_t(i - 1)] != ':' || nameLength < 1 || !AcceptableBoundary(ABefore, i))
        return NoMatch(ALenCP, AEmoji);
    const std::string emoji = ZTFindEmojiByShortcode(ABefore.substr(size_t(i), size_t(nameLength)));
    if (emoji.empty()) return NoMatch(ALenCP, AEmoji);
    ALenCP = int32_t(nameLength + 2);
    AEmoji = emoji;
    return true;
}
