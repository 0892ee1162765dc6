// The emoji catalogue: built once from the compiled-in rows, then searched.
#include "render/ztemoji.h"

#include "model/ztchars.h"
#include "model/zttext.h"
#include "render/ztemojidata.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace {

// Indexed by TZTEmojiInfo::Category; CategoryCount follows the length of this list.
const char* const CategoryNames[] = {
    "Smileys",
    "Gesten und Personen",
    "Herzen und Symbole",
    "Tiere und Natur",
    "Essen und Trinken",
    "Reisen und Aktivitäten",
    "Objekte",
    "Flaggen",
};
constexpr int32_t CategoryCount = int32_t(std::size(CategoryNames));

struct TCatalogue {
    std::vector<TZTEmojiInfo> Entries;
    // Short code → catalogue index, sorted by name for binary search.
    std::vector<std::pair<std::string, int32_t>> Names;
};

// Splits at the first "|" and returns the part before it; AText keeps the rest.
std::string_view TakeField(std::string_view& AText) {
    // Example: "3|1F600|grin|a b" returns "3" and leaves "1F600|grin|a b". Text without a bar is
    // returned whole and AText becomes empty, so fields missing from a row read as empty.
    const size_t bar = AText.find('|');
    const std::string_view field = AText.substr(0, bar);
    AText = bar == std::string_view::npos ? std::string_view() : AText.substr(bar + 1);
    return field;
}

// Decimal, or 0 for anything that is not a whole decimal number.
int32_t ReadCategory(std::string_view AText) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(AText.data(), AText.data() + AText.size(), value);
    // The whole field must be digits. "7x" and an empty field both give 0, so a malformed row
    // lands in category 0.
    return error == std::errc() && end == AText.data() + AText.size() ? value : 0;
}

// "1F9D1-200D-1F4BB" → UTF-8; pieces that read as 0 are skipped.
std::string ReadCode(std::string_view AText) {
    std::string code;
    while (!AText.empty()) {
        const size_t dash = AText.find('-');
        const std::string_view piece = AText.substr(0, dash);
        uint32_t cp = 0;
        // A piece that fails to parse leaves cp at 0 and is skipped. "1F9D1-200D-1F4BB" yields
        // three code points.
        std::from_chars(piece.data(), piece.data() + piece.size(), cp, 16);
        if (cp != 0) code += ZTCodePointToUTF8(cp);
        if (dash == std::string_view::npos) break;
        AText.remove_prefix(dash + 1);
    }
    return code;
}

TCatalogue BuildCatalogue() {
    TCatalogue cat;
    const auto rows = ZTEmojiSourceRows();
    cat.Entries.reserve(rows.size());
    for (const char* row : rows) {
        std::string_view rest = row;
        TZTEmojiInfo info;
        info.Category = ReadCategory(TakeField(rest));
        info.Code = ReadCode(TakeField(rest));
        // The short code is stored as written, while look-up lowers the query first, so a row's
        // short code is found only if it is written in lower case.
        info.Shortcode = std::string(TakeField(rest));
        info.Keywords = ZTLowerDE(rest);
        cat.Entries.push_back(std::move(info));
    }
    // Names is built only after every entry is pushed, so each stored index refers to the final
    // Entries vector.
    for (size_t i = 0; i < cat.Entries.size(); ++i)
        cat.Names.emplace_back(cat.Entries[i].Shortcode, int32_t(i));
    // Stable, so of two equal names the earlier row stays first and wins the look-up.
    std::stable_sort(cat.Names.begin(), cat.Names.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return cat;
}

const TCatalogue& Catalogue() {
    // A function-local static is initialised once, on the first call, even when several threads
    // call it.
    static const TCatalogue cat = BuildCatalogue();
    return cat;
}

bool Contains(std::string_view AText, std::string_view APart) {
    return AText.find(APart) != std::string_view::npos;
}

// Trimmed, lowered query without one leading ":".
std::string NormalizeQuery(std::string_view AQuery) {
    std::string q = ZTLowerDE(ZTTrimSpaces(AQuery));
    // Only one colon is removed, so "::smile" becomes ":smile".
    if (!q.empty() && q.front() == ':') q.erase(0, 1);
    return q;
}

} // namespace

int32_t ZTEmojiCount() {
    return int32_t(Catalogue().Entries.size());
}

TZTEmojiInfo ZTEmojiInfo(int32_t AIndex) {
    const auto& entries = Catalogue().Entries;
    // Out-of-range indices give a default entry, whose Category is -1.
    if (AIndex < 0 || size_t(AIndex) >= entries.size()) return {};
    return entries[size_t(AIndex)];
}

int32_t ZTEmojiCategoryCount() {
    return CategoryCount;
}

std::string ZTEmojiCategoryName(int32_t ACategory) {
    if (ACategory < 0 || ACategory >= CategoryCount) return {};
    return CategoryNames[ACategory];
}

std::string ZTFindEmojiByShortcode(std::string_view AName) {
    const std::string name = ZTLowerAscii(AName);
    const auto& names = Catalogue().Names;
    const auto it =
        std::lower_bound(names.begin(), names.end(), name,
                         [](const auto& a, const std::string& b) { return a.first < b; });
    // lower_bound also lands on a longer name that shares the prefix, so only an exact match
    // counts.
    if (it == names.end() || it->first != name) return {};
    return Catalogue().Entries[size_t(it->second)].Code;
}

TZTIntegerArray ZTSearchEmoji(std::string_view AQuery, int32_t ACategory) {
    std::string q = NormalizeQuery(AQuery);
    // A closing colon is dropped as well, so ":smile:" searches for "smile". The Code comparison
    // below uses the raw AQuery, not q.
    if (!q.empty() && q.back() == ':') q.pop_back();
    TZTIntegerArray hits;
    const auto& entries = Catalogue().Entries;
    for (size_t i = 0; i < entries.size(); ++i) {
        const TZTEmojiInfo& e = entries[i];
        // A negative ACategory disables the category filter.
        if (ACategory >= 0 && e.Category != ACategory) continue;
        if (q.empty() || Contains(e.Shortcode, q) || Contains(e.Keywords, q) || e.Code == AQuery)
            hits.push_back(int32_t(i));
    }
    return hits;
}

TZTIntegerArray ZTSuggestEmoji(std::string_view AQuery, int32_t AMax) {
    const std::string q = NormalizeQuery(AQuery);
    TZTIntegerArray result;
    if (q.empty() || AMax <= 0) return result;
    // Pass two prefixes the keywords with a blank as well, so " " + q matches the start of any
    // keyword. Example: q = "hun" finds " hun" in " katze hund".
    const std::string wordStart = " " + q;
    // The unary + turns each captureless lambda into a plain function pointer, so all three share
    // one type and the initializer list can be deduced.
    const auto passes = {
        +[](const TZTEmojiInfo& e, const std::string& q, const std::string&) {
            return e.Shortcode.starts_with(q);
        },
        +[](const TZTEmojiInfo& e, const std::string&, const std::string& ws) {
            return Contains(" " + e.Keywords, ws);
        },
        +[](const TZTEmojiInfo& e, const std::string& q, const std::string&) {
            return Contains(e.Shortcode, q) || Contains(e.Keywords, q);
        },
    };
    const auto& entries = Catalogue().Entries;
    // An entry matched in an earlier pass is marked, so it is not added again by a later, looser
    // pass.
    std::vector<bool> taken(entries.size(), false);
    for (const auto pass : passes) {
        for (size_t i = 0; i < entries.size(); ++i) {
            // The check runs before each entry, so the function returns as soon as AMax hits are
            // collected, even in the middle of a pass.
            if (result.size() >= size_t(AMax)) return result;
            if (taken[i] || !pass(entries[i], q, wordStart)) continue;
            taken[i] = true;
            result.push_back(int32_t(i));
        }
    }
    return result;
}
