// The block writer: one piece of Markdown per block, separated so that the
// block reader finds the same blocks again.
#include "model/ztwriter.h"

#include <algorithm>
#include <array>

#include "model/ztparser.h"

namespace {

constexpr int32_t MaxListLevel = 63;

bool IsBlank(char C) {
    return C == ' ' || C == '\t';
}

// A line of only blanks, dashes, colons and pipes, with a pipe and a dash, would
// read as the delimiter row of a table under the line before it.
bool LooksLikeDelimiterRow(std::string_view ALine) {
    return ALine.find('|') != std::string_view::npos && ALine.find('-') != std::string_view::npos &&
           ALine.find_first_not_of(" \t-:|") == std::string_view::npos;
}

void ProtectDelimiterLines(std::string& APiece) {
    size_t lineStart = APiece.find('\n');
    while (lineStart != std::string::npos) {
        ++lineStart;
        size_t end = APiece.find('\n', lineStart);
        const size_t len = (end == std::string::npos ? APiece.size() : end) - lineStart;
        if (LooksLikeDelimiterRow(std::string_view(APiece).substr(lineStart, len))) {
            APiece.insert(lineStart, 1, '\\');
            if (end != std::string::npos) ++end;
        }
        lineStart = end;
    }
}

// An empty piece takes no attribute: alone on its line the reader keeps it as text.
void AttachAlign(std::string& APiece, TZTAlign AAlign) {
    if (APiece.empty()) return;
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
    const size_t last = APiece.find_last_not_of('#');
    if (last == APiece.size() - 1) return;
    if (last == std::string::npos || IsBlank(APiece[last])) {
        APiece.insert(last == std::string::npos ? 0 : last + 1, 1, '\\');
    }
}

bool IsBlankParagraph(const TZTBlock& ABlock) {
    for (const auto& r : ABlock.Runs) {
        if (r->Kind == mrBreak) continue;
        if (r->Kind != mrText || !r->Url.empty() || r->Styles.Has(misCode)) return false;
        for (char c : r->Text)
            if (static_cast<unsigned char>(c) > 0x20) return false;
    }
    return true;
}

std::string AlignDelimiter(TZTAlign AAlign) {
    switch (AAlign) {
    case maLeft:
        return " :--- |";
    case maCenter:
        return " :---: |";
    case maRight:
        return " ---: |";
    default:
        return " --- |";
    }
}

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

class TDocWriter {
public:
    explicit TDocWriter(const TZTDocument& ADoc) : FDoc(ADoc) {}

    std::string Write() {
        for (int32_t i = 0; i < FDoc.Count(); ++i) WriteBlock(i);
        return std::move(FOut);
    }

private:
    void Add(std::string_view APiece, int ABreaks) {
        if (!FFirst) FOut.append(size_t(ABreaks), '\n');
        FFirst = false;
        FOut += APiece;
    }

    void WriteBlock(int32_t AIndex) {
        const TZTBlock& b = FDoc.Blocks(AIndex);
        if (b.Kind == mbParagraph && IsBlankParagraph(b)) return;
        switch (b.Kind) {
        case mbParagraph:
            WriteParagraph(b);
            break;
        case mbHeading:
            WriteHeading(b);
            break;
        case mbQuote:
            if (!WriteQuote(AIndex)) return;
            break;
        case mbCodeBlock:
            WriteCode(b);
            break;
        case mbListItem:
            WriteListItem(b);
            break;
        case mbTable:
            if (!WriteTable(b)) return;
            break;
        case mbRule:
            Add("---", 2);
            break;
        }
        // A block left out of the text does not end a list: the reader would continue it.
        if (b.Kind != mbListItem) {
            FLastLevel = -1;
            FSeqValid.fill(false);
        }
        FHasPrev = true;
        FPrevKind = b.Kind;
        FPrevOrdered = b.Ordered;
        FPrevLevel = b.Kind == mbListItem ? FLastLevel : b.Level;
    }

    void WriteParagraph(const TZTBlock& B) {
        std::string piece = ZTWriteInline(B.Runs, false, false);
        ProtectDelimiterLines(piece);
        AttachAlign(piece, B.Align);
        if (!piece.empty()) Add(piece, 2);
    }

    void WriteHeading(const TZTBlock& B) {
        const int32_t level = std::clamp(B.Level, 1, 6);
        std::string piece = ZTWriteInline(B.Runs, false, true);
        if (!piece.empty()) ProtectClosingHashes(piece);
        AttachAlign(piece, B.Align);
        std::string line(size_t(level), '#');
        if (!piece.empty()) line += ' ' + piece;
        Add(line, 2);
    }

    bool IsJoinedQuote(int32_t AIndex) const {
        return AIndex < FDoc.Count() && FDoc.Blocks(AIndex).Kind == mbQuote &&
               FDoc.Blocks(AIndex).Joined;
    }

    // False when the quote paragraph is left out.
    bool WriteQuote(int32_t AIndex) {
        const TZTBlock& b = FDoc.Blocks(AIndex);
        const bool prevQuote = FHasPrev && FPrevKind == mbQuote;
        std::string piece = ZTWriteInline(b.Runs, false, false);
        ProtectDelimiterLines(piece);
        AttachAlign(piece, b.Align);
        if (piece.empty()) {
            // Markdown has no empty quote paragraph. Inside a chain it is left out and
            // the chain goes on; otherwise the next paragraph starts a quote of its own.
            const bool inChain =
                b.Joined && IsJoinedQuote(AIndex + 1) && prevQuote && !FSkippedQuote;
            if (!inChain) FSkippedQuote = IsJoinedQuote(AIndex + 1);
            return false;
        }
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
        if (prevQuote && b.Joined && !FSkippedQuote) {
            Add(">\n" + lines, 1);
        } else {
            Add(lines, 2);
        }
        FSkippedQuote = false;
        return true;
    }

    void WriteCode(const TZTBlock& B) {
        const std::string fence = CodeFence(B);
        std::string piece = fence;
        if (!B.Lang.empty() && B.Lang.front() == fence.front()) piece += ' ';
        piece += B.Lang;
        piece += '\n';
        if (!B.Code.empty()) {
            piece += B.Code;
            piece += '\n';
        }
        piece += fence;
        Add(piece, 2);
    }

    int32_t NextListNumber(const TZTBlock& B, int32_t ALevel) {
        int32_t& num = FSeqNum[size_t(ALevel)];
        if (FSeqValid[size_t(ALevel)] && FSeqOrdered[size_t(ALevel)]) {
            num = std::min(num, ZT_MAX_LIST_NUMBER - 1) + 1;
        } else {
            num = std::clamp(B.Number, 0, ZT_MAX_LIST_NUMBER);
        }
        return num;
    }

    void WriteListItem(const TZTBlock& B) {
        const int32_t level = std::clamp(B.Level, 0, std::min(FLastLevel + 1, MaxListLevel));
        std::fill(FSeqValid.begin() + level + 1, FSeqValid.end(), false);
        const std::string marker =
            B.Ordered ? std::to_string(NextListNumber(B, level)) + ". " : "- ";
        FSeqValid[size_t(level)] = true;
        FSeqOrdered[size_t(level)] = B.Ordered;
        const int32_t base = level == 0 ? 0 : FChildIndent[size_t(level - 1)];
        FChildIndent[size_t(level)] = base + int32_t(marker.size());
        FLastLevel = level;

        std::string text = ZTWriteInline(B.Runs, false, false);
        ProtectDelimiterLines(text);
        std::string piece(size_t(base), ' ');
        piece += marker;
        const std::string indent(size_t(base) + marker.size(), ' ');
        for (char c : text) {
            piece += c;
            if (c == '\n') piece += indent;
        }
        while (!piece.empty() && piece.back() == ' ') piece.pop_back();

        const bool sameList = FHasPrev && FPrevKind == mbListItem &&
                              (level != 0 || FPrevLevel != 0 || FPrevOrdered == B.Ordered);
        Add(piece, sameList ? 1 : 2);
    }

    // False for a table without columns, which has nothing to write.
    bool WriteTable(const TZTBlock& B) {
        const int32_t cols = ZTTableColCount(B);
        if (cols == 0) return false;
        std::string piece;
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
                    piece +=
                        AlignDelimiter(size_t(c) < B.Aligns.size() ? B.Aligns[size_t(c)] : maNone);
                }
            }
        }
        Add(piece, 2);
        return true;
    }

    const TZTDocument& FDoc;
    std::string FOut;
    bool FFirst = true;
    int32_t FLastLevel = -1;
    std::array<bool, MaxListLevel + 1> FSeqValid{};
    std::array<bool, MaxListLevel + 1> FSeqOrdered{};
    std::array<int32_t, MaxListLevel + 1> FSeqNum{};
    std::array<int32_t, MaxListLevel + 1> FChildIndent{};
    bool FHasPrev = false;
    TZTBlockKind FPrevKind = mbParagraph;
    bool FPrevOrdered = false;
    int32_t FPrevLevel = 0;
    bool FSkippedQuote = false;
};

} // namespace

std::string ZTWriteMarkdown(const TZTDocument& ADoc) {
    return TDocWriter(ADoc).Write();
}
