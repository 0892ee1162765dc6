#pragma once
// Seeded random documents and Markdown-like text for property tests.
#include <cstdint>
#include <random>
#include <string>

#include "model/ztmodel.h"

using TZTRandom = std::mt19937;

// A uniform integer in ALow .. AHigh, and a uniform pick from a fixed list.
inline int32_t ZTUniform(TZTRandom& R, int32_t ALow, int32_t AHigh) {
    return std::uniform_int_distribution<int32_t>(ALow, AHigh)(R);
}
template <typename T, size_t N> const T& ZTPick(TZTRandom& R, const T (&AItems)[N]) {
    return AItems[size_t(ZTUniform(R, 0, int32_t(N) - 1))];
}

struct TZTRandomDocOptions {
    int32_t MaxBlocks = 12;
    // Only what the reader can give: no line feeds or control characters in text,
    // no blanks at line edges, emphasis without blank edges, no breaks in headings
    // or cells, no empty paragraphs. Off: anything the model's invariants allow
    // (empty paragraphs and items, breaks at edges of words, any characters).
    bool ReaderNormal = true;
};

// Appends random blocks of every kind to ADoc; list numbers are renumbered.
void ZTRandomDocument(TZTRandom& ARng, TZTDocument& ADoc, const TZTRandomDocOptions& AOptions = {});
// A random run list as a paragraph would hold it.
void ZTRandomRuns(TZTRandom& ARng, TZTRunList& ARuns, bool AAllowBreaks, bool AReaderNormal);
// Random text built from Markdown fragments: markers, delimiters, links, fields, blanks.
std::string ZTRandomMarkdown(TZTRandom& ARng, int32_t ALines);
// A seed list for value-parameterised property tests: ACount seeds, or ZT_SEEDS from the
// environment when it is set (to run thousands locally).
std::vector<uint32_t> ZTTestSeeds(uint32_t ACount);
