// Long blocks re-broken around a change: random long paragraphs, headings, quotes, list
// items and code blocks, edited at random places (typing, deleting, formats, images,
// fields, breaks, splitting and joining blocks, kind changes, a composition, a field
// whose value changes), must give exactly the layout of a full build, record by record.
#include <gtest/gtest.h>

#include "model/zttext.h"
#include "ztlayout_random.h"

namespace {

const std::string_view Pieces[] = {"Wort",
                                   "ein",
                                   "langer",
                                   "Absatz",
                                   "f\xC3\xBCr",
                                   "x",
                                   "a.",
                                   ".",
                                   " ",
                                   " ",
                                   " ",
                                   " ",
                                   "  ",
                                   "\t",
                                   "\xF0\x9F\x98\x80",
                                   "\xE4\xB8\xAD\xE6\x96\x87",
                                   "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
                                   "Donaudampfschifffahrtsgesellschaftskapit\xC3\xA4nsm\xC3\xBCtze",
                                   "\xC3\x9F",
                                   "wW"};

std::string RandomText(TZTRandom& R, int32_t APieces) {
    std::string s;
    for (int32_t i = 0; i < APieces; ++i) s += ZTPick(R, Pieces);
    return s;
}

TZTInlineStyles RandomStyles(TZTRandom& R) {
    TZTInlineStyles st;
    if (ZTUniform(R, 0, 5) == 0) st.Include(misBold);
    if (ZTUniform(R, 0, 7) == 0) st.Include(misItalic);
    if (ZTUniform(R, 0, 9) == 0) st.Include(misCode);
    return st;
}

// A run that is not text: an image, a field, a gap or a line break.
std::unique_ptr<TZTRun> RandomAtomRun(TZTRandom& R) {
    switch (ZTUniform(R, 0, 4)) {
    case 0:
        return std::make_unique<TZTRun>(mrImage, "Bild", TZTInlineStyles{},
                                        ZTUniform(R, 0, 1) ? "a.png" : "b.png");
    case 1:
        return std::make_unique<TZTRun>(mrField, "datum");
    case 2: {
        auto gap = std::make_unique<TZTRun>(mrGap, "Name");
        gap->Required = ZTUniform(R, 0, 1) == 1;
        return gap;
    }
    default:
        return std::make_unique<TZTRun>(mrBreak);
    }
}

// Text that repeats one short sentence: its lines fall into step with each other, and
// after a change the breaks may never meet the old ones again at the same place.
std::string PeriodicText(TZTRandom& R, int32_t APieces) {
    const std::string sentence = RandomText(R, ZTUniform(R, 2, 8)) + " ";
    std::string s;
    for (int32_t i = 0; i < APieces; i += 4) s += sentence;
    return s;
}

void AddLongRuns(TZTRandom& R, TZTRunList& ARuns, int32_t APieces) {
    if (ZTUniform(R, 0, 3) == 0) {
        ARuns.AddText(PeriodicText(R, APieces), {}, "");
        return;
    }
    while (APieces > 0) {
        if (ZTUniform(R, 0, 9) == 0) {
            ARuns.Add(RandomAtomRun(R));
            --APieces;
            continue;
        }
        const int32_t n = ZTUniform(R, 1, std::min(APieces, 400));
        ARuns.AddText(RandomText(R, n), RandomStyles(R), ZTUniform(R, 0, 15) == 0 ? "u" : "");
        APieces -= n;
    }
}

std::unique_ptr<TZTBlock> RandomLongBlock(TZTRandom& R) {
    static const TZTBlockKind Kinds[] = {mbParagraph, mbParagraph, mbHeading,
                                         mbQuote,     mbListItem,  mbCodeBlock};
    auto b = std::make_unique<TZTBlock>(ZTPick(R, Kinds));
    const int32_t pieces = ZTUniform(R, 200, 1500);
    if (b->Kind == mbCodeBlock) {
        if (ZTUniform(R, 0, 3) == 0) {
            const std::string line = RandomText(R, ZTUniform(R, 0, 8)) + "\n";
            for (int32_t i = 0; i < pieces / 4; ++i) b->Code += line;
            return b;
        }
        for (int32_t i = 0; i < pieces / 4; ++i)
            b->Code += RandomText(R, ZTUniform(R, 0, 8)) + (i + 1 < pieces / 4 ? "\n" : "");
        return b;
    }
    if (b->Kind == mbHeading) b->Level = ZTUniform(R, 1, 3);
    if (b->Kind == mbListItem) {
        b->Ordered = ZTUniform(R, 0, 1) == 1;
        b->Number = 1;
    }
    if (b->Kind == mbParagraph && ZTUniform(R, 0, 3) == 0) b->Align = maCenter;
    AddLongRuns(R, b->Runs, pieces);
    return b;
}

// A code-point boundary of AText at or before byte AByte.
size_t CharBoundary(std::string_view AText, size_t AByte) {
    AByte = std::min(AByte, AText.size());
    while (AByte > 0 && AByte < AText.size() && (uint8_t(AText[AByte]) & 0xC0) == 0x80) --AByte;
    return AByte;
}

// A random place inside a text: a byte on a character boundary.
size_t RandomPlace(TZTRandom& R, std::string_view AText) {
    return CharBoundary(AText, size_t(ZTUniform(R, 0, int32_t(AText.size()))));
}

// Edits text: types, deletes or replaces a little, now and then a lot.
// Code blocks and runs hold their text in different string types.
template <typename TText> void EditText(TZTRandom& R, TText& AText) {
    const size_t at = RandomPlace(R, AText);
    const int32_t kind = ZTUniform(R, 0, 9);
    size_t to = at;
    if (kind >= 5) to = CharBoundary(AText, at + size_t(ZTUniform(R, 1, kind == 9 ? 600 : 6)));
    std::string typed;
    if (kind < 5 || kind == 7) typed = RandomText(R, kind == 7 ? ZTUniform(R, 1, 40) : 1);
    AText.replace(at, to - at, typed);
}

// The runs of ASource from AFrom on, taken out of it.
void MoveRuns(TZTRunList& ASource, int32_t AFrom, TZTRunList& ADest) {
    while (ASource.Count() > AFrom) ADest.Add(ASource.Extract(AFrom));
}

// Splits block AIndex in two at a random place, as Enter does.
void SplitBlock(TZTRandom& R, TZTDocument& ADoc, int32_t AIndex) {
    TZTBlock& a = ADoc.Blocks(AIndex);
    auto b = std::make_unique<TZTBlock>(a.Kind == mbHeading ? mbParagraph : a.Kind);
    b->Level = a.Level;
    b->Ordered = a.Ordered;
    b->Number = a.Number;
    if (a.Kind == mbCodeBlock) {
        const size_t at = RandomPlace(R, a.Code);
        b->Code = a.Code.substr(at);
        a.Code.resize(at);
    } else if (a.Runs.Count() > 0) {
        const int32_t run = ZTUniform(R, 0, a.Runs.Count() - 1);
        TZTRun& r = a.Runs[run];
        int32_t from = run + 1;
        if (r.Kind == mrText) {
            const size_t at = RandomPlace(R, r.Text);
            b->Runs.AddText(std::string_view(r.Text).substr(at), r.Styles, r.Url);
            r.Text.resize(at);
        }
        MoveRuns(a.Runs, from, b->Runs);
    }
    ADoc.InsertBlockObject(AIndex + 1, std::move(b));
}

// Joins block AIndex + 1 to block AIndex, as Backspace at its start does.
void JoinBlocks(TZTDocument& ADoc, int32_t AIndex) {
    TZTBlock& a = ADoc.Blocks(AIndex);
    TZTBlock& b = ADoc.Blocks(AIndex + 1);
    if (a.Kind == mbCodeBlock)
        a.Code += b.Code;
    else
        MoveRuns(b.Runs, 0, a.Runs);
    ADoc.DeleteBlock(AIndex + 1);
}

// One random change of block AIndex that keeps the block count.
void EditBlock(TZTRandom& R, TZTBlock& ABlock) {
    if (ABlock.Kind == mbCodeBlock) {
        EditText(R, ABlock.Code);
        return;
    }
    if (ABlock.Runs.Count() == 0) {
        ABlock.Runs.AddText(RandomText(R, 5), {}, "");
        return;
    }
    const int32_t run = ZTUniform(R, 0, ABlock.Runs.Count() - 1);
    TZTRun& r = ABlock.Runs[run];
    switch (ZTUniform(R, 0, 10)) {
    case 0:
        r.Styles = RandomStyles(R);
        break;
    case 10:
        // Two runs of one format where there was one: the words at the cut become two atoms.
        if (r.Kind == mrText) {
            const size_t at = RandomPlace(R, r.Text);
            auto rest = std::make_unique<TZTRun>(mrText, r.Text.substr(at), r.Styles, r.Url);
            r.Text.resize(at);
            ABlock.Runs.Insert(run + 1, std::move(rest));
        }
        break;
    case 1:
        ABlock.Runs.Insert(run, RandomAtomRun(R));
        break;
    case 2:
        ABlock.Runs.Delete(run);
        break;
    default:
        if (r.Kind == mrText)
            EditText(R, r.Text);
        else
            ABlock.Runs.Insert(run, std::make_unique<TZTRun>(mrText, RandomText(R, 2)));
    }
}

// A composition inside a gap of the block, where there is one.
void StartInGap(TZTRandom& R, const TZTBlock& ABlock, TZTPreedit& APreedit) {
    std::vector<int32_t> gaps;
    int32_t offset = 0;
    for (int32_t i = 0; i < ABlock.Runs.Count(); ++i) {
        const TZTRun& r = ABlock.Runs[i];
        if (r.Kind == mrGap) gaps.push_back(offset);
        offset += r.Kind == mrText ? int32_t(ZTUTF8Length(r.Text)) : 1;
    }
    if (gaps.empty()) return;
    APreedit.Pos.Offset = gaps[size_t(ZTUniform(R, 0, int32_t(gaps.size()) - 1))];
    APreedit.ChipIndex = ZTUniform(R, 0, 2);
}

int32_t RandomLongBlockIndex(TZTRandom& R, const TZTDocument& ADoc) {
    std::vector<int32_t> longOnes;
    for (int32_t i = 0; i < ADoc.Count(); ++i) {
        const TZTBlock& b = ADoc.Blocks(i);
        if (b.Code.size() > 400 || b.Runs.Count() > 3) longOnes.push_back(i);
    }
    if (longOnes.empty()) return ZTUniform(R, 0, ADoc.Count() - 1);
    return longOnes[size_t(ZTUniform(R, 0, int32_t(longOnes.size()) - 1))];
}

struct TLongCase {
    explicit TLongCase(uint32_t ASeed) : Rng(ASeed), Metrics(MakeMetrics()) {
        TZTRandomDocOptions o;
        o.MaxBlocks = 4;
        ZTRandomDocument(Rng, Doc, o);
        for (int32_t i = ZTUniform(Rng, 1, 3); i > 0; --i)
            Doc.InsertBlockObject(ZTUniform(Rng, 0, Doc.Count()), RandomLongBlock(Rng));
        Settings = RandomSettings(Rng);
        Settings.Width = ZTUniform(Rng, 150, 700);
        Configure(Layout, Metrics, Settings);
        Layout.Build(&Doc, Settings.Width);
    }

    std::string DifferenceFromFullBuild() const {
        TZTLayout full;
        Configure(full, Metrics, Settings);
        full.SetPreedit(Layout.Preedit());
        full.Build(&Doc, Settings.Width);
        return ZTLayoutDifference(Layout, full);
    }

    TZTRandom Rng;
    TZTFakeMetrics Metrics;
    TSettings Settings{};
    TZTDocument Doc;
    TZTLayout Layout;
};

class LongBlockReflow : public ::testing::TestWithParam<uint32_t> {};

TEST_P(LongBlockReflow, ReBreakEqualsAFullBreakOfTheBlock) {
    SCOPED_TRACE("seed " + std::to_string(GetParam()));
    TLongCase t(GetParam());
    TZTRandom& rng = t.Rng;
    TZTDocument& doc = t.Doc;
    for (int step = 0; step < 30; ++step) {
        const int32_t b = RandomLongBlockIndex(rng, doc);
        const bool canJoin = b + 1 < doc.Count() && doc.Blocks(b).Kind == doc.Blocks(b + 1).Kind &&
                             doc.Blocks(b).Kind != mbTable && doc.Blocks(b).Kind != mbRule;
        const bool canSplit = doc.Blocks(b).HasRuns() || doc.Blocks(b).Kind == mbCodeBlock;
        const int32_t what = ZTUniform(rng, 0, 19);
        // As in the editor, a change of the document ends a composition first.
        if (what != 4 && t.Layout.Preedit().Active()) {
            const int32_t old = t.Layout.Preedit().Pos.Block;
            t.Layout.SetPreedit({});
            t.Layout.Rebuild(old, 1, 1);
        }
        std::string action;
        if (what == 0 && canSplit) {
            action = "split";
            SplitBlock(rng, doc, b);
            t.Layout.Rebuild(b, 1, 2);
        } else if (what == 1 && canJoin) {
            action = "join";
            JoinBlocks(doc, b);
            t.Layout.Rebuild(b, 2, 1);
        } else if (what == 2 && doc.Blocks(b).HasRuns()) {
            action = "kind";
            static const TZTBlockKind Kinds[] = {mbParagraph, mbHeading, mbQuote};
            doc.Blocks(b).Kind = ZTPick(rng, Kinds);
            doc.Blocks(b).Level = ZTUniform(rng, 1, 3);
            t.Layout.Rebuild(b, 1, 1);
        } else if (what == 3) {
            action = "field value and picture size";
            // Every block may show them: all are laid out again, each from its own lines.
            t.Metrics.Fields["datum"] = RandomText(rng, ZTUniform(rng, 0, 3));
            t.Metrics.Images["a.png"] = {ZTUniform(rng, 1, 800), ZTUniform(rng, 1, 80)};
            t.Layout.Rebuild(0, doc.Count(), doc.Count());
        } else if (what == 4 && doc.Blocks(b).HasRuns()) {
            action = "composition";
            TZTPreedit p = t.Layout.Preedit();
            if (!p.Active()) {
                p.Pos = ZTPos(b, 0, ZTUniform(rng, 0, int32_t(doc.Blocks(b).Runs.CharCount())));
                p.Text = RandomText(rng, ZTUniform(rng, 1, 4));
                if (ZTUniform(rng, 0, 3) == 0) StartInGap(rng, doc.Blocks(b), p);
            } else if (ZTUniform(rng, 0, 2) == 0) {
                p = {};
            } else {
                // The composition goes on: it grows, shrinks or changes.
                action = "composition update";
                if (ZTUniform(rng, 0, 1) == 0 || p.Text.size() > 12)
                    p.Text = RandomText(rng, ZTUniform(rng, 1, 3));
                else
                    p.Text += RandomText(rng, 1);
            }
            const int32_t old = t.Layout.Preedit().Pos.Block;
            t.Layout.SetPreedit(p);
            if (old >= 0) t.Layout.Rebuild(old, 1, 1);
            if (p.Active()) t.Layout.Rebuild(b, 1, 1);
        } else {
            // Keys pressed before the layout catches up: one rebuild for several edits.
            const int32_t edits = ZTUniform(rng, 1, 3);
            action = std::to_string(edits) + " edits";
            for (int32_t i = 0; i < edits; ++i) EditBlock(rng, doc.Blocks(b));
            t.Layout.Rebuild(b, 1, 1);
        }
        ASSERT_EQ(t.DifferenceFromFullBuild(), "")
            << "step " << step << ": " << action << " in block " << b;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, LongBlockReflow, ::testing::ValuesIn(ZTTestSeeds(60)));

// Hand-made changes at the edges of the rule "re-break from the line before the change":
// text moving back onto earlier lines, and words too long for a line.
TEST(LongBlockReflow, ChangesThatMoveTextBackOntoEarlierLines) {
    struct TCase {
        const char* Name;
        std::string Text;
        size_t At;
        size_t Erase;
        std::string Insert;
    };
    std::string pairs;
    for (int i = 0; i < 300; ++i) pairs += "ab cd ";
    const std::string longWord(40, 'a');
    const std::string cut = pairs.substr(0, 900) + "ab " + longWord + " " + pairs;
    const TCase cases[] = {
        {"first word of a line deleted", pairs, 600, 3, ""},
        {"space typed into the first word of a line", pairs, 601, 0, " "},
        {"cut word split by a space", cut, 903 + 20, 0, " "},
        {"long word typed at the end of a line", pairs, 300, 0, longWord},
    };
    const TZTFakeMetrics metrics;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TZTDocument doc;
        TZTBlock& block = doc.AddBlock(mbParagraph);
        block.Runs.AddText(c.Text, {}, "");
        TZTLayout layout;
        layout.SetMetrics(&metrics);
        layout.Build(&doc, 200);
        block.Runs[0].Text.replace(c.At, c.Erase, c.Insert);
        layout.Rebuild(0, 1, 1);
        TZTLayout full;
        full.SetMetrics(&metrics);
        full.Build(&doc, 200);
        EXPECT_EQ(ZTLayoutDifference(layout, full), "");
    }
}

// A word too long for a line starts a line and is cut; shrunk by a change on the line
// after, it fits at the end of the line before it again, which must be broken anew.
TEST(LongBlockReflow, CutWordShrunkOntoTheLineBeforeIt) {
    const TZTFakeMetrics metrics;
    std::string text;
    for (int i = 0; i < 150; ++i) text += "ab cd ";
    text += "abcd " + std::string(60, 'a') + " ";
    for (int i = 0; i < 150; ++i) text += "ab cd ";
    TZTDocument doc;
    TZTBlock& block = doc.AddBlock(mbParagraph);
    block.Runs.AddText(text, {}, "");
    TZTLayout layout;
    layout.SetMetrics(&metrics);
    layout.Build(&doc, 200);
    const TZTContainer& c = *layout.Blocks(0).Containers[0];
    const int32_t word = 900 + 5;
    int32_t line = layout.FindLineIndex(c, word);
    ASSERT_EQ(c.Lines[size_t(line)].CharStart, word) << "the long word starts a line";
    ASSERT_LT(c.Lines[size_t(line) + 1].CharStart, word + 60) << "and is cut";
    const TZTLine before = c.Lines[size_t(line) - 1];
    const int32_t room = (c.Width - before.Width) / 6 - 2;
    ASSERT_GT(room, 0);
    block.Runs[0].Text.erase(size_t(word + room), size_t(60 - room));
    layout.Rebuild(0, 1, 1);
    TZTLayout full;
    full.SetMetrics(&metrics);
    full.Build(&doc, 200);
    EXPECT_EQ(full.Blocks(0).Containers[0]->Lines[size_t(line) - 1].CharCount,
              before.CharCount + room + 1);
    EXPECT_EQ(ZTLayoutDifference(layout, full), "");
}

} // namespace

// One sentence repeated: after a word moves to the next line, the breaks behind it keep
// the new phase and may never meet the old line starts at the same place again. The lines
// further on show what old lines or the lines just broken show, and must be taken over
// or repeated, not broken anew: a line three quarters down shows text that was there
// before the key, or that another line shows too.
TEST(LongBlockReflow, PeriodicTextTakesOverOrRepeatsTheLinesBehindTheChange) {
    const TZTFakeMetrics metrics;
    std::string text;
    while (text.size() < 60000) text += "Ein langer Absatz ohne Leerzeile, Wort f\xC3\xBCr Wort. ";
    const auto textOfLine = [](const TZTContainer& C, size_t ALine) {
        return C.Frags[size_t(C.Lines[ALine].FirstFrag)].Text.data();
    };
    for (const int32_t width : {900, 500, 333}) {
        SCOPED_TRACE("width " + std::to_string(width));
        TZTDocument doc;
        TZTBlock& block = doc.AddBlock(mbParagraph);
        block.Runs.AddText(text, {}, "");
        TZTLayout layout;
        layout.SetMetrics(&metrics);
        layout.Build(&doc, width);
        int32_t caret = int32_t(block.Runs.CharCount() / 2);
        for (int key = 0; key < 40; ++key) {
            SCOPED_TRACE("key " + std::to_string(key));
            const TZTContainer& before = *layout.Blocks(0).Containers[0];
            const size_t line = before.Lines.size() * 3 / 4;
            std::vector<const char*> old;
            for (const TZTFragment& f : before.Frags) old.push_back(f.Text.data());
            block.Runs.InsertTextAt(caret++, key % 7 == 6 ? " " : "x", {}, "");
            layout.Rebuild(0, 1, 1);
            TZTLayout full;
            full.SetMetrics(&metrics);
            full.Build(&doc, width);
            ASSERT_EQ(ZTLayoutDifference(layout, full), "");
            const TZTContainer& after = *layout.Blocks(0).Containers[0];
            const char* shown = textOfLine(after, line);
            const bool wasThere = std::find(old.begin(), old.end(), shown) != old.end();
            int32_t sharing = 0;
            for (const TZTFragment& f : after.Frags) sharing += f.Text.data() == shown;
            EXPECT_TRUE(wasThere || sharing > 1);
        }
    }
}
