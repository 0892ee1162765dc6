#pragma once
// The document's text as assistive technology reads it: the plain text, counted
// in UTF-16 code units as screen readers count characters, with the map between
// those offsets and document positions, character steps that keep an emoji
// cluster whole, and what the content at an offset is (styles, link, heading
// level, and a spoken description of gaps, fields, links and images).
#include <cstdint>
#include <string>
#include <vector>

#include "export/ztaccesschange.h"
#include "export/ztplaintext.h"
#include "model/ztfields.h"
#include "model/ztmodel.h"
#include "model/ztpos.h"

// What the text at an offset is, over the stretch [Start, End) where it holds.
struct TZTAccessFormat {
    int32_t Start = 0;
    int32_t End = 0;
    // False for text that is not part of the document (markers, link addresses).
    bool Content = false;
    TZTRunKind Kind = mrText;
    TZTInlineStyles Styles;
    std::string Url;
    int32_t HeadingLevel = 0;
    bool CodeBlock = false;
    // "Lücke Name, Pflichtfeld, leer", "Feld datum, 17.12.2026", "Hier, Link",
    // "Bild, Alternativtext"; empty for plain text.
    std::string Description;
};

class TZTAccessText {
public:
    // Follows ADoc, which must outlive it; each change of the document must be told
    // through Changed before the next query.
    explicit TZTAccessText(const TZTDocument& ADoc);

    // Blocks AFirst .. AFirst + AOldCount - 1 became ANewCount blocks (as the editing
    // core reports a change). Only they are written again, with the blocks after them
    // whose text depends on them (the line feeds before the next block, the numbers
    // of a list that goes on); what follows keeps its text and shifts. A range that
    // does not fit the document writes everything again. Returns what changed.
    TZTAccessChange Changed(int32_t AFirst, int32_t AOldCount, int32_t ANewCount);
    // The document was replaced as a whole: everything is written again.
    TZTAccessChange Replaced();

    const std::string& Text() const { return FText; }
    const std::u16string& Text16() const { return FText16; }
    int32_t Length() const { return int32_t(FText16.size()); }

    // The offset of a document position; a position inside an atom gives its start,
    // a position in a container the text does not show its nearest place.
    int32_t OffsetOf(const TZTPos& APos) const;
    // The document position at an offset (clamped). Text outside the document (a
    // marker, a link address, a separator) gives the next document position, past
    // the last one the end of the document's text.
    TZTPos PosAt(int32_t AOffset) const;
    // The character at AOffset, [AStart, AEnd): a surrogate pair, an emoji cluster
    // and an atom (an image, a field, a gap, a line break) count as one.
    void CharBounds(int32_t AOffset, int32_t& AStart, int32_t& AEnd) const;
    // The format at AOffset; AResolver gives the values of fields.
    TZTAccessFormat FormatAt(int32_t AOffset, const TZTFieldResolver& AResolver) const;

private:
    enum TKind : uint8_t { skText, skAtom, skOther };
    struct TSegment {
        int64_t Byte = 0;
        int64_t Bytes = 0;
        int32_t U16 = 0;
        int32_t U16Len = 0;
        TKind Kind = skOther;
        TZTPos Pos;
        int32_t Run = -1;
    };
    // The text of a run of blocks cut into segments: each span of the plain text is
    // one, and so is each stretch between them within one block. Offsets count from
    // the start of the part.
    struct TPart {
        std::string Text;
        std::u16string Text16;
        std::vector<TSegment> Segs;
        // Indices of the content segments, in document and text order.
        std::vector<int32_t> Content;
        // The first segment of each block (the one after it for a block without any).
        std::vector<int32_t> BlockSegs;
    };

    // The part of APiece, the text of the blocks from AFrom on.
    static TPart MakePart(TZTTextPiece&& APiece, int32_t AFrom);
    // Puts APart in the place of blocks [AFrom, AOldTo); ANewTo is where they end now.
    TZTAccessChange Splice(int32_t AFrom, int32_t AOldTo, int32_t ANewTo, TPart&& APart);
    // Where the text of block ABlock begins (ABlock == the block count: the end).
    int64_t BlockByte(int32_t ABlock) const;
    int32_t BlockU16(int32_t ABlock) const;
    // The code point at byte AByte (from 0) of the segment ending at AEnd.
    uint32_t CodePoint(int64_t AByte, int64_t AEnd, int& ALen) const;
    // The last content segment starting at or before AOffset; -1 when none does.
    int32_t ContentSegmentAt(int32_t AOffset) const;
    // The non-empty segment holding AOffset (the last one for the end).
    int32_t SegmentHolding(int32_t AOffset) const;
    TZTPos EndPos(const TSegment& S) const;
    // UTF-16 units of the text's bytes [AFrom, ATo).
    int32_t Units(int64_t AFrom, int64_t ATo) const;
    const TZTRun* RunOf(const TSegment& S) const;
    std::string LinkText(int32_t ASegment) const;
    std::string Describe(const TSegment& S, const TZTFieldResolver& AResolver) const;

    const TZTDocument& FDoc;
    std::string FText;
    std::u16string FText16;
    std::vector<TSegment> FSegs;
    std::vector<int32_t> FContent;
    // As in TPart, with one more entry for the end.
    std::vector<int32_t> FBlockSegs;
};

// The name of a gap as its editor is announced: "Lücke Name, Pflichtfeld".
std::string ZTAccessGapName(const TZTRun& AGap);
// The spoken description of a run that is more than text: a gap with its name,
// whether it is required and its value; a field with its name and value; an image
// with its alternative text; a link with its text (AShown, or the field's value).
std::string ZTAccessDescription(const TZTRun& ARun, std::string_view AShown);
