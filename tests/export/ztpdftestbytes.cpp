/*
 * Builds byte-exact inputs for the font and picture readers: a TrueType file assembled from a
 * TZTTestFont, and PNG, BMP, GIF and JPEG files. Font, PNG and JPEG fields are written big-endian
 * through Put16 and Put32, BMP fields little-endian through PutLE16 and PutLE32. ZTMakeTestFont
 * builds each table in its own helper, removes the dropped ones, and then lays out the table
 * directory with offsets taken from the padded bodies. ZTMakePng encodes all scanlines first,
 * because palette pictures collect their colours while encoding, and only then writes IHDR, PLTE,
 * tRNS, IDAT and IEND, with zlib supplying compression and chunk checksums.
 */
#include "ztpdftestbytes.h"

#include <zlib.h>

#include <algorithm>

namespace {

// Only the low 16 bits of V are written, high byte first; the char conversion drops the rest.
void Put16(std::string& S, uint32_t V) {
    S += char(V >> 8);
    S += char(V);
}

void Put32(std::string& S, uint32_t V) {
    Put16(S, V >> 16);
    Put16(S, V & 0xFFFF);
}

void PutLE16(std::string& S, uint32_t V) {
    S += char(V);
    S += char(V >> 8);
}

void PutLE32(std::string& S, uint32_t V) {
    PutLE16(S, V & 0xFFFF);
    PutLE16(S, V >> 16);
}

// The table comes to 54 bytes; negative bounding-box values are stored as their 16-bit
// two's-complement forms, and the ten zero bytes leave indexToLocFormat at 0, the short loca form
// that the two-byte loca entries in ZTMakeTestFont match.
std::string Head(const TZTTestFont& F) {
    std::string t;
    Put32(t, 0x00010000);
    Put32(t, 0x00010000);
    Put32(t, 0);          // checksum adjustment
    Put32(t, 0x5F0F3CF5); // magic
    Put16(t, 0);          // flags
    Put16(t, F.UnitsPerEm);
    t.append(16, '\0'); // created, modified
    Put16(t, uint32_t(-416 & 0xFFFF));
    Put16(t, uint32_t(-434 & 0xFFFF));
    Put16(t, 2091);
    Put16(t, 1854);
    t.append(10, '\0'); // macStyle .. glyphDataFormat
    return t;
}

// std::map order keeps the end codes ascending, with the 0xFFFF segment last.
std::string Cmap4(const std::map<uint32_t, uint32_t>& AMap) {
    // One segment per code point, then the closing 0xFFFF segment.
    std::vector<std::pair<uint32_t, uint32_t>> segs(AMap.begin(), AMap.end());
    segs.emplace_back(0xFFFF, 0);
    const uint32_t n = uint32_t(segs.size());
    std::string t;
    Put16(t, 4);
    // The 14-byte header, the pad word and four arrays of 2 * n bytes make 16 + 8n.
    Put16(t, 16 + 8 * n);
    Put16(t, 0);
    Put16(t, 2 * n);
    // searchRange, entrySelector and rangeShift are left at zero.
    t.append(6, '\0');
    for (auto& s : segs) Put16(t, s.first);
    Put16(t, 0);
    for (auto& s : segs) Put16(t, s.first);
    // idDelta is the glyph id minus the code point modulo 65536, so code + delta lands on the
    // glyph: 'A' (65) to glyph 1 gives 0xFFC0, and 65 + 0xFFC0 wraps to 1; the closing segment's
    // delta of 1 maps 0xFFFF to glyph 0.
    for (auto& s : segs) Put16(t, s.first == 0xFFFF ? 1 : (s.second - s.first) & 0xFFFF);
    // Zero idRangeOffsets make every segment use its idDelta alone.
    for (size_t i = 0; i < segs.size(); ++i) Put16(t, 0);
    return t;
}

std::string Cmap12(const std::map<uint32_t, uint32_t>& AMap) {
    std::string t;
    Put16(t, 12);
    Put16(t, 0);
    // A 16-byte header plus 12 bytes for each one-code-point group.
    Put32(t, 16 + 12 * uint32_t(AMap.size()));
    Put32(t, 0);
    Put32(t, uint32_t(AMap.size()));
    for (auto& [cp, gid] : AMap) {
        Put32(t, cp);
        Put32(t, cp);
        Put32(t, gid);
    }
    return t;
}

std::string Cmap(const TZTTestFont& F) {
    std::vector<std::pair<uint32_t, std::string>> subs; // (platform << 16 | encoding, data)
    // Platform 3, encoding 1 carries the format 4 table; platform 3, encoding 10 is added only
    // when format 12 mappings are given.
    subs.emplace_back(0x00030001, Cmap4(F.Cmap4));
    if (!F.Cmap12.empty()) subs.emplace_back(0x0003000A, Cmap12(F.Cmap12));
    std::string t;
    Put16(t, 0);
    Put16(t, uint32_t(subs.size()));
    // Offsets count from the start of cmap, after the 4-byte header and 8 bytes per record: 12
    // with one subtable, 20 with both.
    uint32_t offset = 4 + 8 * uint32_t(subs.size());
    for (auto& [id, data] : subs) {
        Put32(t, id);
        Put32(t, offset);
        offset += uint32_t(data.size());
    }
    for (auto& s : subs) t += s.second;
    return t;
}

// The length counts the data only, while the CRC covers the type and the data.
std::string PngChunk(const char* AType, const std::string& AData) {
    std::string c;
    Put32(c, uint32_t(AData.size()));
    const std::string body = AType + AData;
    c += body;
    Put32(c, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
    return c;
}

} // namespace

std::string ZTMakeTestFont(const TZTTestFont& F) {
    std::map<std::string, std::string> tables;
    tables["head"] = Head(F);
    std::string maxp;
    // maxp version 0.5, which holds only the glyph count.
    Put32(maxp, 0x00005000);
    Put16(maxp, F.NumGlyphs);
    tables["maxp"] = maxp;
    std::string hhea;
    Put32(hhea, 0x00010000);
    Put16(hhea, uint32_t(F.Ascent) & 0xFFFF);
    Put16(hhea, uint32_t(F.Descent) & 0xFFFF);
    // Zeros up to numberOfHMetrics, making hhea 36 bytes.
    hhea.append(26, '\0');
    Put16(hhea, F.NumHMetrics);
    tables["hhea"] = hhea;
    std::string hmtx;
    for (uint32_t i = 0; i < F.NumHMetrics; ++i) {
        // Long metrics beyond the Advances list get 1000; every left side bearing is 0.
        Put16(hmtx, i < F.Advances.size() ? F.Advances[i] : 1000);
        Put16(hmtx, 0);
    }
    tables["hmtx"] = hmtx;
    std::string os2(96, '\0');
    os2[0] = char(F.Os2Version >> 8);
    os2[1] = char(F.Os2Version);
    // Offset 88 is sCapHeight, and offset 0 the version.
    os2[88] = char(uint32_t(F.CapHeight) >> 8);
    os2[89] = char(F.CapHeight);
    tables["OS/2"] = os2;
    tables["cmap"] = Cmap(F);
    // glyf and loca are all zeros, so every glyph is empty.
    tables["glyf"] = std::string(4, '\0');
    tables["loca"] = std::string(2 * (F.NumGlyphs + 1), '\0');
    // Tables are dropped only after all were built, so any of them, required or not, can be left
    // out.
    for (const std::string& d : F.Drop) tables.erase(d);

    std::string file;
    Put32(file, 0x00010000);
    Put16(file, uint32_t(tables.size()));
    file.append(6, '\0');
    // 12 header bytes plus 16 per table; std::map yields tags in ascending byte order, so "OS/2"
    // comes first, and every checksum stays 0.
    uint32_t offset = 12 + 16 * uint32_t(tables.size());
    std::string data;
    for (auto& [tag, body] : tables) {
        file += tag;
        Put32(file, 0);
        Put32(file, offset + uint32_t(data.size()));
        Put32(file, uint32_t(body.size()));
        data += body;
        // Padding each body to four bytes also shifts the next offset, because data.size()
        // includes it.
        data.append((4 - body.size() % 4) % 4, '\0');
    }
    file += data;
    // A Truncate larger than the file appends zero bytes instead of cutting.
    if (F.Truncate) file.resize(F.Truncate);
    return file;
}

std::string ZTMakePng(uint32_t AWidth, uint32_t AHeight, int AColorType, int ADepth,
                      bool AInterlaced, const TZTPixelFn& APixel) {
    std::vector<TZTRgba> palette;
    // Returns the index of an equal RGBA colour, appending it when new, so the palette holds
    // colours in order of first use.
    const auto paletteIndex = [&](TZTRgba C) {
        for (size_t i = 0; i < palette.size(); ++i)
            if (palette[i].R == C.R && palette[i].G == C.G && palette[i].B == C.B &&
                palette[i].A == C.A)
                return uint8_t(i);
        palette.push_back(C);
        return uint8_t(palette.size() - 1);
    };
    const auto putSample = [&](std::string& ARow, uint8_t V) {
        ARow += char(V);
        if (ADepth == 16) ARow += char(V); // 0xVV VV: the high byte is the value
    };
    // One scanline: filter byte 0, then the pixels from AX0 in steps of AStep; colour type 6 and
    // any other unlisted type take the RGBA default.
    const auto scanline = [&](std::string& AOut, uint32_t AY, uint32_t AX0, uint32_t AStep) {
        AOut += '\0'; // filter type none
        for (uint32_t x = AX0; x < AWidth; x += AStep) {
            const TZTRgba c = APixel(x, AY);
            switch (AColorType) {
            case 0:
                putSample(AOut, c.R);
                break;
            case 3:
                AOut += char(paletteIndex(c));
                break;
            case 2:
                putSample(AOut, c.R), putSample(AOut, c.G), putSample(AOut, c.B);
                break;
            default:
                putSample(AOut, c.R), putSample(AOut, c.G), putSample(AOut, c.B),
                    putSample(AOut, c.A);
            }
        }
    };
    std::string raw;
    if (AInterlaced) {
        // Adam7 passes as {first column, first row, column step, row step}.
        static constexpr uint32_t Pass[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8},
                                                {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2},
                                                {0, 1, 1, 2}};
        for (const auto& p : Pass) {
            // An empty pass must yield no bytes at all, and without this check scanline would
            // still write a filter byte for rows with no pixels. For 3 x 2 the rows written are (y
            // 0, x 0), (y 0, x 2), (y 0, x 1) and (y 1, x 0 to 2); passes whose first row is 2 or
            // more write nothing.
            if (p[0] >= AWidth) continue;
            for (uint32_t y = p[1]; y < AHeight; y += p[3]) scanline(raw, y, p[0], p[2]);
        }
    } else {
        for (uint32_t y = 0; y < AHeight; ++y) scanline(raw, y, 0, 1);
    }
    // compress2 writes at level 9 into a buffer of compressBound's size, after which size holds
    // the real length.
    uLongf size = compressBound(uLong(raw.size()));
    std::string z(size, '\0');
    compress2(reinterpret_cast<Bytef*>(z.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
              uLong(raw.size()), 9);
    z.resize(size);

    std::string ihdr;
    Put32(ihdr, AWidth);
    Put32(ihdr, AHeight);
    ihdr += char(ADepth);
    ihdr += char(AColorType);
    // Compression and filter method, both 0.
    ihdr += std::string(2, '\0');
    ihdr += char(AInterlaced ? 1 : 0);
    std::string png = "\x89PNG\r\n\x1a\n" + PngChunk("IHDR", ihdr);
    // PLTE and tRNS go after IHDR and before IDAT, and only now, once encoding has filled the
    // palette.
    if (AColorType == 3) {
        std::string plte, trns;
        for (const TZTRgba& c : palette) {
            plte += char(c.R), plte += char(c.G), plte += char(c.B);
            trns += char(c.A);
        }
        png += PngChunk("PLTE", plte) + PngChunk("tRNS", trns);
    }
    return png + PngChunk("IDAT", z) + PngChunk("IEND", "");
}

std::string ZTMakeBmp(uint32_t AWidth, uint32_t AHeight, const TZTPixelFn& APixel) {
    // Rows are padded to a multiple of four bytes: width 3 gives 9 bytes, padded to 12.
    const uint32_t stride = (AWidth * 3 + 3) / 4 * 4;
    std::string b = "BM";
    // 54 is the 14-byte file header plus the 40-byte info header, which is where the pixels start.
    PutLE32(b, 54 + stride * AHeight);
    PutLE32(b, 0);
    PutLE32(b, 54);
    PutLE32(b, 40);
    PutLE32(b, AWidth);
    // A positive height marks a bottom-up bitmap.
    PutLE32(b, AHeight);
    PutLE16(b, 1);
    PutLE16(b, 24);
    PutLE32(b, 0);
    PutLE32(b, stride * AHeight);
    b.append(16, '\0');
    // Bottom-up, so row AHeight - 1 is written first, each pixel as B, G, R.
    for (uint32_t y = AHeight; y-- > 0;) {
        std::string row;
        for (uint32_t x = 0; x < AWidth; ++x) {
            const TZTRgba c = APixel(x, y);
            row += char(c.B), row += char(c.G), row += char(c.R);
        }
        row.resize(stride, '\0');
        b += row;
    }
    return b;
}

std::string ZTMakeGif() {
    static const unsigned char Gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01,
                                        0x00, 0x80, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00,
                                        0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01,
                                        0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    return std::string(reinterpret_cast<const char*>(Gif), sizeof Gif);
}

std::string ZTMakeJpegHeader(uint8_t ASof, uint32_t AWidth, uint32_t AHeight, int AComponents,
                             int APrecision) {
    std::string j = "\xFF\xD8";
    j += "\xFF\xE0";
    // The length 16 counts its own two bytes and the 14 that follow.
    Put16(j, 16);
    j += std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14);
    j += '\xFF';
    j += char(ASof);
    // 8 plus 3 per component: length, precision, height, width and count, then id, sampling and
    // table for each component.
    Put16(j, 8 + 3 * uint32_t(AComponents));
    j += char(APrecision);
    // Height precedes width in the frame header.
    Put16(j, AHeight);
    Put16(j, AWidth);
    j += char(AComponents);
    for (int i = 0; i < AComponents; ++i) j += char(i + 1), j += '\x11', j += '\0';
    j += "\xFF\xDA";
    // No entropy-coded data follows the scan header; EOI comes at once.
    Put16(j, 8);
    j += std::string(6, '\0');
    j += "\xFF\xD9";
    return j;
}
