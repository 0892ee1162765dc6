#pragma once
// Random documents laid out with random settings, and the first difference between
// two layouts, for the properties that compare a layout made piece by piece with a
// full build.
#include <sstream>
#include <string>
#include <tuple>

#include "render/ztlayout.h"
#include "support/ztfakemetrics.h"
#include "support/ztrandomdoc.h"

inline int32_t Uniform(TZTRandom& ARng, int32_t ALow, int32_t AHigh) {
    return std::uniform_int_distribution<int32_t>(ALow, AHigh)(ARng);
}

// The first difference between two layouts, or empty when they are equal.
inline std::string LayoutDifference(const TZTLayout& A, const TZTLayout& B) {
    std::ostringstream out;
    if (A.Count() != B.Count()) return "block count";
    if (A.TotalHeight() != B.TotalHeight()) return "total height";
    for (int32_t i = 0; i < A.Count(); ++i) {
        const TZTBlockLayout& a = A.Blocks(i);
        const TZTBlockLayout& b = B.Blocks(i);
        const auto fields = [](const TZTBlockLayout& x) {
            return std::tie(x.Block, x.Top, x.Height, x.GapBefore, x.ContentWidth, x.QuoteBar,
                            x.BarX, x.BarWidth, x.Background, x.MarkerKind, x.MarkerText, x.MarkerX,
                            x.MarkerWidth, x.MarkerBaseline, x.MarkerAscent, x.RuleY, x.ColCount,
                            x.RowCount, x.ColX, x.ColW, x.RowY, x.RowH);
        };
        if (fields(a) != fields(b)) return "block " + std::to_string(i) + " fields";
        if (a.Containers.size() != b.Containers.size())
            return "block " + std::to_string(i) + " container count";
        for (size_t c = 0; c < a.Containers.size(); ++c) {
            const TZTContainer& x = *a.Containers[c];
            const TZTContainer& y = *b.Containers[c];
            const auto cfields = [](const TZTContainer& z) {
                return std::tie(z.Left, z.Top, z.Width, z.Height, z.Align, z.Row, z.Col, z.Lines,
                                z.Frags, z.CharCount);
            };
            if (cfields(x) != cfields(y))
                return "block " + std::to_string(i) + " container " + std::to_string(c);
        }
    }
    return {};
}

struct TSettings {
    bool Outline, Decimal, ParagraphAlign;
    char DecimalChar;
    int32_t Width;
};

inline TSettings RandomSettings(TZTRandom& ARng) {
    return {Uniform(ARng, 0, 1) == 1, Uniform(ARng, 0, 1) == 1, Uniform(ARng, 0, 3) != 0,
            Uniform(ARng, 0, 1) == 1 ? ',' : '.', Uniform(ARng, 30, 600)};
}

inline void Configure(TZTLayout& ALayout, const TZTMetrics& AMetrics, const TSettings& ASettings) {
    ALayout.SetMetrics(&AMetrics);
    ALayout.SetOutlineNumbers(ASettings.Outline);
    ALayout.SetDecimalAlign(ASettings.Decimal);
    ALayout.SetDecimalChar(ASettings.DecimalChar);
    ALayout.SetParagraphAlign(ASettings.ParagraphAlign);
}

inline TZTRandomDocOptions DocOptions(TZTRandom& ARng, int32_t AMaxBlocks) {
    TZTRandomDocOptions o;
    o.MaxBlocks = AMaxBlocks;
    o.ReaderNormal = Uniform(ARng, 0, 1) == 1;
    return o;
}

inline TZTFakeMetrics MakeMetrics() {
    TZTFakeMetrics m;
    m.Images["a.png"] = {640, 480};
    m.Images["b.png"] = {16, 300};
    m.Fields["datum"] = "16.12.2026";
    return m;
}

// A random document laid out with random settings.
struct TRandomCase {
    TRandomCase(uint32_t ASeed, int32_t AMaxBlocks)
        : Rng(ASeed), Metrics(MakeMetrics()), Settings(RandomSettings(Rng)) {
        ZTRandomDocument(Rng, Doc, DocOptions(Rng, AMaxBlocks));
        Configure(Layout, Metrics, Settings);
        Layout.Build(&Doc, Settings.Width);
    }

    TZTRandom Rng;
    const TZTFakeMetrics Metrics;
    const TSettings Settings;
    TZTDocument Doc;
    TZTLayout Layout;
};
