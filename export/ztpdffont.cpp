/*
 * Reads a TrueType font held in memory for PDF export: locating tables through the font's
 * directory with bounds-checked big-endian reads, pulling metrics scaled to 1000 units per em, and
 * mapping code points to glyph ids and advance widths. Parse must succeed before Glyph, Advance or
 * BBox give meaningful results, since it fills the table offsets, counts and cmap choice they
 * read. Glyph ids for code points below 256 are cached after their first lookup. The compressed
 * font data is produced only when first requested.
 */
#include "export/ztpdffont.h"

#include "export/ztzlib.h"

namespace {

// Data shorter than this is rejected before any table is read.
constexpr int64_t MinFontSize = 64;

// Rank of a cmap subtable: Unicode full repertoire before BMP, Windows before Unicode.
int CmapRank(uint32_t APlatform, uint32_t AEncoding, uint32_t AFormat) {
    if (APlatform == 3 && AEncoding == 10 && AFormat == 12) return 4;
    if (APlatform == 3 && AEncoding == 1 && AFormat == 4) return 3;
    if (APlatform == 0 && AFormat == 12) return 2;
    if (APlatform == 0 && AFormat == 4) return 1;
    return 0;
}

} // namespace

TZTPdfFont::TZTPdfFont(std::string ARaw, std::string AZ, bool ABuiltin)
    : FRaw(std::move(ARaw)), FZ(std::move(AZ)), FBuiltin(ABuiltin) {
    // -1 marks a code point not yet looked up.
    FLatinGid.fill(-1);
}

uint32_t TZTPdfFont::U16(int64_t AOfs) const {
    // Any read beyond FRaw gives 0, so truncated tables read as zeros instead of touching memory
    // past the buffer.
    if (AOfs < 0 || AOfs + 2 > int64_t(FRaw.size())) return 0;
    return (uint32_t(uint8_t(FRaw[size_t(AOfs)])) << 8) | uint8_t(FRaw[size_t(AOfs + 1)]);
}

int32_t TZTPdfFont::S16(int64_t AOfs) const {
    const uint32_t v = U16(AOfs);
    // Two's complement: 65535 becomes -1.
    return v >= 32768 ? int32_t(v) - 65536 : int32_t(v);
}

int64_t TZTPdfFont::U32(int64_t AOfs) const {
    return int64_t(U16(AOfs)) * 65536 + U16(AOfs + 2);
}

bool TZTPdfFont::FindTable(std::string_view ATag, int64_t& AOfs, int64_t& ALen) const {
    // Directory records are 16 bytes each, starting at offset 12; a table count outside 1..64
    // means no table is found.
    const int64_t count = U16(4);
    if (count < 1 || count > 64) return false;
    for (int64_t i = 0; i < count; ++i) {
        const int64_t rec = 12 + 16 * i;
        if (rec + 16 > int64_t(FRaw.size())) continue;
        if (std::string_view(FRaw).substr(size_t(rec), 4) != ATag) continue;
        // Offsets and lengths are read as signed, as the directory's own checks do.
        AOfs = int32_t(uint32_t(U32(rec + 8)));
        ALen = int32_t(uint32_t(U32(rec + 12)));
        // The first record with the tag decides; the table must lie wholly inside the data.
        return AOfs >= 0 && ALen >= 0 && AOfs + ALen <= int64_t(FRaw.size());
    }
    return false;
}

bool TZTPdfFont::Parse() {
    if (int64_t(FRaw.size()) < MinFontSize) return false;
    const std::string_view magic = std::string_view(FRaw).substr(0, 4);
    if (magic != std::string_view("\0\1\0\0", 4) && magic != "true") return false;
    int64_t ofs = 0, len = 0;
    // Both are only checked for presence; ofs and len are overwritten by the next lookup.
    if (!FindTable("glyf", ofs, len) || !FindTable("loca", ofs, len)) return false;
    if (!FindTable("head", ofs, len) || len < 54) return false;
    FUnitsPerEm = int32_t(U16(ofs + 18));
    if (FUnitsPerEm < 16 || FUnitsPerEm > 16384) return false;
    // Scaled to 1000 units per em: -1024 at 2048 units per em gives -500.
    for (int i = 0; i < 4; ++i) FBBox[size_t(i)] = S16(ofs + 36 + 2 * i) * 1000 / FUnitsPerEm;
    if (!FindTable("maxp", ofs, len) || len < 6) return false;
    FNumGlyphs = int32_t(U16(ofs + 4));
    if (FNumGlyphs < 2) return false;
    if (!FindTable("hhea", ofs, len) || len < 36) return false;
    FAscent = S16(ofs + 4) * 1000 / FUnitsPerEm;
    FDescent = -S16(ofs + 6) * 1000 / FUnitsPerEm;
    // The descent is kept non-negative whatever sign the font stores.
    if (FDescent < 0) FDescent = -FDescent;
    FNumHMetrics = int32_t(U16(ofs + 34));
    if (FNumHMetrics < 1 || FNumHMetrics > FNumGlyphs) return false;
    // hmtx must hold FNumHMetrics records of 4 bytes each.
    if (!FindTable("hmtx", ofs, len) || len < 4 * int64_t(FNumHMetrics)) return false;
    FHmtxOfs = ofs;
    // Cap height defaults to 70% of the ascent unless the OS/2 table gives a positive value.
    FCapHeight = FAscent * 7 / 10;
    if (FindTable("OS/2", ofs, len) && len >= 90 && U16(ofs) >= 2 && S16(ofs + 88) > 0)
        FCapHeight = S16(ofs + 88) * 1000 / FUnitsPerEm;
    if (!ParseCmap()) return false;
    // Cached glyph ids are dropped, as a new parse may map differently.
    FLatinGid.fill(-1);
    return true;
}

bool TZTPdfFont::ParseCmap() {
    int64_t cmap = 0, len = 0;
    if (!FindTable("cmap", cmap, len) || len < 12) return false;
    // Subtable records are 8 bytes from cmap + 4, with offsets relative to the cmap start; on
    // equal rank the first one is kept.
    const int64_t count = U16(cmap + 2);
    int best = 0;
    for (int64_t i = 0; i < count; ++i) {
        const int64_t rec = cmap + 4 + 8 * i;
        const int64_t sub = cmap + U32(rec + 4);
        if (sub + 4 > int64_t(FRaw.size())) continue;
        const uint32_t format = U16(sub);
        const int rank = CmapRank(U16(rec), U16(rec + 2), format);
        if (rank > best) {
            best = rank;
            FCmapOfs = sub;
            FCmapFormat = int32_t(format);
        }
    }
    return best > 0;
}

int32_t TZTPdfFont::LookupFormat4(uint32_t ACodePoint) const {
    if (ACodePoint > 0xFFFF) return 0;
    // The four arrays follow each other, segX2 bytes each, with a 2-byte pad after endCode.
    const int64_t segX2 = U16(FCmapOfs + 6);
    const int64_t segCount = segX2 / 2;
    if (segCount < 1) return 0;
    const int64_t endCode = FCmapOfs + 14;
    const int64_t startCode = endCode + segX2 + 2;
    const int64_t idDelta = startCode + segX2;
    const int64_t idRangeOffset = idDelta + segX2;
    int64_t lo = 0, hi = segCount - 1;
    // Finds the first segment whose end code is at least the code point.
    while (lo < hi) {
        const int64_t mid = (lo + hi) / 2;
        if (U16(endCode + 2 * mid) < ACodePoint)
            lo = mid + 1;
        else
            hi = mid;
    }
    const uint32_t start = U16(startCode + 2 * lo);
    if (ACodePoint < start || ACodePoint > U16(endCode + 2 * lo)) return 0;
    const uint32_t delta = U16(idDelta + 2 * lo);
    const int64_t rangeAt = idRangeOffset + 2 * lo;
    const uint32_t range = U16(rangeAt);
    // Delta wraps modulo 65536: code point 65 with delta 65507 gives 65572 % 65536 = 36.
    if (range == 0) return int32_t((ACodePoint + delta) % 65536);
    // The range offset counts from its own position, so the glyph word is found relative to
    // rangeAt.
    const uint32_t word = U16(rangeAt + range + 2 * int64_t(ACodePoint - start));
    return word == 0 ? 0 : int32_t((word + delta) % 65536);
}

int32_t TZTPdfFont::LookupFormat12(uint32_t ACodePoint) const {
    const int64_t groups = U32(FCmapOfs + 12);
    // Groups are 12 bytes: start, end and first glyph id, searched by end code; counts above
    // 100000 are treated as no mapping.
    if (groups < 1 || groups > 100000) return 0;
    const int64_t first = FCmapOfs + 16;
    int64_t lo = 0, hi = groups - 1;
    while (lo < hi) {
        const int64_t mid = (lo + hi) / 2;
        if (U32(first + 12 * mid + 4) < int64_t(ACodePoint))
            lo = mid + 1;
        else
            hi = mid;
    }
    const int64_t group = first + 12 * lo;
    const int64_t start = U32(group);
    if (int64_t(ACodePoint) < start || int64_t(ACodePoint) > U32(group + 4)) return 0;
    const int64_t gid = U32(group + 8) + (int64_t(ACodePoint) - start);
    return gid > INT32_MAX ? 0 : int32_t(gid);
}

int32_t TZTPdfFont::LookupGlyph(uint32_t ACodePoint) const {
    const int32_t gid = FCmapFormat == 12 ? LookupFormat12(ACodePoint) : LookupFormat4(ACodePoint);
    // Any id outside the glyph count maps to 0.
    return gid < 0 || gid >= FNumGlyphs ? 0 : gid;
}

int32_t TZTPdfFont::Glyph(uint32_t ACodePoint) const {
    if (ACodePoint >= 256) return LookupGlyph(ACodePoint);
    int32_t& cached = FLatinGid[ACodePoint];
    if (cached < 0) cached = LookupGlyph(ACodePoint);
    return cached;
}

int32_t TZTPdfFont::Advance(int32_t AGid) const {
    if (FNumHMetrics < 1) return 0;
    // Glyphs past the last metric record use its advance; 1229 units at 2048 per em gives (1229000
    // + 1024) / 2048 = 600.
    const int32_t gid = AGid < 0 ? 0 : AGid >= FNumHMetrics ? FNumHMetrics - 1 : AGid;
    const int64_t advance = U16(FHmtxOfs + 4 * int64_t(gid));
    return int32_t((advance * 1000 + FUnitsPerEm / 2) / FUnitsPerEm);
}

int32_t TZTPdfFont::BBox(int32_t AIndex) const {
    return AIndex >= 0 && AIndex < 4 ? FBBox[size_t(AIndex)] : 0;
}

const std::string& TZTPdfFont::GetZData() const {
    // Compressed once on first request and kept in FZ; data passed in as AZ is returned as it is.
    if (FZ.empty()) FZ = ZTZCompress(FRaw);
    return FZ;
}
