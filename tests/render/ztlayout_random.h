/*
 * Builds reproducible random layout cases: one seeded TZTRandom draws the settings and then the
 * document, and Configure applies metrics and settings to any layout, so a test can set up a
 * second layout the same way and compare the two.
 */
#pragma once
// Random documents laid out with random settings, for the properties that compare a
// layout made piece by piece with a full build.
#include <string>

#include "render/ztlayout.h"
#include "support/ztfakemetrics.h"
#include "support/ztlayoutdiff.h"
#include "support/ztrandomdoc.h"

struct TSettings {
    bool Outline, Decimal, ParagraphAlign;
    char DecimalChar;
    int32_t Width;
};

// Braced initialisers are evaluated left to right, so the draws always happen in field order and a
// seed yields the same settings; ParagraphAlign is on for three draws of four, and Width lies in
// 30..600.
inline TSettings RandomSettings(TZTRandom& ARng) {
    return {ZTUniform(ARng, 0, 1) == 1, ZTUniform(ARng, 0, 1) == 1, ZTUniform(ARng, 0, 3) != 0,
            ZTUniform(ARng, 0, 1) == 1 ? ',' : '.', ZTUniform(ARng, 30, 600)};
}

// The width is not set here; callers pass Settings.Width to Build.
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
    o.ReaderNormal = ZTUniform(ARng, 0, 1) == 1;
    return o;
}

// Fixed fake measures: two images of very different shapes and one field text.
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

    // Members initialise in declaration order, so Rng has to stay declared before Settings, whose
    // initialiser draws from it.
    TZTRandom Rng;
    const TZTFakeMetrics Metrics;
    const TSettings Settings;
    TZTDocument Doc;
    TZTLayout Layout;
};
