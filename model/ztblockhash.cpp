#include "model/ztblockhash.h"

#include <cstring>

// Inlined, so the library needs no link dependency of its own.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace {

// Fields are written with their lengths, so no two different blocks serialise
// alike. The size is counted first and the buffer sized once: hashing runs on
// every block of every file read, so it must stay cheap beside the reader.
class TSerializer {
public:
    static constexpr size_t IntSize = sizeof(int64_t);
    static constexpr size_t RunFixed = 5 * IntSize;

    static size_t RunsSize(const TZTRunList& ARuns) {
        size_t n = IntSize + size_t(ARuns.Count()) * RunFixed;
        for (const auto& r : ARuns) n += r->Text.size() + r->Url.size() + r->Value.size();
        return n;
    }

    TSerializer(std::string& AOut, size_t ASize) : FOut(AOut) {
        FOut.resize(ASize);
        FAt = FOut.data();
    }
    size_t Used() const { return size_t(FAt - FOut.data()); }

    void Int(int64_t AValue) {
        std::memcpy(FAt, &AValue, IntSize);
        FAt += IntSize;
    }
    void Text(std::string_view AText) {
        Int(int64_t(AText.size()));
        std::memcpy(FAt, AText.data(), AText.size());
        FAt += AText.size();
    }
    void Runs(const TZTRunList& ARuns) {
        Int(ARuns.Count());
        for (const auto& r : ARuns) {
            Int(int64_t(r->Kind) | int64_t(r->Styles.Bits()) << 8 | int64_t(r->Required) << 40);
            Int(int64_t(r->Width) << 32 | uint32_t(r->Height));
            Text(r->Text);
            Text(r->Url);
            Text(r->Value);
        }
    }

private:
    std::string& FOut;
    char* FAt;
};

size_t BlockSize(const TZTBlock& ABlock) {
    constexpr size_t I = TSerializer::IntSize;
    size_t n = 6 * I + TSerializer::RunsSize(ABlock.Runs) + ABlock.Code.size() +
               ABlock.Lang.size() + ABlock.Aligns.size() * I;
    for (const auto& row : ABlock.Rows) {
        n += I;
        for (const auto& cell : row->Cells) n += TSerializer::RunsSize(cell->Runs);
    }
    return n;
}

} // namespace

TZTBlockHash ZTBlockHash(const TZTBlock& ABlock, std::string& AScratch) {
    TSerializer s(AScratch, BlockSize(ABlock));
    s.Int(int64_t(ABlock.Kind) | int64_t(ABlock.Ordered) << 8 | int64_t(ABlock.Joined) << 9 |
          int64_t(ABlock.Align) << 16);
    s.Int(int64_t(ABlock.Level) << 32 | uint32_t(ABlock.Number));
    s.Runs(ABlock.Runs);
    s.Text(ABlock.Code);
    s.Text(ABlock.Lang);
    s.Int(int64_t(ABlock.Aligns.size()));
    for (TZTAlign a : ABlock.Aligns) s.Int(a);
    s.Int(int64_t(ABlock.Rows.size()));
    for (const auto& row : ABlock.Rows) {
        s.Int(int64_t(row->Cells.size()));
        for (const auto& cell : row->Cells) s.Runs(cell->Runs);
    }
    const XXH128_hash_t h = XXH3_128bits(AScratch.data(), s.Used());
    return {h.low64, h.high64};
}
