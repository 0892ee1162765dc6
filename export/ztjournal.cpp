/*
 * Writes and reads the recovery journal. ZTJournalHead builds the text header from a
 * TZTJournalHeader plus the body's length and CRC-32, ZTFormatJournal appends the body to it, and
 * ZTParseJournal takes both apart again. The path and owner values go through EscapeValue on
 * writing and UnescapeValue on reading. While the header is read, ParseField fills a TFields
 * record whose bit mask tracks which of the seven known keys have appeared. A journal is accepted
 * only when every known key appears exactly once and the body matches the recorded length and
 * checksum.
 */
#include "export/ztjournal.h"

#include <charconv>
#include <cstdio>
#include <zlib.h>

namespace {

// This must be the whole first line; any other first line, including another version number, makes
// parsing fail.
constexpr std::string_view CMagic = "ZTEdit-Journal 1";

std::string EscapeValue(std::string_view AValue) {
    std::string out;
    for (char c : AValue) {
        if (c == '%')
            out += "%25";
        else if (c == '\n')
            out += "%0A";
        else if (c == '\r')
            out += "%0D";
        else
            out += c;
    }
    return out;
}

// Fails on any "%" not followed by exactly 25, 0A or 0D, so "%0a", "%41" or a trailing "%" make
// the whole header invalid.
bool UnescapeValue(std::string_view AValue, std::string& AOut) {
    AOut.clear();
    for (size_t i = 0; i < AValue.size(); ++i) {
        if (AValue[i] != '%') {
            AOut += AValue[i];
            continue;
        }
        const std::string_view code = AValue.substr(i + 1, 2);
        if (code == "25")
            AOut += '%';
        else if (code == "0A")
            AOut += '\n';
        else if (code == "0D")
            AOut += '\r';
        else
            return false;
        i += 2;
    }
    return true;
}

bool ParseInt(std::string_view AText, int64_t& AValue) {
    // Only the whole text counts: "12x" fails the end check, "" and "+12" are refused outright,
    // and out-of-range values fail through the error code.
    if (AText.empty() || AText[0] == '+') return false;
    const auto [end, error] = std::from_chars(AText.data(), AText.data() + AText.size(), AValue);
    return error == std::errc() && end == AText.data() + AText.size();
}

bool ParseHex32(std::string_view AText, uint32_t& AValue) {
    // Exactly eight hex digits, as ZTJournalHead writes them: "0a1b2c3d" gives 0x0a1b2c3d.
    if (AText.size() != 8) return false;
    const auto [end, error] = std::from_chars(AText.data(), AText.data() + 8, AValue, 16);
    return error == std::errc() && end == AText.data() + 8;
}

// The header's fields as they are read; each must appear exactly once.
struct TFields {
    TZTJournalHeader Header;
    int64_t Length = -1;
    uint32_t Crc = 0;
    // One bit per key, in the order of CKeys in ParseField; 0x7F means all seven were read.
    unsigned Seen = 0;
};

bool ParseField(std::string_view AKey, std::string_view AValue, TFields& AFields) {
    static constexpr std::string_view CKeys[] = {"path",  "size",   "mtime", "time",
                                                 "owner", "length", "crc32"};
    unsigned bit = 0;
    while (bit < std::size(CKeys) && CKeys[bit] != AKey) ++bit;
    // Unknown keys are neither checked nor counted, so they cannot stop a journal from being read.
    if (bit == std::size(CKeys)) return true; // a key of a later version
    if (AFields.Seen & (1u << bit)) return false;
    AFields.Seen |= 1u << bit;
    TZTJournalHeader& h = AFields.Header;
    switch (bit) {
    case 0:
        return UnescapeValue(AValue, h.Path);
    case 1:
        // Accepts -1, the value for a document without a file, and refuses anything lower.
        return ParseInt(AValue, h.FileSize) && h.FileSize >= -1;
    case 2:
        return ParseInt(AValue, h.FileTime);
    case 3:
        return ParseInt(AValue, h.JournalTime);
    case 4:
        return UnescapeValue(AValue, h.Owner);
    case 5:
        return ParseInt(AValue, AFields.Length) && AFields.Length >= 0;
    default:
        return ParseHex32(AValue, AFields.Crc);
    }
}

} // namespace

uint32_t ZTJournalCrc(uint32_t ACrc, std::string_view APiece) {
    uLong crc = ACrc;
    // zlib takes at most 4 GiB at a time.
    while (!APiece.empty()) {
        // The body goes to crc32 in chunks of at most 2^30 bytes, because its length parameter is
        // a uInt.
        const size_t n = std::min<size_t>(APiece.size(), 1u << 30);
        crc = ::crc32(crc, reinterpret_cast<const Bytef*>(APiece.data()), uInt(n));
        APiece.remove_prefix(n);
    }
    return uint32_t(crc);
}

std::string ZTJournalHead(const TZTJournalHeader& AHeader, uint64_t ALength, uint32_t ACrc) {
    char length[21], crc[9];
    // Zero-padded to 20 digits, so the header's size does not depend on the body: 5678 becomes
    // "00000000000000005678".
    std::snprintf(length, sizeof length, "%020llu", static_cast<unsigned long long>(ALength));
    std::snprintf(crc, sizeof crc, "%08x", unsigned(ACrc));
    std::string out(CMagic);
    out += "\npath=" + EscapeValue(AHeader.Path);
    out += "\nsize=" + std::to_string(AHeader.FileSize);
    out += "\nmtime=" + std::to_string(AHeader.FileTime);
    out += "\ntime=" + std::to_string(AHeader.JournalTime);
    out += "\nowner=" + EscapeValue(AHeader.Owner);
    out += "\nlength=";
    out += length;
    out += "\ncrc32=";
    out += crc;
    out += "\n\n";
    return out;
}

std::string ZTFormatJournal(const TZTJournalHeader& AHeader, std::string_view AMarkdown) {
    std::string out = ZTJournalHead(AHeader, AMarkdown.size(), ZTJournalCrc(0, AMarkdown));
    out.reserve(out.size() + AMarkdown.size());
    out += AMarkdown;
    return out;
}

bool ZTParseJournal(std::string_view AText, TZTJournalHeader& AHeader, std::string& AMarkdown) {
    size_t lineEnd = AText.find('\n');
    if (lineEnd == std::string_view::npos || AText.substr(0, lineEnd) != CMagic) return false;
    TFields fields;
    for (;;) {
        const size_t start = lineEnd + 1;
        lineEnd = AText.find('\n', start);
        // A header that ends without its empty line is incomplete.
        if (lineEnd == std::string_view::npos) return false;
        const std::string_view line = AText.substr(start, lineEnd - start);
        if (line.empty()) break;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos || eq == 0) return false;
        if (!ParseField(line.substr(0, eq), line.substr(eq + 1), fields)) return false;
    }
    // A journal missing any known key is rejected, even if its body checks out.
    if (fields.Seen != 0x7F) return false;
    const std::string_view body = AText.substr(lineEnd + 1);
    // Both checks run over everything after the empty line, so a truncated or extended body fails.
    if (uint64_t(fields.Length) != body.size() || ZTJournalCrc(0, body) != fields.Crc) return false;
    AHeader = std::move(fields.Header);
    AMarkdown.assign(body);
    return true;
}
