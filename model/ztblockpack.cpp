/*
 * Turns a block into a compact byte string and back. ZTPackBlock writes the scalar fields, the
 * code and language texts, the column aligns, the runs and then the table rows in a fixed order,
 * as 7-bit varints and length-prefixed texts. ZTUnpackBlock reads them back in the same order
 * through TReader, so any change to one order must be made to the other too. TReader has no
 * failure path: a short or foreign input gives zeros, empty texts and counts capped at the bytes
 * left.
 */
#include "model/ztblockpack.h"

#include <cstdint>

namespace {

// Numbers as 7-bit groups, signed ones zigzagged, so that the small values of most
// fields take one byte.
void PutUnsigned(std::string& AOut, uint64_t AValue) {
    // Each byte carries the low 7 bits, with the high bit set while more bytes follow; 300 becomes
    // 0xAC 0x02.
    while (AValue >= 0x80) {
        AOut += char(uint8_t(AValue) | 0x80);
        AValue >>= 7;
    }
    AOut += char(AValue);
}

void PutSigned(std::string& AOut, int32_t AValue) {
    const uint32_t v = uint32_t(AValue);
    // Zigzag maps 0, -1, 1, -2 to 0, 1, 2, 3, so small negatives stay one byte: -1 gives
    // 0xFFFFFFFE ^ 0xFFFFFFFF = 1.
    PutUnsigned(AOut, (v << 1) ^ (AValue < 0 ? 0xFFFFFFFFu : 0u));
}

void PutText(std::string& AOut, std::string_view AText) {
    PutUnsigned(AOut, AText.size());
    AOut += AText;
}

void PutRuns(std::string& AOut, const TZTRunList& ARuns) {
    PutUnsigned(AOut, uint64_t(ARuns.Count()));
    for (const TZTRun* run : ARuns) {
        // The order here (kind, styles, required, width, height, text, url, value) is the order
        // TReader::Runs reads.
        PutUnsigned(AOut, run->Kind);
        PutUnsigned(AOut, run->Styles.Bits());
        PutUnsigned(AOut, run->Required);
        PutSigned(AOut, run->Width);
        PutSigned(AOut, run->Height);
        PutText(AOut, run->Text);
        PutText(AOut, run->Url);
        PutText(AOut, run->Value);
    }
}

// Reads what the writer above wrote; past the end every value reads as zero or empty.
class TReader {
public:
    explicit TReader(std::string_view ABytes) : FRest(ABytes) {}

    uint64_t Unsigned() {
        uint64_t value = 0;
        // The shift limit stops after ten bytes, so an overlong sequence cannot shift past 64
        // bits; a byte below 0x80 ends the number.
        for (int shift = 0; !FRest.empty() && shift < 64; shift += 7) {
            const uint8_t byte = uint8_t(FRest.front());
            FRest.remove_prefix(1);
            value |= uint64_t(byte & 0x7F) << shift;
            if (byte < 0x80) break;
        }
        return value;
    }

    int32_t Signed() {
        const uint32_t v = uint32_t(Unsigned());
        // Undoes the zigzag: 1 gives 0 ^ 0xFFFFFFFF, that is -1, and 2 gives 1 ^ 0 = 1.
        return int32_t((v >> 1) ^ (0u - (v & 1)));
    }

    // A count of records that each take at least one byte: never more than are left.
    size_t Count() {
        const uint64_t count = Unsigned();
        // A forged huge count cannot make a caller loop or reserve far beyond the input, since it
        // is capped at the bytes left.
        return size_t(std::min<uint64_t>(count, FRest.size()));
    }

    std::string_view Text() {
        // The view points into the input; a length past the end yields only the bytes that remain.
        const std::string_view text = FRest.substr(0, Count());
        FRest.remove_prefix(text.size());
        return text;
    }

    void Runs(TZTRunList& ARuns) {
        const size_t count = Count();
        // Reserve takes an int32_t, so the count is capped for this call only.
        ARuns.Reserve(int32_t(std::min<size_t>(count, INT32_MAX)));
        for (size_t i = 0; i < count; ++i) {
            const auto kind = TZTRunKind(Unsigned());
            const auto styles = TZTInlineStyles::FromBits(uint32_t(Unsigned()));
            const bool required = Unsigned() != 0;
            const int32_t width = Signed();
            const int32_t height = Signed();
            const std::string_view text = Text();
            const std::string_view url = Text();
            // Required, Width, Height and Value are set after construction, but the reads still
            // follow the writer's order, with Value last.
            TZTRun& run = ARuns.Add(std::make_unique<TZTRun>(kind, text, styles, url));
            run.Required = required;
            run.Width = width;
            run.Height = height;
            run.Value = Text();
        }
    }

private:
    std::string_view FRest;
};

} // namespace

std::string ZTPackBlock(const TZTBlock& ABlock) {
    std::string out;
    PutUnsigned(out, ABlock.Kind);
    PutSigned(out, ABlock.Level);
    PutUnsigned(out, ABlock.Ordered);
    PutSigned(out, ABlock.Number);
    PutUnsigned(out, ABlock.Joined);
    PutUnsigned(out, ABlock.Align);
    PutText(out, ABlock.Code);
    PutText(out, ABlock.Lang);
    PutUnsigned(out, ABlock.Aligns.size());
    for (TZTAlign align : ABlock.Aligns) PutUnsigned(out, align);
    PutRuns(out, ABlock.Runs);
    PutUnsigned(out, ABlock.Rows.size());
    for (const auto& row : ABlock.Rows) {
        PutUnsigned(out, row->Cells.size());
        for (const auto& cell : row->Cells) PutRuns(out, cell->Runs);
    }
    // Asks to drop the growth slack, since packed copies are kept for a long time.
    out.shrink_to_fit();
    return out;
}

std::unique_ptr<TZTBlock> ZTUnpackBlock(std::string_view APacked) {
    TReader in(APacked);
    // Every read below matches ZTPackBlock's write order field by field.
    auto block = std::make_unique<TZTBlock>(TZTBlockKind(in.Unsigned()));
    block->Level = in.Signed();
    block->Ordered = in.Unsigned() != 0;
    block->Number = in.Signed();
    block->Joined = in.Unsigned() != 0;
    block->Align = TZTAlign(in.Unsigned());
    block->Code = in.Text();
    block->Lang = in.Text();
    block->Aligns.resize(in.Count());
    for (TZTAlign& align : block->Aligns) align = TZTAlign(in.Unsigned());
    in.Runs(block->Runs);
    // Rows and cells are made even for a short input, but Count returns zero once the bytes run
    // out, so no more are added after the end.
    const size_t rows = in.Count();
    for (size_t r = 0; r < rows; ++r) {
        TZTTableRow& row = block->AddRow();
        const size_t cells = in.Count();
        for (size_t c = 0; c < cells; ++c)
            in.Runs(row.Cells.emplace_back(std::make_unique<TZTTableCell>())->Runs);
    }
    return block;
}
