/*
 * Checks the field and gap helpers: name validity and cleaning, the token a field or gap is
 * written as, the text it shows, the built-in fields drawn from an environment, and the transforms
 * that flatten, resolve or strip them in a document. A fixed environment makes times, user names
 * and dates the same on every run.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <map>

#include "model/ztfields.h"
#include "model/ztparser.h"
#include "support/ztdump.h"

namespace {

// 2026-03-05 07:04:09 UTC.
constexpr std::time_t FixedNow = 1772694249;

// The clock returns FixedNow, names are looked up in AVars with an empty string for unknown ones,
// and a short date is "date" plus the raw seconds, so a check shows which time was formatted.
TZTFieldEnvironment TestEnvironment(std::map<std::string, std::string> AVars) {
    return {[] { return FixedNow; },
            [AVars](const char* AName) {
                const auto it = AVars.find(AName);
                return it == AVars.end() ? std::string() : it->second;
            },
            [](std::time_t ATime) { return "date " + std::to_string(ATime); }};
}

TZTRun Gap(std::string AName, std::string AValue, bool ARequired) {
    TZTRun run(mrGap, std::move(AName));
    run.Value = std::move(AValue);
    run.Required = ARequired;
    return run;
}

std::string Repeat(std::string_view S, int ACount) {
    std::string out;
    for (int i = 0; i < ACount; ++i) out += S;
    return out;
}

std::string Dump(std::string_view AMarkdown, void (*AChange)(TZTDocument&)) {
    TZTDocument doc;
    ZTParseMarkdown(AMarkdown, doc, true);
    AChange(doc);
    return ZTDumpDocument(doc);
}

// Knows only "kunde"; any other name reports false, so its field stays as written.
const TZTFieldResolver Resolver = [](const std::string& AName, std::string& AValue) {
    if (AName != "kunde") return false;
    AValue = "Muster";
    return true;
};

} // namespace

TEST(FieldNames, Validity) {
    for (const char* name : {"kunde.name", "a-b_c",
                             "Stra\xC3\x9F"
                             "e",
                             "X9"})
        EXPECT_TRUE(ZTIsValidFieldName(name)) << name;
    for (std::string name : {std::string(), std::string(41, 'a'), std::string("a b"),
                             std::string("a:b"), std::string("a{b")})
        EXPECT_FALSE(ZTIsValidFieldName(name)) << name;
    EXPECT_TRUE(ZTIsValidFieldName(std::string(40, 'a')));
}

TEST(GapNames, Cleaning) {
    // Question marks, braces, asterisks, bars, equals signs, backslashes and control characters go
    // and the ends are trimmed; the limit is 60 characters, so 61 two-byte letters lose one letter
    // rather than being cut by bytes.
    const struct {
        std::string In, Out;
    } cases[] = {
        {"  ??Vor{name}*  ", "Vorname"},
        {"\x01"
         "a\x1F"
         "b|c=d\\e",
         "abcde"},
        {"? ?x", "x"},
        {"?\x01? a", "a"},
        {"???", ""},
        {"  ", ""},
        {Repeat("\xC3\xA4", 61), Repeat("\xC3\xA4", 60)},
        // The cut would leave a trailing blank, which is trimmed too.
        {std::string(59, 'a') + " b", std::string(59, 'a')},
    };
    for (const auto& c : cases) EXPECT_EQ(ZTCleanGapName(c.In), c.Out) << ZTDumpText(c.In);
}

TEST(GapValues, Cleaning) {
    EXPECT_EQ(ZTCleanGapValue("a\tb\nc"), "a b c");
    // Tab and newline become blanks; values keep at most 500 characters, counted as letters, not
    // bytes.
    EXPECT_EQ(ZTCleanGapValue(Repeat("\xC3\xA4", 501)), Repeat("\xC3\xA4", 500));
    EXPECT_EQ(ZTCleanGapValue(""), "");
}

TEST(FieldTokens, FieldsAndGaps) {
    EXPECT_EQ(ZTFieldToken(TZTRun(mrField, "datum"), true), "{{datum}}");
    // An asterisk after the name marks a required gap; closing braces and backslashes are always
    // escaped, the bar only when the second argument is true, as in a table cell, and control
    // characters become blanks.
    EXPECT_EQ(ZTFieldToken(Gap("Ort", "a}b\\c", true), false), "{{?Ort*=a\\}b\\\\c}}");
    EXPECT_EQ(ZTFieldToken(Gap("Ort", "x|y", false), true), "{{?Ort=x\\|y}}");
    EXPECT_EQ(ZTFieldToken(Gap("Ort", "x|y", false), false), "{{?Ort=x|y}}");
    EXPECT_EQ(ZTFieldToken(Gap("Ort", "\x01\x02", false), false), "{{?Ort=  }}");
    EXPECT_EQ(ZTFieldToken(Gap("Ort", "", false), false), "{{?Ort}}");
}

TEST(FieldTokens, ReadBackByTheReader) {
    for (const TZTRun& gap : {Gap("Ort", "a}b\\c|d}", true), Gap("x", "{{?y=1}}", false)}) {
        TZTDocument doc;
        // In a table cell an unescaped bar would split the cell; the same gap must come back from
        // the cell and from a plain paragraph.
        ZTParseMarkdown("a|b\n-|-\n" + ZTFieldToken(gap, true) + "|c", doc, true);
        ASSERT_EQ(doc.Count(), 1);
        ASSERT_EQ(doc.Blocks(0).Rows.size(), 2u);
        EXPECT_EQ(ZTDumpRuns(doc.Blocks(0).Rows[1]->Cells[0]->Runs), ZTDumpRun(gap));
        ZTParseMarkdown(ZTFieldToken(gap, false), doc, true);
        EXPECT_EQ(ZTDumpRuns(doc.Blocks(0).Runs), ZTDumpRun(gap));
    }
}

TEST(FieldText, GapsAndFields) {
    // An empty gap shows the blank given; a field with no resolver, or one the resolver does not
    // know, shows its token.
    EXPECT_EQ(ZTFieldText(Gap("a", "", false), nullptr, ZT_GAP_BLANK), "________");
    EXPECT_EQ(ZTFieldText(Gap("a", "v", false), nullptr, ZT_GAP_BLANK), "v");
    EXPECT_EQ(ZTFieldText(TZTRun(mrField, "datum"), nullptr, ZT_GAP_BLANK), "{{datum}}");
    EXPECT_EQ(ZTFieldText(TZTRun(mrField, "kunde"), Resolver, ZT_GAP_BLANK), "Muster");
    EXPECT_EQ(ZTFieldText(TZTRun(mrField, "other"), Resolver, ZT_GAP_BLANK), "{{other}}");
    const TZTFieldResolver empty = [](const std::string&, std::string& AValue) {
        AValue.clear();
        return true;
    };
    EXPECT_EQ(ZTFieldText(TZTRun(mrField, "x"), empty, ZT_GAP_BLANK), "");
}

TEST(BuiltinFields, FromTheEnvironment) {
    // UTC makes FixedNow show as 07:04 whatever zone the machine uses.
    setenv("TZ", "UTC", 1);
    tzset();
    const TZTFieldEnvironment env = TestEnvironment({{"USER", "anna"}, {"LOGNAME", "log"}});
    std::string value = "stale";
    EXPECT_TRUE(ZTBuiltinField("UHRZEIT", value, env));
    EXPECT_EQ(value, "07:04");
    EXPECT_TRUE(ZTBuiltinField("time", value, env));
    EXPECT_EQ(value, "07:04");
    EXPECT_TRUE(ZTBuiltinField("Datum", value, env));
    EXPECT_EQ(value, "date " + std::to_string(FixedNow));
    EXPECT_TRUE(ZTBuiltinField("date", value, env));
    EXPECT_TRUE(ZTBuiltinField("benutzer", value, env));
    EXPECT_EQ(value, "anna");
    // USER wins over LOGNAME; USERNAME or LOGNAME alone is used, and with none set the call still
    // succeeds with an empty value.
    EXPECT_TRUE(ZTBuiltinField("user", value, TestEnvironment({{"USERNAME", "win"}})));
    EXPECT_EQ(value, "win");
    EXPECT_TRUE(ZTBuiltinField("user", value, TestEnvironment({{"LOGNAME", "log"}})));
    EXPECT_EQ(value, "log");
    EXPECT_TRUE(ZTBuiltinField("user", value, TestEnvironment({})));
    EXPECT_EQ(value, "");
    // German and English names match in any case; an unknown name returns false.
    EXPECT_FALSE(ZTBuiltinField("zeit", value, env));
    EXPECT_EQ(value, "");
}

TEST(BuiltinFields, SystemEnvironmentKeepsTheCLocale) {
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const TZTFieldEnvironment& env = ZTSystemFieldEnvironment();
    EXPECT_FALSE(env.ShortDate(FixedNow).empty());
    std::string value;
    EXPECT_TRUE(ZTBuiltinField("datum", value));
    EXPECT_FALSE(value.empty());
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
}

TEST(FieldTransforms, Flatten) {
    TZTDocument doc;
    TZTRunList& runs = doc.AddBlock(mbParagraph).Runs;
    runs.AddText("a ", {misBold}, "");
    runs.Add(std::make_unique<TZTRun>(mrField, "kunde", TZTInlineStyles{misBold}));
    runs.Add(std::make_unique<TZTRun>(Gap("Ort", "", true)));
    runs.Add(std::make_unique<TZTRun>(Gap("x", "v", false)));
    ZTFlattenFields(doc, Resolver, ZT_GAP_BLANK);
    // The bold text and the resolved bold field merge into one run, and the empty required gap's
    // blank merges with the next gap's value.
    EXPECT_EQ(ZTDumpDocument(doc), "para: b\"a Muster\" \"________v\"\n");
    EXPECT_FALSE(runs[1].Required);
    // With no resolver the field stays as its token, and a gap with a value shows that value.
    EXPECT_EQ(Dump("a|b\n-|-\n{{datum}}|{{?g=1}}",
                   [](TZTDocument& ADoc) { ZTFlattenFields(ADoc, nullptr, "--"); }),
              "table [none,none]: {\"a\" | \"b\"} {\"{{datum}}\" | \"1\"}\n");
}

TEST(FieldTransforms, ResolveKeepsGaps) {
    // Only fields change: kunde resolves and merges with the following blank, datum is unknown and
    // stays as text, and the gap keeps its name, required flag and value.
    EXPECT_EQ(Dump("{{kunde}} {{?Ort*=x}} {{datum}}",
                   [](TZTDocument& ADoc) { ZTResolveFields(ADoc, Resolver); }),
              "para: \"Muster \" gap(\"Ort\"* =\"x\") \" {{datum}}\"\n");
}

TEST(FieldTransforms, StripExtensions) {
    // Stripping drops the heading attribute, the underline marks and the image size, and turns
    // gaps and fields into their token text.
    EXPECT_EQ(
        Dump("# H {.center}\n\n++u++ ![i|20x30](p) {{?name=x}} {{f}}\n\na|b\n-|-\n++c++|{{?g}}",
             ZTStripExtensions),
        "h1: \"H\"\n"
        "para: \"u \" img(\"i\" \"p\" 0x0) \" {{?name=x}} {{f}}\"\n"
        "table [none,none]: {\"a\" | \"b\"} {\"c\" | \"{{?g}}\"}\n");
}
