// Reads arbitrary bytes as a picture for the PDF writer.
#include "export/ztpdfimage.h"
#include "export/ztzlib.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    const std::string_view bytes(reinterpret_cast<const char*>(AData), ASize);
    const auto image = ZTPdfDecodeImage(bytes);
    if (!image) return 0;
    const int64_t pixels = int64_t(image->Width) * image->Height;
    if (image->Width < 1 || image->Height < 1 || pixels > ZT_PDF_MAX_PIXELS) std::abort();
    if (image->IsJpeg) {
        // A JPEG is passed on as it came, never decoded.
        if (image->Data != bytes || !image->Alpha.empty()) std::abort();
        return 0;
    }
    // Decoded samples are complete: three bytes and one alpha byte per pixel.
    if (int64_t(ZTZInflate(image->Data, pixels * 3).size()) != pixels * 3) std::abort();
    if (!image->Alpha.empty() && int64_t(ZTZInflate(image->Alpha, pixels).size()) != pixels)
        std::abort();
    return 0;
}
