// The fragments' text lives in their container: it stays right however the store
// grows, and it does not depend on the model's strings, which change under a layout
// until it is built again.
#include <gtest/gtest.h>

#include "render/zttextstore.h"
#include "support/ztrandomdoc.h"
#include "ztlayout_fixture.h"

namespace {

class TextStoreTest : public ::testing::TestWithParam<uint32_t> {};

std::string RandomPiece(TZTRandom& R) {
    return std::string(size_t(ZTUniform(R, 0, 1) ? ZTUniform(R, 0, 5) : ZTUniform(R, 0, 600)),
                       char('a' + ZTUniform(R, 0, 25)));
}

class FragTextTest : public LayoutFixture {
protected:
    // All the text the fragments show, hanging spaces included, breaks left out.
    static std::string Shown(const TZTContainer& C) {
        std::string text;
        for (const TZTFragment& f : C.Frags)
            if (f.Kind != mfkBreak) text += f.Text;
        return text;
    }
    // Each word of a fragment with a target, with its target.
    static std::string Targets(const TZTContainer& C) {
        std::string out;
        for (const TZTFragment& f : C.Frags) {
            if (f.Url.empty()) continue;
            std::string_view text = f.Text;
            while (!text.empty()) {
                const size_t end = std::min(text.find(' '), text.size());
                if (end > 0)
                    out += std::string(text.substr(0, end)) + "=" + std::string(f.Url) + " ";
                text.remove_prefix(std::min(end + 1, text.size()));
            }
        }
        return out;
    }
};

} // namespace

// Pieces added, grown in place and grown by a copy, across chunks of every size: every
// view handed out still shows what it was given.
TEST_P(TextStoreTest, ViewsKeepTheirText) {
    TZTRandom R(GetParam());
    TZTTextStore store;
    for (int round = 0; round < 3; ++round) {
        store.Reset(size_t(ZTUniform(R, 0, 1000)));
        std::vector<std::pair<std::string_view, std::string>> pieces;
        for (int step = 0; step < 200; ++step) {
            const std::string tail = RandomPiece(R);
            if (pieces.empty() || ZTUniform(R, 0, 2) == 0) {
                pieces.emplace_back(store.Add(tail), tail);
                continue;
            }
            // Mostly the last piece, as the line flow does; sometimes an older one.
            const size_t k = ZTUniform(R, 0, 3)
                                 ? pieces.size() - 1
                                 : size_t(ZTUniform(R, 0, int32_t(pieces.size()) - 1));
            const auto [view, text] = pieces[k];
            pieces.emplace_back(store.Append(view, tail), text + tail);
        }
        for (const auto& [view, text] : pieces) ASSERT_EQ(view, text) << "seed " << GetParam();
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, TextStoreTest, ::testing::ValuesIn(ZTTestSeeds(50)));

// The model's run grows (its string moves) and loses runs before the layout is built
// again: the old layout still shows the old text, the new one the new text.
TEST_F(FragTextTest, FragmentsOutliveChangesOfTheModel) {
    TZTBlock& b = Para("erste Zeile mit Text");
    b.Runs.AddText(" fett", {misBold}, "");
    b.Runs.AddText(" Verweis hier", {}, "http://example.org/a");
    Build(60);
    const std::vector<std::string> before = Lines(Con(0));
    ASSERT_GT(before.size(), 2u);
    ASSERT_EQ(Shown(Con(0)), "erste Zeile mit Text fett Verweis hier");
    b.Runs[0].Text += std::string(500, 'x');
    b.Runs.Delete(2);
    b.Runs.Delete(1);
    EXPECT_EQ(Lines(Con(0)), before);
    EXPECT_EQ(Shown(Con(0)), "erste Zeile mit Text fett Verweis hier");
    EXPECT_EQ(Targets(Con(0)), "Verweis=http://example.org/a hier=http://example.org/a ");
    Layout.Rebuild(0, 1, 1);
    EXPECT_EQ(Shown(Con(0)), "erste Zeile mit Text" + std::string(500, 'x'));
    EXPECT_EQ(Targets(Con(0)), "");
}

// Link targets on fragments: a link over several lines, two different links side by
// side, the first link again after plain text and in bold, an image's source.
TEST_F(FragTextTest, EveryFragmentKeepsItsLinkTarget) {
    TZTBlock& b = Para("vorne ");
    b.Runs.AddText("langer Verweis", {}, "http://a.example/");
    b.Runs.AddText("zwei", {}, "http://b.example/");
    b.Runs.AddText(" dazwischen ", {}, "");
    b.Runs.AddText("wieder", {}, "http://a.example/");
    b.Runs.AddImage("Bild", "bild.png", 0, 0);
    b.Runs.AddText("fett", {misBold}, "http://a.example/");
    Build(70);
    ASSERT_GT(Con(0).LineCount(), 2);
    EXPECT_EQ(Targets(Con(0)), "langer=http://a.example/ Verweis=http://a.example/ "
                               "zwei=http://b.example/ wieder=http://a.example/ "
                               "Bild=bild.png fett=http://a.example/ ");
}
