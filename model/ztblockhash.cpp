#include "model/ztblockhash.h"

#include <cstring>

// Inlined, so the library needs no link dependency of its own.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace {

// Fields are written with their lengths, so no two different blocks serialise alike.
class TSerializer {
public:
    explicit TSerializer(std::string& AOut) : FOut(AOut) { FOut.clear(); }

    void Int(int64_t AValue) {
        char bytes[sizeof AValue];
        std::memcpy(bytes, &AValue, sizeof AValue);
        FOut.append(bytes, sizeof bytes);
    }
    void Text(const std::string& AText) {
        Int(int64_t(AText.size()));
        FOut += AText;
    }
    void Runs(const TZTRunList& ARuns) {
        Int(ARuns.Count());
        for (const auto& r : ARuns) {
            Int(int64_t(r->Kind) | int64_t(r->Styles.Bits()) << 8 | int64_t(r->Required) << 40);
            Text(r->Text);
            Text(r->Url);
            Text(r->Value);
            Int(int64_t(r->Width) << 32 | uint32_t(r->Height));
        }
    }

private:
    std::string& FOut;
};

} // namespace

TZTBlockHash ZTBlockHash(const TZTBlock& ABlock, std::string& AScratch) {
    TSerializer s(AScratch);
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
    const XXH128_hash_t h = XXH3_128bits(AScratch.data(), AScratch.size());
    return {h.low64, h.high64};
}
