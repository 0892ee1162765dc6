#pragma once
// Kept-source writing, the part of the Markdown writer that decides which blocks
// keep their source text and writes the text around them. Used by ztwriter.cpp.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/ztmodel.h"
#include "model/ztsourcemap.h"

class TZTKeptOutput {
public:
    TZTKeptOutput(const TZTDocument& ADoc, const TZTSourceMap& AMap);

    // The source block whose text block AIndex is written as, or -1: written normally.
    int32_t Source(int32_t AIndex) const { return FSource[size_t(AIndex)]; }
    // Appends the next block: source block ASource, or with ASource -1 the piece the
    // normal writer made, ABreaks line breaks after the block before.
    void Add(std::string& AOut, std::string_view APiece, int ABreaks, int32_t ASource);
    // The end of the file and the definitions whose place was not written.
    void Finish(std::string& AOut);

private:
    class TOpenItems;

    void Match(const TZTDocument& ADoc);
    void ApplyContext(const TZTDocument& ADoc);
    int32_t KeepUnit(const TZTDocument& ADoc, int32_t AFirst, int32_t& APrevious,
                     TOpenItems& AOpen);
    // The block is written: kept, or written normally and not left out.
    bool Written(const TZTDocument& ADoc, int32_t AIndex) const;
    // Source block ASource is neither indented code nor the rest of a paragraph
    // begun by definitions: it may be moved wherever open list items allow.
    bool ReadsAnywhere(int32_t ASource) const;
    bool Portable(const TZTDocument& ADoc, int32_t AIndex, int32_t APrevious) const;
    bool Follows(int32_t AIndex, int32_t APrevious) const;
    void PredictGaps(const TZTDocument& ADoc);
    bool DefinitionWritten(int32_t AIndex) const;
    bool DefinitionsCollide() const;
    void AppendNormal(std::string& AOut, std::string_view APiece);

    const TZTSourceMap& FMap;
    std::vector<int32_t> FSource;
    // Which gaps of the source are written in place.
    std::vector<bool> FGapWritten;
    // Which source blocks are written as they stand in the source.
    std::vector<bool> FSourceWritten;
    int32_t FLastSource = -1; // source of the block written last; -1 normal or none
    bool FEmpty = true;
};
