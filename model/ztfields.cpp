/*
 * Holds the rules for field and gap runs: names and values are checked and cleaned, tokens are
 * written, and the built-in fields are looked up through a TZTFieldEnvironment. The whole-document
 * transformations all go through ForEachRunList. It visits the runs of every block and of every
 * table cell, applies a per-run change, and compacts the lists that changed. MakeText is the
 * common step that turns a field or gap run into plain text.
 */
#include "model/ztfields.h"

#include <cstdio>
#include <cstdlib>
#include <locale>
#include <sstream>

#include "model/ztchars.h"
#include "model/zttext.h"

namespace {

// Measured in bytes by ZTIsValidFieldName.
constexpr size_t MaxFieldName = 40;
// Measured in code points through ZTUTF8Offset, not in bytes.
constexpr int64_t MaxGapName = 60;

// Control bytes and the characters the token syntax uses ('*' for required, '=' for the value,
// '\\', braces, '|' in cells) are removed from a gap name.
bool IsGapNameStop(uint8_t C) {
    return C < 0x20 || C == '*' || C == '=' || C == '\\' || C == '{' || C == '|' || C == '}';
}

// Trims every byte up to 0x20, not just space and tab as ZTTrimBlanks does.
std::string_view TrimBlanks(std::string_view S) {
    size_t a = 0, b = S.size();
    while (a < b && uint8_t(S[a]) <= 0x20) ++a;
    while (b > a && uint8_t(S[b - 1]) <= 0x20) --b;
    return S.substr(a, b - a);
}

std::tm LocalTime(std::time_t ATime) {
    std::tm tm{};
    localtime_r(&ATime, &tm);
    return tm;
}

// tm_mon counts from 0 and tm_year from 1900, so both are corrected before printing dd.mm.yyyy.
std::string GermanDate(const std::tm& ATm) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", ATm.tm_mday, ATm.tm_mon + 1,
                  ATm.tm_year + 1900);
    return buf;
}

// The locale that decides the date format, as the C library picks it.
std::string TimeLocaleName() {
    // Checked in the order that gives precedence, LC_ALL first; an empty value counts as unset.
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v) return v;
    }
    // With nothing set, the neutral "C" leads to GermanDate.
    return "C";
}

// "C", "C.UTF-8" and "POSIX" carry no regional format.
bool IsNeutralLocale(const std::string& AName) {
    // Matches by prefix, so "C.UTF-8" and "POSIX.UTF-8" count as neutral too.
    return AName == "POSIX" || AName == "C" || AName.starts_with("C.") ||
           AName.starts_with("POSIX.");
}

// The environment's date format, read through a locale object so the process-wide
// C locale stays as it is.
std::string LocaleShortDate(std::time_t ATime) {
    const std::tm tm = LocalTime(ATime);
    try {
        const std::string name = TimeLocaleName();
        if (IsNeutralLocale(name)) return GermanDate(tm);
        // An unknown locale name makes this constructor throw, which the catch below turns into
        // GermanDate.
        const std::locale loc(name);
        std::ostringstream out;
        out.imbue(loc);
        const char* pattern = "%x";
        std::use_facet<std::time_put<char>>(loc).put(out, out, ' ', &tm, pattern, pattern + 2);
        const std::string s = out.str();
        // A locale whose "%x" produces nothing also falls back to dd.mm.yyyy.
        return s.empty() ? GermanDate(tm) : s;
    } catch (...) {
        return GermanDate(tm);
    }
}

std::string EnvValue(const char* AName) {
    // An unset variable gives an empty string.
    const char* v = std::getenv(AName);
    return v ? std::string(v) : std::string();
}

// Applies AChange to every run of every run list of the document; lists in which
// a run changed (or all visited lists, with ACompactAll) are compacted.
template <typename F> void ForEachRunList(TZTDocument& ADoc, bool ACompactAll, F AChange) {
    auto visit = [&](TZTRunList& AList) {
        bool changed = false;
        // Uses |= rather than || so that every run is changed, even after an earlier one has
        // reported a change.
        for (const auto& run : AList) changed |= AChange(*run);
        if (changed || ACompactAll) AList.Compact();
    };
    for (int32_t i = 0; i < ADoc.Count(); ++i) {
        TZTBlock& block = ADoc.Blocks(i);
        visit(block.Runs);
        for (const auto& row : block.Rows)
            for (const auto& cell : row->Cells) visit(cell->Runs);
    }
}

// Value and Required are cleared so that a former gap leaves no leftover value on the text run.
void MakeText(TZTRun& ARun, std::string AText) {
    ARun.Kind = mrText;
    ARun.Text = std::move(AText);
    ARun.Value.clear();
    ARun.Required = false;
}

} // namespace

const TZTFieldEnvironment& ZTSystemFieldEnvironment() {
    static const TZTFieldEnvironment env{[] { return std::time(nullptr); }, EnvValue,
                                         LocaleShortDate};
    return env;
}

// Counts bytes, not code points; bytes from 0x80 up are accepted without checking that they form
// valid UTF-8.
bool ZTIsValidFieldName(std::string_view AName) {
    if (AName.empty() || AName.size() > MaxFieldName) return false;
    for (char ch : AName) {
        const uint8_t c = uint8_t(ch);
        if (!(ZTIsAlnumAscii(c) || c == '-' || c == '.' || c == '_' || c >= 0x80)) return false;
    }
    return true;
}

std::string ZTCleanGapName(std::string_view AName) {
    std::string kept;
    kept.reserve(AName.size());
    for (char ch : AName)
        if (!IsGapNameStop(uint8_t(ch))) kept += ch;
    // Stop bytes are removed throughout before trimming: "  *Ort = " becomes "  Ort  " and then
    // "Ort".
    std::string_view s = TrimBlanks(kept);
    // Until no "?" leads: "? ?x" would otherwise keep "?x", which reads back as "x".
    while (!s.empty() && s.front() == '?') {
        while (!s.empty() && s.front() == '?') s.remove_prefix(1);
        s = TrimBlanks(s);
    }
    // Trimmed once more after the cut, or the name could end in a blank and not
    // survive being written and read again.
    s = TrimBlanks(s.substr(0, size_t(ZTUTF8Offset(s, MaxGapName))));
    return std::string(s);
}

std::string ZTCleanGapValue(std::string_view AValue) {
    // Cuts to the length limit first; replacing control bytes with spaces keeps the byte length,
    // so the cut stays on a code-point boundary.
    std::string s(AValue.substr(0, size_t(ZTUTF8Offset(AValue, ZT_MAX_GAP_VALUE))));
    for (char& c : s)
        if (uint8_t(c) < 0x20) c = ' ';
    return s;
}

bool ZTBuiltinField(std::string_view AName, std::string& AValue, const TZTFieldEnvironment& AEnv) {
    // Cleared first, so an unknown name returns false with an empty AValue.
    AValue.clear();
    const std::string name = ZTLowerAscii(AName);
    if (name == "datum" || name == "date") {
        AValue = AEnv.ShortDate(AEnv.Now());
        return true;
    }
    if (name == "uhrzeit" || name == "time") {
        // The time ignores ShortDate and always prints a 24-hour hh:mm from the environment's
        // clock.
        const std::tm tm = LocalTime(AEnv.Now());
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d:%02d", tm.tm_hour, tm.tm_min);
        AValue = buf;
        return true;
    }
    if (name == "benutzer" || name == "user") {
        // The first non-empty variable wins; if all are empty the field is still known and its
        // value is empty.
        for (const char* var : {"USERNAME", "USER", "LOGNAME"}) {
            AValue = AEnv.GetEnv(var);
            if (!AValue.empty()) break;
        }
        return true;
    }
    return false;
}

std::string ZTFieldToken(const TZTRun& ARun, bool AInCell) {
    if (ARun.Kind == mrField) return "{{" + ARun.Text + "}}";
    // Every run that is not a field is written as a gap: Text "Ort", Required, Value "a}b" gives
    // "{{?Ort*=a\}b}}". With an empty value no '=' is written.
    std::string s = "{{?" + ARun.Text;
    if (ARun.Required) s += '*';
    const std::string value = ZTCleanGapValue(ARun.Value);
    if (!value.empty()) {
        s += '=';
        for (char c : value) {
            if (c == '\\' || c == '}' || (AInCell && c == '|')) s += '\\';
            s += c;
        }
    }
    return s + "}}";
}

std::string ZTFieldText(const TZTRun& ARun, const TZTFieldResolver& AResolver,
                        std::string_view ABlank) {
    // Gaps take their own value or ABlank and never reach the resolver.
    if (ARun.Kind == mrGap) return std::string(ARun.Value.empty() ? ABlank : ARun.Value);
    std::string value;
    if (AResolver && AResolver(std::string(ARun.Text), value)) return value;
    // An unresolved field keeps its literal token, so the output still shows which name was
    // unknown.
    return "{{" + ARun.Text + "}}";
}

void ZTFlattenFields(TZTDocument& ADoc, const TZTFieldResolver& AResolver,
                     std::string_view ABlank) {
    ForEachRunList(ADoc, false, [&](TZTRun& ARun) {
        // Returning false leaves the run untouched and does not count it as a change for
        // compaction.
        if (ARun.Kind != mrField && ARun.Kind != mrGap) return false;
        MakeText(ARun, ZTFieldText(ARun, AResolver, ABlank));
        return true;
    });
}

void ZTResolveFields(TZTDocument& ADoc, const TZTFieldResolver& AResolver) {
    ForEachRunList(ADoc, false, [&](TZTRun& ARun) {
        if (ARun.Kind != mrField) return false;
        MakeText(ARun, ZTFieldText(ARun, AResolver, ZT_GAP_BLANK));
        return true;
    });
}

void ZTStripExtensions(TZTDocument& ADoc) {
    // Alignment is dropped for every block, including blocks that have no runs.
    for (int32_t i = 0; i < ADoc.Count(); ++i) ADoc.Blocks(i).Align = maNone;
    // Compacts every list, because removing underline can leave neighbouring runs with the same
    // format.
    ForEachRunList(ADoc, true, [](TZTRun& ARun) {
        switch (ARun.Kind) {
        case mrText:
            ARun.Styles.Exclude(misUnderline);
            break;
        case mrImage:
            ARun.Width = 0;
            ARun.Height = 0;
            break;
        case mrField:
        case mrGap:
            MakeText(ARun, ZTFieldToken(ARun, false));
            break;
        case mrBreak:
            break;
        }
        return true;
    });
}
