// Splits arbitrary bytes into the words a spell checker sees, and reads them as a
// personal word list, checking what every result must satisfy: words lie inside the
// text, in order and apart, their code-point offsets agree with their bytes, each
// starts with a letter; a word list written out reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "assist/ztspellcheck.h"
#include "assist/ztspellwords.h"
#include "model/ztletters.h"
#include "model/zttext.h"

namespace {

void Check(bool ACondition) {
    if (!ACondition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    const std::string_view text(reinterpret_cast<const char*>(AData), ASize);
    size_t end = 0;
    for (const TZTWordSpan& w : ZTSplitWords(text)) {
        Check(w.Byte >= end && w.Bytes > 0 && w.Byte + w.Bytes <= text.size());
        Check(w.Offset == ZTUTF8Length(text.substr(0, w.Byte)));
        Check(w.Length == ZTUTF8Length(text.substr(w.Byte, w.Bytes)));
        Check(ZTIsLetterCP(ZTCodePointAt(text, int64_t(w.Byte) + 1)));
        end = w.Byte + w.Bytes;
    }
    const auto words = ZTParseWordList(text);
    Check(ZTParseWordList(ZTFormatWordList(words)) == words);
    return 0;
}
