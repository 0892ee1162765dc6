/*
 * Every build measures text with the fake metrics, because the constructor points the layout at
 * them. The helpers append blocks to Doc in call order, so block indices follow the order of the
 * calls. Build then lays out the whole document. Con and Lines read the result back, so they are
 * only meaningful after Build has run.
 */
#pragma once
// A document, the fake metrics and a layout, with short ways to add blocks and
// to read lines back as text.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "render/ztlayout.h"
#include "support/ztfakemetrics.h"

class LayoutFixture : public ::testing::Test {
protected:
    LayoutFixture() { Layout.SetMetrics(&Metrics); }

    // Lays out at a content width (the margins are added).
    void Build(int32_t AContentWidth = 200) {
        // The margins on both sides are added, so the content area is exactly AContentWidth wide
        // and the lines break at that width.
        Layout.Build(&Doc, AContentWidth + 2 * Layout.Params().Margin);
    }
    TZTBlock& Para(const std::string& AText, TZTAlign AAlign = maNone) {
        TZTBlock& b = Doc.AddBlock(mbParagraph);
        // Empty text adds no run, so Para("") gives a block with no runs that a test can fill with
        // its own styled runs.
        if (!AText.empty()) b.Runs.AddText(AText, {}, "");
        b.Align = AAlign;
        return b;
    }
    TZTBlock& Item(int32_t ALevel, bool AOrdered, int32_t ANumber, const std::string& AText = "x") {
        TZTBlock& b = Doc.AddBlock(mbListItem);
        b.Level = ALevel;
        b.Ordered = AOrdered;
        b.Number = ANumber;
        b.Runs.AddText(AText, {}, "");
        return b;
    }
    TZTBlock& Table(const std::vector<std::vector<std::string>>& ARows,
                    TZTAlignArray AAligns = {}) {
        TZTBlock& b = Doc.AddBlock(mbTable);
        for (const auto& row : ARows) {
            TZTTableRow& r = b.AddRow();
            for (const auto& text : row) {
                // Cells are appended row by row, so in a 2x2 table the cells are numbered 0 to 3
                // from the top left, and Con(block, 3) is the second cell of the second row.
                auto& cell = *r.Cells.emplace_back(std::make_unique<TZTTableCell>());
                if (!text.empty()) cell.Runs.AddText(text, {}, "");
            }
        }
        b.Aligns = std::move(AAligns);
        return b;
    }
    const TZTContainer& Con(int32_t ABlock, int32_t ACell = 0) const {
        // Neither index is checked, so the block and cell must exist in the last build.
        return *Layout.Blocks(ABlock).Containers[size_t(ACell)];
    }
    int32_t W(const std::string& AText, TZTFontRole ARole = mfrNormal, bool ABold = false) const {
        return Metrics.TextWidth(AText, ZTFontSpec(ARole, ABold, false, false, false));
    }

    // Each line as its fragments: text, ~hanging~, <br>, <tab>, <img>, <chip:caption>.
    static std::vector<std::string> Lines(const TZTContainer& C) {
        std::vector<std::string> out;
        for (const TZTLine& l : C.Lines) {
            std::string s;
            // A line owns FragCount consecutive fragments of its container, starting at FirstFrag.
            for (int32_t i = l.FirstFrag; i < l.FirstFrag + l.FragCount; ++i) {
                const TZTFragment& f = C.Frags[size_t(i)];
                // Fragments are joined by "|", so a line with "ab" followed by the composition
                // "xy" reads "ab|xy".
                if (!s.empty()) s += "|";
                switch (f.Kind) {
                case mfkText:
                    // Zero-width text is wrapped in tildes so that it can be told apart from text
                    // that takes room on the line.
                    s += f.Width == 0 ? "~" + std::string(f.Text) + "~" : std::string(f.Text);
                    break;
                case mfkBreak:
                    s += "<br>";
                    break;
                case mfkTab:
                    s += "<tab>";
                    break;
                case mfkImage:
                    s += "<img>";
                    break;
                case mfkChip:
                    s += "<chip:" + std::string(f.Text) + ">";
                    break;
                }
            }
            out.push_back(s);
        }
        return out;
    }

    TZTFakeMetrics Metrics;
    TZTDocument Doc;
    TZTLayout Layout;
};
