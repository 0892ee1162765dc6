#pragma once
// The Markdown writer: turns a document into text that the reader reads back
// into the same document. Inline content is written, read back and compared;
// formatting Markdown cannot express is given up run by run instead of being
// written as text that would read back differently.
#include <functional>
#include <string>
#include <string_view>

#include "model/ztmodel.h"

class TZTSourceMap;

// The blocks a writer reads, in document order: a document, or a copy kept elsewhere.
class TZTBlockSource {
public:
    virtual ~TZTBlockSource() = default;
    virtual int32_t Count() const = 0;
    // The writer asks for the blocks in order and looks at most one block ahead: a
    // block must stay valid until the one after its successor is asked for.
    virtual const TZTBlock& Block(int32_t AIndex) const = 0;
};

// The whole document; blocks are separated by blank lines, no final line feed.
std::string ZTWriteMarkdown(const TZTDocument& ADoc);
std::string ZTWriteMarkdown(const TZTBlockSource& ABlocks);
// The same text handed to AWrite in pieces, each as soon as it holds at least
// APieceBytes (the last may be shorter), so that a big document's text need not be
// held whole.
void ZTWriteMarkdown(const TZTBlockSource& ABlocks, size_t APieceBytes,
                     const std::function<void(std::string_view APiece)>& AWrite);
// Keeps the source: the document read with ASource recording, written so that
// every block whose content is unchanged since keeps its exact source text where
// its neighbours allow (and the gaps between such blocks theirs), while changed
// and new blocks are written as above, in the file's line breaks. The result
// reads back as the normal writer's does, but for blank paragraphs that keep
// their source line (the normal writer leaves them out). Without a valid
// source: as above.
std::string ZTWriteMarkdown(const TZTDocument& ADoc, const TZTSourceMap& ASource);
// A paragraph of nothing but blanks and breaks, which Markdown cannot hold: the
// writer leaves it out.
bool ZTIsBlankParagraph(const TZTBlock& ABlock);
// One run list. AInCell escapes pipes for a table cell; ANoBreak writes hard
// breaks as spaces (headings and cells).
std::string ZTWriteInline(const TZTRunList& ARuns, bool AInCell, bool ANoBreak);
// Escapes literal text so the reader takes it as text. ALineStart also guards
// against block markers; AInUnderline escapes every "++" that could end underline.
std::string ZTEscapeMarkdown(std::string_view S, bool ALineStart, bool AInCell, bool AInLinkText,
                             bool AInUnderline);
