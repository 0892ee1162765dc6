// Counting and decoding code points by whole ASCII words and editing a text run in place must
// give exactly what stepping one code point at a time and splitting, inserting
// and compacting gave: random texts with every kind of byte, random run lists.
#include <gtest/gtest.h>

#include "model/zttext.h"
#include "support/ztdump.h"
#include "support/ztrandomdoc.h"

namespace {

// The plain stepping that the word-wise walk must agree with.
void StepWalk(std::string_view S, int64_t ALimit, int64_t& ABytes, int64_t& ACount) {
    // p is the 1-based byte position that ZTCodePointAt takes. The loop stops after ALimit code
    // points or past the last byte, and p - 1 is the bytes consumed. Example: "aü" with limit 1
    // steps once, giving 1 byte and count 1. A limit of 0 or less gives 0 and 0.
    int64_t p = 1, count = 0;
    while (count < ALimit && p <= int64_t(S.size())) {
        // ZTCodePointAt sets len to the step it took, which is 1 for a byte that leads nothing or
        // is cut short, so every byte is consumed exactly once.
        int len = 1;
        ZTCodePointAt(S, p, len);
        p += len;
        ++count;
    }
    ABytes = p - 1;
    ACount = count;
}

int64_t StepLength(std::string_view S) {
    int64_t bytes = 0, count = 0;
    // With INT64_MAX as the limit the walk runs to the end of the text, so count is the length in
    // code points.
    StepWalk(S, INT64_MAX, bytes, count);
    return count;
}

// ASCII stretches long enough for whole words, other scripts, emoji and bytes that
// lead nothing or are cut short.
std::string RandomText(TZTRandom& ARng, int32_t AMaxPieces) {
    static const char* const Pieces[] = {"a",        "Wort ",       "sixteen bytes ok",
                                         "ü",        "€",           "\xF0\x9F\x98\x80",
                                         "\x80",     "\xC3",        "\xE2\x82",
                                         "\xF0\x9F", "\xFF",        "\xC0\xAF",
                                         " ",        "\n",          "longer ascii stretch of text ",
                                         "日本",     "\xED\xA0\x80"};
    std::string s;
    // The piece count can come out as 0, so empty texts are generated too.
    const int32_t n = ZTUniform(ARng, 0, AMaxPieces);
    for (int32_t i = 0; i < n; ++i) s += ZTPick(ARng, Pieces);
    return s;
}

// Each run is a break, an image or, for most draws, a text run. Some text runs are bold and some
// carry the URL "u", so neighbouring runs can differ in format.
void RandomRuns(TZTRandom& ARng, TZTRunList& ARuns) {
    const int32_t n = ZTUniform(ARng, 0, 6);
    for (int32_t i = 0; i < n; ++i) {
        switch (ZTUniform(ARng, 0, 5)) {
        case 0:
            ARuns.AddBreak();
            break;
        case 1:
            ARuns.AddImage("alt", "p.png", 0, 0);
            break;
        default: {
            TZTInlineStyles st;
            if (ZTUniform(ARng, 0, 1)) st.Include(misBold);
            ARuns.AddText(RandomText(ARng, 12), st, ZTUniform(ARng, 0, 3) == 0 ? "u" : "");
        }
        }
    }
    // Mostly as the editor keeps them; sometimes with neighbours of one format.
    if (ZTUniform(ARng, 0, 3) != 0) ARuns.Compact();
}

// A text run counts its code points. Every other run, such as a break or an image, counts as one
// character.
int64_t StepCharCount(const TZTRunList& ARuns) {
    int64_t n = 0;
    for (const TZTRun* r : ARuns) n += r->Kind == mrText ? StepLength(r->Text) : 1;
    return n;
}

// The split as it was: by code-point steps, before the first run at or after AOffset.
int32_t StepSplitAt(TZTRunList& ARuns, int64_t AOffset) {
    int64_t p = 0;
    for (int32_t i = 0; i < ARuns.Count(); ++i) {
        // Checking before the run means an offset on a run boundary never splits a run, so no
        // empty runs are made.
        if (p >= AOffset) return i;
        TZTRun& r = ARuns[i];
        const int64_t len = r.Kind == mrText ? StepLength(r.Text) : 1;
        // Only a text run with AOffset strictly inside it is cut. A break or an image is passed
        // over whole.
        if (r.Kind == mrText && AOffset < p + len) {
            int64_t cut = 0, count = 0;
            StepWalk(r.Text, AOffset - p, cut, count);
            // The tail copies Styles and Url, so both halves keep the run's format.
            ARuns.Insert(i + 1, std::make_unique<TZTRun>(mrText, r.Text.substr(size_t(cut)),
                                                         r.Styles, r.Url));
            // The text is shortened only after substr has read the tail from it.
            r.Text.resize(size_t(cut));
            return i + 1;
        }
        p += len;
    }
    return ARuns.Count();
}

void CloneRuns(const TZTRunList& ASource, TZTRunList& ADest) {
    // The list is cleared first, because the edit test refills the same lists a and b for each
    // edit.
    ADest.Clear();
    for (const TZTRun* r : ASource) ADest.Add(r->Clone());
}

class RunListInPlace : public testing::TestWithParam<uint32_t> {};

// Compares the word-wise counting and decoding functions with plain stepping on random text.
TEST_P(RunListInPlace, WalksCountAsSingleSteps) {
    TZTRandom rng(GetParam());
    for (int round = 0; round < 20; ++round) {
        const std::string s = RandomText(rng, 40);
        const int64_t len = StepLength(s);
        ASSERT_EQ(ZTUTF8Length(s), len) << ZTDumpText(s);
        std::vector<uint32_t> steps;
        for (int64_t p = 1; p <= int64_t(s.size());) {
            int step = 1;
            steps.push_back(ZTCodePointAt(s, p, step));
            p += step;
        }
        // Whole-text decoding must give exactly the sequence that stepping produced, including the
        // lead-byte fallback values.
        ASSERT_EQ(ZTDecodeCodePoints(s), steps) << ZTDumpText(s);
        for (int k = 0; k < 5; ++k) {
            // The limit runs from below zero to past the length, so both clamps are exercised.
            const int64_t limit = ZTUniform(rng, -2, int32_t(len) + 3);
            int64_t bytes = 0, count = 0, stepBytes = 0, stepCount = 0;
            ZTUTF8Walk(s, limit, bytes, count);
            StepWalk(s, limit, stepBytes, stepCount);
            ASSERT_EQ(bytes, stepBytes) << ZTDumpText(s) << " limit " << limit;
            ASSERT_EQ(count, stepCount) << ZTDumpText(s) << " limit " << limit;
            // The offset and the bounded length must clamp the same way StepWalk does.
            ASSERT_EQ(ZTUTF8Offset(s, limit), stepBytes);
            ASSERT_EQ(ZTUTF8LengthUpTo(s, limit), stepCount);
        }
    }
}

// Each edit starts from fresh clones of runs, so a mismatch in one edit cannot carry into the
// next.
TEST_P(RunListInPlace, EditsEqualSplitInsertCompact) {
    TZTRandom rng(GetParam());
    for (int round = 0; round < 20; ++round) {
        TZTRunList runs;
        RandomRuns(rng, runs);
        const int64_t len = StepCharCount(runs);
        const std::string before = ZTDumpRuns(runs);
        ASSERT_EQ(runs.CharCount(), len) << before;
        const int64_t limit = ZTUniform(rng, -1, int32_t(len) + 2);
        // The bounded count clamps to 0..len: with len 5, a limit of -1 gives 0 and a limit of 7
        // gives 5.
        ASSERT_EQ(runs.CharCountUpTo(limit), std::clamp<int64_t>(limit, 0, len)) << before;

        // at may fall one outside either end, so inheriting, splitting and editing are all checked
        // at offsets out of range.
        const int64_t at = ZTUniform(rng, -1, int32_t(len) + 1);
        TZTInlineStyles st, stepSt;
        std::string url, stepUrl;
        runs.InheritAt(at, st, url);
        {
            // Inheriting as it was: whole run lengths.
            const TZTRun* left = nullptr;
            const TZTRun* right = nullptr;
            // left is a run ending at or running past at with some of it before at. right is a run
            // starting at or running past at. With bold "ab" then "cd" and at 2, left is "ab" and
            // right is "cd", so the styles are bold. A URL is inherited only when both sides are
            // text runs with that URL.
            int64_t p = 0;
            for (const TZTRun* r : runs) {
                // Runs starting after at cannot be left or right, so the scan stops there.
                if (p > at) break;
                const int64_t end = p + (r->Kind == mrText ? StepLength(r->Text) : 1);
                if (p < at && at <= end) left = r;
                if (p <= at && at < end) right = r;
                p = end;
            }
            if (left && left->Kind == mrText) {
                stepSt = left->Styles;
                if (right && right->Kind == mrText && right->Url == left->Url) stepUrl = left->Url;
            } else if (right && right->Kind == mrText) {
                stepSt = right->Styles;
            }
        }
        ASSERT_TRUE(st == stepSt) << before << " at " << at;
        ASSERT_EQ(url, stepUrl) << before << " at " << at;

        TZTRunList a, b;
        CloneRuns(runs, a);
        CloneRuns(runs, b);
        // Both the index returned and the resulting runs must match, including a split exactly on
        // a boundary, which cuts nothing.
        ASSERT_EQ(a.SplitAt(at), StepSplitAt(b, at)) << before << " at " << at;
        ASSERT_EQ(ZTDumpRuns(a), ZTDumpRuns(b)) << before << " split at " << at;

        CloneRuns(runs, a);
        CloneRuns(runs, b);
        const std::string text = RandomText(rng, 4);
        TZTInlineStyles typed;
        if (ZTUniform(rng, 0, 1)) typed.Include(misBold);
        const std::string typedUrl = ZTUniform(rng, 0, 3) == 0 ? "u" : "";
        a.InsertTextAt(at, text, typed, typedUrl);
        // With empty text the expected list stays as it was, so InsertTextAt must change nothing,
        // not even split a run.
        if (!text.empty()) {
            b.Insert(StepSplitAt(b, at), std::make_unique<TZTRun>(mrText, text, typed, typedUrl));
            // Compacting joins the new run with neighbours of the same format, as the in-place
            // insert must.
            b.Compact();
        }
        ASSERT_EQ(ZTDumpRuns(a), ZTDumpRuns(b))
            << before << " insert " << ZTDumpText(text) << " at " << at;

        CloneRuns(runs, a);
        CloneRuns(runs, b);
        // to can lie before at, on it or past the end. When to is not after at the expected list
        // is untouched, so DeleteRange must change nothing.
        const int64_t to = at + ZTUniform(rng, -1, 6);
        a.DeleteRange(at, to);
        if (at < to) {
            const int32_t i = StepSplitAt(b, at);
            // Splitting at at does not change any character offsets, so the second split at to
            // still finds the right place.
            const int32_t j = StepSplitAt(b, to);
            // Deleting from the highest index down keeps the lower indices valid.
            for (int32_t k = j - 1; k >= i; --k) b.Delete(k);
            b.Compact();
        }
        ASSERT_EQ(ZTDumpRuns(a), ZTDumpRuns(b)) << before << " delete " << at << ".." << to;
    }
}

// Each of the seeds from ZTTestSeeds(60) runs both tests with its own random stream.
INSTANTIATE_TEST_SUITE_P(Seeds, RunListInPlace, testing::ValuesIn(ZTTestSeeds(60)));

} // namespace
