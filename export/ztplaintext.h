#pragma once
// Plain-text output of a document.
#include <cstdint>
#include <string>
#include <vector>

#include "model/ztmodel.h"
#include "model/ztpos.h"

// Plain text of a document: blocks separated by blank lines, list items and joined
// quote paragraphs by single line feeds; links keep their safe address in brackets.
std::string ZTToPlainText(const TZTDocument& ADoc);

// Where a stretch of the plain text comes from. Text stands for one document
// character per code point from Pos on; an atom (an image's alternative text, a
// field or gap, a line break) stands as a whole for the one character at Pos.
// What no span covers (list markers, quote marks, link addresses, separators
// between blocks and cells) is not part of the document. Every container starts
// with a span, an empty one when it holds nothing, so each has a place in the text.
struct TZTTextSpan {
    int64_t Start = 0;  // byte offset in the plain text
    int64_t Length = 0; // bytes
    TZTPos Pos;
    bool Atom = false;
    int32_t Run = -1; // index of the run in its container; -1 in a code block
};

// The part of the plain text that blocks [AFrom, ATo) write, with the line feeds that
// part the first of them from the block before: the pieces of any cut of the blocks,
// joined, are the whole text.
struct TZTTextPiece {
    std::string Text;
    // In text order; Start counts from the start of the piece.
    std::vector<TZTTextSpan> Spans;
    // Where each block's part begins (the line feeds before it are its own).
    std::vector<int64_t> BlockStarts;
};
TZTTextPiece ZTPlainTextPiece(const TZTDocument& ADoc, int32_t AFrom, int32_t ATo);
