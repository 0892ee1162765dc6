// The block writer: one piece of Markdown per block, separated so that the
// block reader finds the same blocks again.
#include "model/ztwriter.h"

#include <algorithm>
#include <array>

#include "model/ztblockwalk.h"
#include "model/ztchars.h"
#include "model/ztkeepsource.h"
#include "model/ztparser.h"
#include "model/ztpipetable.h"

namespace {

// Only lines after the first are checked, since the search starts at the first line feed. A later
// line that ZTLooksLikeDelimiterRow accepts gets a leading backslash, so the reader does not take
// it and the line above it as the start of a table.
void ProtectDelimiterLines(std::string& APiece) {
    size_t lineStart = APiece.find('\n');
    while (lineStart != std::string::npos) {
        ++lineStart;
        size_t end = APiece.find('\n', lineStart);
        const size_t len = (end == std::string::npos ? APiece.size() : end) - lineStart;
        if (ZTLooksLikeDelimiterRow(std::string_view(APiece).substr(lineStart, len))) {
            APiece.insert(lineStart, 1, '\\');
            // The inserted backslash moves the next line feed one byte on. Without this step, the
            // next line would start at a line feed and be checked as an empty line.
            if (end != std::string::npos) ++end;
        }
        lineStart = end;
    }
}

// An empty piece takes no attribute: alone on its line the reader keeps it as text.
void AttachAlign(std::string& APiece, TZTAlign AAlign) {
    // An attribute is only escaped or appended on a non-empty piece.
    if (APiece.empty()) return;
    // If the text already ends in something ZTSplitAlignAttr accepts as an alignment attribute,
    // its "{" is escaped so the reader keeps it as text. The test runs on a copy so that the piece
    // itself stays whole.
    if (APiece.back() == '}') {
        std::string probe = APiece;
        TZTAlign found = maNone;
        if (ZTSplitAlignAttr(probe, found)) APiece.insert(APiece.rfind('{'), 1, '\\');
    }
    if (AAlign != maNone) {
        APiece += ' ';
        APiece += ZTAlignAttrName(AAlign);
    }
}

// A closing run of "#" would be taken off the heading.
void ProtectClosingHashes(std::string& APiece) {
    // The piece must not be empty, which the heading writer ensures. A trailing "#" run is escaped
    // only if it follows a blank or is the whole piece. For example, "C #" becomes "C \#" and "##"
    // becomes "\##", while "C#" is left as it is.
    const size_t last = APiece.find_last_not_of('#');
    if (last == APiece.size() - 1) return;
    if (last == std::string::npos || ZTIsBlank(APiece[last])) {
        APiece.insert(last == std::string::npos ? 0 : last + 1, 1, '\\');
    }
}

// The fence uses backticks unless the language holds one, and then tildes. It is one longer than
// the longest run of that character opening any line after leading blanks, with at least three.
// For example, a code line "  ````" gives a fence of five backticks.
std::string CodeFence(const TZTBlock& ABlock) {
    const char ch = ABlock.Lang.find('`') == std::string::npos ? '`' : '~';
    size_t longest = 0;
    std::string_view code = ABlock.Code;
    while (true) {
        const size_t start = code.find_first_not_of(" \t");
        if (start != std::string_view::npos) {
            size_t end = start;
            while (end < code.size() && code[end] == ch) ++end;
            longest = std::max(longest, end - start);
        }
        const size_t nl = code.find('\n');
        if (nl == std::string_view::npos) break;
        code.remove_prefix(nl + 1);
    }
    return std::string(std::max<size_t>(longest + 1, 3), ch);
}

// Lets a TZTDocument serve as a block source. It holds a reference, so the document must outlive
// it.
class TDocumentBlocks final : public TZTBlockSource {
public:
    explicit TDocumentBlocks(const TZTDocument& ADoc) : FDoc(ADoc) {}
    int32_t Count() const override { return FDoc.Count(); }
    const TZTBlock& Block(int32_t AIndex) const override { return FDoc.Blocks(AIndex); }

private:
    const TZTDocument& FDoc;
};

// Writes each block as one piece and feeds it to FWalk, which tracks lists and quotes. It then
// adds the piece after 2 line feeds (a blank line) or 1 (a plain line feed), as that walk step
// allows.
class TDocWriter {
public:
    // AKept, when given, writes the blocks it keeps from their source and puts
    // the text around every block.
    explicit TDocWriter(const TZTBlockSource& ABlocks, TZTKeptOutput* AKept = nullptr)
        : FBlocks(ABlocks), FKept(AKept) {}

    // FOut is moved out, so each writer produces its text once.
    std::string Write() {
        for (int32_t i = 0; i < FBlocks.Count(); ++i) WriteBlock(i);
        if (FKept) FKept->Finish(FOut);
        return std::move(FOut);
    }

    // A piece is handed over only after a whole block, so a piece can exceed APieceBytes by up to
    // one block.
    void Write(size_t APieceBytes, const std::function<void(std::string_view)>& AWrite) {
        for (int32_t i = 0; i < FBlocks.Count(); ++i) {
            WriteBlock(i);
            if (FOut.size() < APieceBytes) continue;
            AWrite(FOut);
            FOut.clear();
        }
        if (!FOut.empty()) AWrite(FOut);
    }

private:
    // Without kept output, ABreaks line feeds go before every piece but the first, so the text has
    // no leading or trailing line feed. Passing -1 as the source index marks the piece as freshly
    // written.
    void Add(std::string_view APiece, int ABreaks) {
        if (FKept) return FKept->Add(FOut, APiece, ABreaks, -1);
        if (!FFirst) FOut.append(size_t(ABreaks), '\n');
        FFirst = false;
        FOut += APiece;
    }

    // A block left out of the text is not fed to the walk: it ends no list, since
    // the reader would continue the list across it.
    void WriteBlock(int32_t AIndex) {
        const TZTBlock& b = FBlocks.Block(AIndex);
        // A kept block still goes through FWalk, so numbering and nesting for the blocks after it
        // stay in step. Kept output receives an empty piece together with the block's source
        // index.
        if (FKept && FKept->Source(AIndex) >= 0) {
            // Kept away from its source neighbour, a block starts a list or quote
            // of its own: a blank line before it.
            FWalk.Next(b);
            FKept->Add(FOut, {}, 2, FKept->Source(AIndex));
            return;
        }
        switch (b.Kind) {
        case mbParagraph:
            // A blank paragraph is skipped without a walk step.
            if (!ZTIsBlankParagraph(b)) WriteParagraph(b);
            break;
        case mbHeading:
            WriteHeading(b);
            break;
        case mbQuote:
            WriteQuote(AIndex);
            break;
        case mbCodeBlock:
            WriteCode(b);
            break;
        case mbListItem:
            WriteListItem(b);
            break;
        case mbTable:
            WriteTable(b);
            break;
        case mbRule:
            FWalk.Next(b);
            Add("---", 2);
            break;
        }
    }

    void WriteParagraph(const TZTBlock& B) {
        std::string piece = ZTWriteInline(B.Runs, false, false);
        ProtectDelimiterLines(piece);
        AttachAlign(piece, B.Align);
        // The walk step happens even for a piece that ends up empty, though nothing is then added.
        FWalk.Next(B);
        if (!piece.empty()) Add(piece, 2);
    }

    void WriteHeading(const TZTBlock& B) {
        // The level is clamped to the 1 to 6 range of heading markers. A heading with empty text
        // is written as bare hashes and gets no alignment attribute.
        const int32_t level = std::clamp(B.Level, 1, 6);
        std::string piece = ZTWriteInline(B.Runs, false, true);
        if (!piece.empty()) ProtectClosingHashes(piece);
        AttachAlign(piece, B.Align);
        std::string line(size_t(level), '#');
        if (!piece.empty()) line += ' ' + piece;
        FWalk.Next(B);
        Add(line, 2);
    }

    bool IsJoinedQuote(int32_t AIndex) const {
        // The bound check lets the last block ask about a successor that does not exist.
        return AIndex < FBlocks.Count() && FBlocks.Block(AIndex).Kind == mbQuote &&
               FBlocks.Block(AIndex).Joined;
    }

    void WriteQuote(int32_t AIndex) {
        const TZTBlock& b = FBlocks.Block(AIndex);
        std::string piece = ZTWriteInline(b.Runs, false, false);
        ProtectDelimiterLines(piece);
        AttachAlign(piece, b.Align);
        if (piece.empty()) {
            // Markdown has no empty quote paragraph. Inside a chain it is left out and
            // the chain goes on; otherwise the next paragraph starts a quote of its own.
            const bool inChain = b.Joined && IsJoinedQuote(AIndex + 1) && FWalk.QuoteOpen();
            if (!inChain && IsJoinedQuote(AIndex + 1)) FWalk.EndQuote();
            return;
        }
        // Each line gets "> " in front, or a bare ">" when the line is empty. Because of "<=", a
        // piece ending in a line feed still gets a final ">" line; for example, "a\n\nb" becomes
        // "> a\n>\n> b".
        std::string lines;
        size_t start = 0;
        do {
            const size_t end = std::min(piece.find('\n', start), piece.size());
            const std::string_view line = std::string_view(piece).substr(start, end - start);
            if (start > 0) lines += '\n';
            lines += line.empty() ? ">" : "> ";
            lines += line;
            start = end + 1;
        } while (start <= piece.size());
        // A quote that continues is separated by a bare ">" line, which keeps the paragraphs apart
        // inside one quote. A quote that opens is separated by a blank line.
        if (FWalk.Next(b).QuoteOpens)
            Add(lines, 2);
        else
            Add(">\n" + lines, 1);
    }

    void WriteCode(const TZTBlock& B) {
        const std::string fence = CodeFence(B);
        std::string piece = fence;
        // A language starting with the fence character is set apart by a space, so it is not read
        // as part of the fence. Empty code puts the closing fence straight after the opening line.
        if (!B.Lang.empty() && B.Lang.front() == fence.front()) piece += ' ';
        piece += B.Lang;
        piece += '\n';
        if (!B.Code.empty()) {
            piece += B.Code;
            piece += '\n';
        }
        piece += fence;
        FWalk.Next(B);
        Add(piece, 2);
    }

    void WriteListItem(const TZTBlock& B) {
        // Next comes first because its step supplies the item's number and depth. FChildIndent[d]
        // records the column where text at depth d starts. For example, "1. " at depth 0 records
        // 3, and a "- " child at depth 1 gets base 3 and records 5.
        const TZTBlockStep& step = FWalk.Next(B);
        const std::string marker = B.Ordered ? std::to_string(step.Number) + ". " : "- ";
        const int32_t base = step.Depth == 0 ? 0 : FChildIndent[size_t(step.Depth - 1)];
        FChildIndent[size_t(step.Depth)] = base + int32_t(marker.size());

        std::string text = ZTWriteInline(B.Runs, false, false);
        ProtectDelimiterLines(text);
        std::string piece(size_t(base), ' ');
        piece += marker;
        const std::string indent(size_t(base) + marker.size(), ' ');
        for (char c : text) {
            piece += c;
            // Continuation lines are indented to the item's text column. The trailing blanks this
            // can leave are trimmed below.
            if (c == '\n') piece += indent;
        }
        while (!piece.empty() && piece.back() == ' ') piece.pop_back();
        // A single line feed between items that continue a list keeps them in one list.
        Add(piece, step.ListGoesOn ? 1 : 2);
    }

    // A table without columns has nothing to write.
    void WriteTable(const TZTBlock& B) {
        const int32_t cols = ZTTableColCount(B);
        if (cols == 0) return;
        std::string piece;
        // At least one row is written, so a table with columns but no rows becomes a header of
        // empty cells. Cells missing from a row are written empty.
        const size_t rows = std::max<size_t>(B.Rows.size(), 1);
        for (size_t r = 0; r < rows; ++r) {
            if (r > 0) piece += '\n';
            piece += '|';
            for (int32_t c = 0; c < cols; ++c) {
                const bool has = r < B.Rows.size() && size_t(c) < B.Rows[r]->Cells.size();
                piece += ' ';
                if (has) piece += ZTWriteInline(B.Rows[r]->Cells[size_t(c)]->Runs, true, true);
                piece += " |";
            }
            if (r == 0) {
                piece += "\n|";
                for (int32_t c = 0; c < cols; ++c) {
                    piece += ' ';
                    piece +=
                        ZTDelimiterCell(size_t(c) < B.Aligns.size() ? B.Aligns[size_t(c)] : maNone);
                    piece += " |";
                }
            }
        }
        FWalk.Next(B);
        Add(piece, 2);
    }

    const TZTBlockSource& FBlocks;
    TZTKeptOutput* FKept;
    std::string FOut;
    // FFirst is never reset when pieces are handed over, so each later piece begins with its
    // separator and the pieces join up to the whole text.
    bool FFirst = true;
    TZTBlockWalk FWalk;
    // Indexed by list depth. An entry holds the text column of the last item written at that
    // depth.
    std::array<int32_t, ZT_MAX_LIST_LEVEL + 1> FChildIndent{};
};

} // namespace

// Break runs are ignored. Any other run kind, a linked run or a code-styled run counts as content,
// as does any byte above 0x20, bytes of 0x80 and up included. An empty run list counts as blank.
bool ZTIsBlankParagraph(const TZTBlock& ABlock) {
    for (const auto& r : ABlock.Runs) {
        if (r->Kind == mrBreak) continue;
        if (r->Kind != mrText || !r->Url.empty() || r->Styles.Has(misCode)) return false;
        for (char c : r->Text)
            if (static_cast<unsigned char>(c) > 0x20) return false;
    }
    return true;
}

std::string ZTWriteMarkdown(const TZTDocument& ADoc) {
    // The temporary TDocumentBlocks lives until the end of the full expression, which covers the
    // whole write.
    return TDocWriter(TDocumentBlocks(ADoc)).Write();
}

std::string ZTWriteMarkdown(const TZTBlockSource& ABlocks) {
    return TDocWriter(ABlocks).Write();
}

void ZTWriteMarkdown(const TZTBlockSource& ABlocks, size_t APieceBytes,
                     const std::function<void(std::string_view APiece)>& AWrite) {
    TDocWriter(ABlocks).Write(APieceBytes, AWrite);
}

std::string ZTWriteMarkdown(const TZTDocument& ADoc, const TZTSourceMap& ASource) {
    const TDocumentBlocks blocks(ADoc);
    // An invalid source map falls back to the normal writer. Otherwise the kept output lives in
    // this scope for as long as the writer uses it.
    if (!ASource.Valid()) return TDocWriter(blocks).Write();
    TZTKeptOutput kept(ADoc, ASource);
    return TDocWriter(blocks, &kept).Write();
}
