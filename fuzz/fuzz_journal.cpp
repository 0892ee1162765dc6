// Reads arbitrary bytes as a recovery journal (a crash may leave anything in the
// journal folder, and other programs may put files there) and checks that whatever
// reads as a journal is written again into a journal that reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "export/ztjournal.h"

namespace {

void Check(bool ACondition) {
    if (!ACondition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    const std::string_view Text(reinterpret_cast<const char*>(AData), ASize);
    TZTJournalHeader Header;
    std::string Markdown;
    if (!ZTParseJournal(Text, Header, Markdown)) return 0;
    const std::string Again = ZTFormatJournal(Header, Markdown);
    TZTJournalHeader Header2;
    std::string Markdown2;
    Check(ZTParseJournal(Again, Header2, Markdown2));
    Check(Header2.Path == Header.Path && Header2.FileSize == Header.FileSize &&
          Header2.FileTime == Header.FileTime && Header2.JournalTime == Header.JournalTime &&
          Header2.Owner == Header.Owner && Markdown2 == Markdown);
    Check(ZTFormatJournal(Header2, Markdown2) == Again);
    return 0;
}
