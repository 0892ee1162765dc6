// The run's strings behave as std::string does: random edits applied to both give
// the same text, across the change from in place to a cell and between cell sizes.
#include <gtest/gtest.h>

#include <string>

#include "model/ztrunstring.h"
#include "support/ztrandomdoc.h"

namespace {

template <typename TString> class RunStringTest : public ::testing::Test {};
using RunStrings = ::testing::Types<TZTCompactString, TZTSparseString>;
TYPED_TEST_SUITE(RunStringTest, RunStrings);

template <typename TString> void ExpectSame(const TString& A, const std::string& AExpected) {
    ASSERT_EQ(std::string_view(A), AExpected);
    EXPECT_EQ(A.c_str()[A.size()], '\0');
    EXPECT_GE(A.capacity(), A.size());
}

// Text of a length around the edges that matter: in place (15), the pool's cells
// (up to 128 bytes) and the heap beyond.
std::string RandomText(TZTRandom& ARng) {
    static const int32_t lengths[] = {0, 1, 5, 14, 15, 16, 17, 30, 31, 47, 64, 95, 127, 128, 300};
    const auto length = size_t(ZTPick(ARng, lengths) + ZTUniform(ARng, 0, 2));
    std::string text(length, ' ');
    for (char& c : text) c = char('a' + ZTUniform(ARng, 0, 25));
    return text;
}

// Applies one random edit to both strings; text taken from the string itself
// checks that growing does not read freed bytes.
template <typename TString> void RandomEdit(TZTRandom& ARng, TString& AOurs, std::string& AStd) {
    const std::string text = RandomText(ARng);
    const auto pos = size_t(ZTUniform(ARng, 0, int32_t(AStd.size())));
    const auto count = size_t(ZTUniform(ARng, 0, int32_t(AStd.size() - pos) + 3));
    switch (ZTUniform(ARng, 0, 11)) {
    case 0:
        AOurs = text, AStd = text;
        break;
    case 1:
        AOurs += text, AStd += text;
        break;
    case 2:
        AOurs.insert(pos, text), AStd.insert(pos, text);
        break;
    case 3:
        AOurs.erase(pos, count), AStd.erase(pos, count);
        break;
    case 4:
        AOurs.replace(pos, count, text), AStd.replace(pos, count, text);
        break;
    case 5:
        AOurs.resize(count, 'r'), AStd.resize(count, 'r');
        break;
    case 6:
        AOurs.push_back('p'), AStd.push_back('p');
        break;
    case 7:
        if (!AStd.empty()) AOurs.pop_back(), AStd.pop_back();
        break;
    case 8:
        AOurs.append(std::string_view(AOurs).substr(pos)), AStd.append(AStd.substr(pos));
        break;
    case 9:
        AOurs.insert(pos, std::string_view(AOurs).substr(0, count));
        AStd.insert(pos, AStd.substr(0, count));
        break;
    case 10:
        AOurs.reserve(count * 3), AStd.reserve(count * 3);
        break;
    default: {
        // Copies and moves carry the text whichever form it has.
        TString copy(AOurs);
        TString moved(std::move(copy));
        AOurs = std::move(moved);
        ExpectSame(copy, "");
    }
    }
}

} // namespace

TYPED_TEST(RunStringTest, RandomEditsAgreeWithStdString) {
    for (uint32_t seed : ZTTestSeeds(300)) {
        SCOPED_TRACE(seed);
        TZTRandom rng(seed);
        TypeParam ours;
        std::string expected;
        for (int32_t step = 0; step < 60; ++step) {
            RandomEdit(rng, ours, expected);
            ExpectSame(ours, expected);
            if (::testing::Test::HasFatalFailure()) return;
        }
        const TypeParam copy(ours);
        ExpectSame(copy, expected);
        EXPECT_TRUE(copy == ours);
        EXPECT_EQ(copy <=> ours, std::strong_ordering::equal);
    }
}

TYPED_TEST(RunStringTest, ReadsAsAStringDoes) {
    const TypeParam s(std::string_view("Hallo, Welt"));
    EXPECT_EQ(s, "Hallo, Welt");
    EXPECT_EQ(std::string("Hallo, Welt"), s);
    EXPECT_LT(s, "Hallo, Wolt");
    EXPECT_EQ(s.find("Welt"), 7u);
    EXPECT_EQ(s.find('x'), TypeParam::npos);
    EXPECT_EQ(s.rfind('l'), 9u);
    EXPECT_EQ(s.find_first_of(", "), 5u);
    EXPECT_EQ(s.find_last_not_of("tl"), 8u);
    EXPECT_EQ(s.substr(7), "Welt");
    EXPECT_TRUE(s.starts_with("Hal") && s.ends_with('t'));
    EXPECT_EQ(s.front(), 'H');
    EXPECT_EQ("<" + s + ">", "<Hallo, Welt>");
    EXPECT_EQ(std::string(s.begin(), s.end()), "Hallo, Welt");
    EXPECT_THROW(TypeParam().insert(1, "x"), std::out_of_range);
}

// A 15-byte text fits in place with its zero; the 16th byte moves it to a cell.
TEST(RunString, CompactKeepsFifteenBytesInPlace) {
    EXPECT_EQ(sizeof(TZTCompactString), 16u);
    TZTCompactString s(std::string_view("123456789012345"));
    EXPECT_EQ(s.capacity(), 15u);
    EXPECT_EQ(s.c_str()[15], '\0');
    s += '6';
    EXPECT_GT(s.capacity(), 15u);
    EXPECT_EQ(s, "1234567890123456");
}

// Empty is no cell at all, however it became empty.
TEST(RunString, SparseHoldsNothingWhileEmpty) {
    EXPECT_EQ(sizeof(TZTSparseString), sizeof(void*));
    TZTSparseString s(std::string_view("https://example.org"));
    EXPECT_GT(s.capacity(), 0u);
    s.erase();
    EXPECT_EQ(s.capacity(), 0u);
    s = "x";
    s.clear();
    EXPECT_EQ(s.capacity(), 0u);
    EXPECT_EQ(TZTSparseString().c_str(), std::string_view(""));
}
