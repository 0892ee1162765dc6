/*
 * Decodes UTF-8 text into code points with their byte starts and cuts it into chunks at blanks,
 * control characters and U+FFFC. Chunks shaped like addresses are dropped, and each remaining
 * chunk is split into words. A word runs over letters, digits and soft hyphens, and across a
 * single hyphen, apostrophe or full stop that has a word character on both sides; a word with any
 * digit is skipped. Each span gives bytes for ZTSpellWordText and code points for the marks.
 */
#include "assist/ztspellwords.h"

#include "model/ztletters.h"
#include "model/zttext.h"

namespace {

struct TCp {
    uint32_t CP;
    size_t Byte;
};

bool IsWordChar(uint32_t CP) {
    // The soft hyphen counts as a word character so it stays inside a word, but SplitChunk never
    // starts a word on one.
    return ZTIsLetterCP(CP) || ZTIsDigitCP(CP) || CP == 0xAD;
}

bool IsHyphen(uint32_t CP) {
    return CP == '-' || CP == 0x2010 || CP == 0x2011;
}

bool IsApostrophe(uint32_t CP) {
    return CP == '\'' || CP == 0x2019 || CP == 0x02BC;
}

// Holds two word characters together when it stands between them.
bool IsJoiner(uint32_t CP) {
    return IsHyphen(CP) || IsApostrophe(CP) || CP == '.';
}

// Where chunks end: blanks, line ends, control characters and the object character
// that stands for pictures, fields and gaps.
bool IsChunkBreak(uint32_t CP) {
    return CP < 0x20 || ZTIsWhitespaceCP(CP) || CP == 0xFFFC;
}

std::vector<TCp> Decode(std::string_view AText) {
    std::vector<TCp> cps;
    cps.reserve(AText.size());
    for (size_t p = 0; p < AText.size();) {
        int len = 1;
        uint32_t cp = ZTCodePointAt(AText, int64_t(p) + 1, len);
        // A malformed byte decodes as itself; it must not pass for a Latin-1 letter.
        if (len == 1 && cp >= 0x80) cp = 0xFFFD;
        cps.push_back({cp, p});
        p += size_t(len);
    }
    // A final entry holding the text's byte size lets cps[i].Byte give the end byte of a chunk or
    // word that reaches the end.
    cps.push_back({0, AText.size()});
    return cps;
}

bool HasAddressShape(std::string_view AChunk) {
    if (AChunk.find("://") != std::string_view::npos) return true;
    for (size_t at = AChunk.find("www."); at != std::string_view::npos;
         at = AChunk.find("www.", at + 1))
        if (at == 0 || !ZTIsLetterCP(ZTCodePointBefore(AChunk, int64_t(at) + 1))) return true;
    const size_t at = AChunk.find('@');
    return at != std::string_view::npos && at > 0 && AChunk.find('.', at) != std::string_view::npos;
}

// Appends the words of the chunk cps[AFrom .. ATo).
void SplitChunk(const std::vector<TCp>& ACps, size_t AFrom, size_t ATo, TZTWordSpans& AOut) {
    size_t i = AFrom;
    while (i < ATo) {
        // Non-word characters and soft hyphens are skipped, so a word starts on a letter or digit.
        if (!IsWordChar(ACps[i].CP) || ACps[i].CP == 0xAD) {
            ++i;
            continue;
        }
        const size_t start = i;
        bool digit = false;
        while (i < ATo) {
            if (IsWordChar(ACps[i].CP)) {
                digit = digit || ZTIsDigitCP(ACps[i].CP);
                ++i;
            } else if (IsJoiner(ACps[i].CP) && i + 1 < ATo && IsWordChar(ACps[i + 1].CP)) {
                i += 2;
            } else {
                break;
            }
        }
        // "Kinder- und …": the hyphen ends the chunk right after the word.
        if (i + 1 == ATo && IsHyphen(ACps[i].CP)) ++i;
        // A word holding a digit is dropped whole, after i has already moved past it.
        if (digit) continue;
        TZTWordSpan w;
        w.Byte = ACps[start].Byte;
        w.Bytes = ACps[i].Byte - w.Byte;
        w.Offset = int32_t(start);
        w.Length = int32_t(i - start);
        // For "usw." the full stop is the chunk's last code point, so the loop stops before it and
        // DotAfter becomes true.
        w.DotAfter = i < ATo && ACps[i].CP == '.';
        AOut.push_back(w);
    }
}

} // namespace

TZTWordSpans ZTSplitWords(std::string_view AText) {
    TZTWordSpans words;
    const std::vector<TCp> cps = Decode(AText);
    // n leaves out the final entry added by Decode.
    const size_t n = cps.size() - 1;
    size_t i = 0;
    while (i < n) {
        if (IsChunkBreak(cps[i].CP)) {
            ++i;
            continue;
        }
        const size_t from = i;
        while (i < n && !IsChunkBreak(cps[i].CP)) ++i;
        const std::string_view chunk = AText.substr(cps[from].Byte, cps[i].Byte - cps[from].Byte);
        if (!HasAddressShape(chunk)) SplitChunk(cps, from, i, words);
    }
    return words;
}

std::string ZTSpellWordText(std::string_view AWord) {
    std::string out;
    out.reserve(AWord.size());
    for (size_t p = 0; p < AWord.size();) {
        int len = 1;
        const uint32_t cp = ZTCodePointAt(AWord, int64_t(p) + 1, len);
        // This turns "geht’s" into "geht's", the form in which EndsInApostropheS in IsCorrect
        // recognises it.
        if (cp == 0x2019 || cp == 0x02BC)
            out += '\'';
        else if (cp != 0xAD)
            out.append(AWord.substr(p, size_t(len)));
        p += size_t(len);
    }
    return out;
}
