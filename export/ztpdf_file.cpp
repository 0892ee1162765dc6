// Serialising the drawn pages: object numbering, the objects, cross references, trailer.
#include <charconv>
#include <cstdio>

#include "export/ztpdfwriter.h"
#include "export/ztzlib.h"

namespace ztpdf {

// Records the byte offset of object N for the cross-reference table; FOffsets must already be
// sized to cover N.
void TPdfExp::BeginObj(int32_t N) {
    FOffsets[size_t(N)] = int64_t(FOut.size());
    W(std::to_string(N));
    W(" 0 obj\n");
}

void TPdfExp::PutObj(int32_t N, std::string_view ABody) {
    BeginObj(N);
    W(ABody);
    W("\n");
    EndObj();
}

// /Length is the size of AData as passed, after any compression.
void TPdfExp::PutStreamData(int32_t N, std::string_view ADict, std::string_view AData) {
    BeginObj(N);
    W("<< ");
    W(ADict);
    W(" /Length " + std::to_string(AData.size()) + " >>\nstream\n");
    W(AData);
    W("\nendstream\n");
    EndObj();
}

// Streams are deflated only when the caller allows it and the Compress option is on.
void TPdfExp::PutStream(int32_t N, std::string_view ADict, std::string_view AData, bool APack) {
    if (APack && FOptions.Compress) {
        std::string dict(ADict);
        dict += " /Filter /FlateDecode";
        PutStreamData(N, dict, ZTZCompress(AData));
    } else {
        PutStreamData(N, ADict, AData);
    }
}

// PDF date digits YYYYMMDDHHmmSS in local time, with no zone suffix; a Clock option gives a fixed
// date.
std::string TPdfExp::CreationDate() const {
    const std::time_t now = FOptions.Clock ? FOptions.Clock() : std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return buf;
}

// Fixed numbers: 1 catalog, 2 page tree, 3 info, 4 shared resources, and 5 and 6 for the Helvetica
// font and AcroForm in form mode. Next come two per page (page, content), five per used font, one
// per drawn image plus one for an alpha mask, one per link, two per widget and then the field
// parents. Example: one page, one font, no form gives page 5, content 6, font 7 to 11, size 12.
std::string TPdfExp::WriteFile() {
    // The form objects are written only when form mode actually produced widgets.
    const bool form = FMode == pmForm && !FWidgets.empty();
    int32_t next = form ? 7 : 5;
    std::vector<int32_t> pageNums;
    for (size_t i = 0; i < FPages.size(); ++i, next += 2) pageNums.push_back(next);
    for (auto& use : FFonts)
        if (use && use->Used) use->ObjNum = next, next += 5;
    for (auto& [key, use] : FImages)
        if (use && !use->ResName.empty())
            use->ObjNum = next, next += use->Image->Alpha.empty() ? 1 : 2;
    std::vector<std::vector<int32_t>> linkNums(FPages.size());
    for (size_t i = 0; i < FPages.size(); ++i)
        for (size_t k = 0; k < FPages[i].Links.size(); ++k) linkNums[i].push_back(next++);
    const int32_t firstWidget = next;
    next += 2 * int32_t(FWidgets.size());
    const int32_t firstParent = next;
    for (const TGapField& f : FFields)
        if (f.Widgets.size() > 1) ++next;
    const int32_t size = next;
    // Numbers left at -1 become free entries in the xref.
    FOffsets.assign(size_t(size), -1);

    FOut.clear();
    // The second line's high-byte comment marks the file as binary for transfer tools.
    W("%PDF-1.5\n%\xE2\xE3\xCF\xD3\n");
    PutObj(1, "<< /Type /Catalog /Pages 2 0 R" + (form ? " /AcroForm " + Ref(6) : std::string()) +
                  " /Lang (de) >>");
    std::string kids;
    for (const int32_t n : pageNums) kids += Ref(n) + " ";
    PutObj(2,
           "<< /Type /Pages /Count " + std::to_string(FPages.size()) + " /Kids [" + kids + "] >>");
    std::string info = "<< /Producer (TZTEdit)";
    if (!FOptions.Title.empty()) info += " /Title " + PdfText(FOptions.Title);
    if (!FOptions.Author.empty()) info += " /Author " + PdfText(FOptions.Author);
    if (!FOptions.Subject.empty()) info += " /Subject " + PdfText(FOptions.Subject);
    PutObj(3, info + " /CreationDate (D:" + CreationDate() + ") >>");
    std::string resources = "<< /Font <<";
    for (const auto& use : FFonts)
        if (use && use->Used) resources += " /" + use->ResName + " " + Ref(use->ObjNum);
    resources += " >>";
    std::string xobjects;
    for (const auto& [key, use] : FImages)
        if (use && !use->ResName.empty()) xobjects += " /" + use->ResName + " " + Ref(use->ObjNum);
    if (!xobjects.empty()) resources += " /XObject <<" + xobjects + " >>";
    PutObj(4, resources + " >>");

    // Every page shares the same MediaBox and the resources object 4.
    std::string mediaBox = "[0 0 " + PN(FPageW) + " " + PN(FPageH) + "]";
    for (size_t i = 0; i < FPages.size(); ++i) {
        const TPage& page = FPages[i];
        std::string body = "<< /Type /Page /Parent 2 0 R /MediaBox " + mediaBox +
                           " /Resources 4 0 R /Contents " + Ref(pageNums[i] + 1);
        // Link annotations come first, then the page's widgets; widget index w is object
        // firstWidget + 2w.
        if (!page.Links.empty() || !page.Widgets.empty()) {
            body += " /Annots [";
            for (const int32_t n : linkNums[i]) body += Ref(n) + " ";
            for (const int32_t w : page.Widgets) body += Ref(firstWidget + 2 * w) + " ";
            body += "]";
        }
        PutObj(pageNums[i], body + " >>");
        PutStream(pageNums[i] + 1, "", page.Content, true);
        for (size_t k = 0; k < page.Links.size(); ++k) {
            const TLink& l = page.Links[k];
            PutObj(linkNums[i][k], "<< /Type /Annot /Subtype /Link /Rect [" + PN(l.X1) + " " +
                                       PN(l.Y1) + " " + PN(l.X2) + " " + PN(l.Y2) +
                                       "] /Border [0 0 0] /A << /S /URI /URI " + PdfLit(l.Url) +
                                       " >> >>");
        }
    }
    for (const auto& use : FFonts)
        if (use && use->Used) WriteFontObjects(*use);
    for (const auto& [key, use] : FImages)
        if (use && !use->ResName.empty()) WriteImageObjects(*use);
    if (form) WriteFormObjects(pageNums, firstWidget, firstParent);

    // Each xref line is exactly 20 bytes; entry 0 heads the free list.
    const int64_t xref = int64_t(FOut.size());
    W("xref\n0 " + std::to_string(size) + "\n0000000000 65535 f \n");
    for (int32_t n = 1; n < size; ++n) {
        char line[48];
        if (FOffsets[size_t(n)] < 0)
            std::snprintf(line, sizeof line, "0000000000 65535 f \n");
        else
            std::snprintf(line, sizeof line, "%010lld 00000 n \n", (long long)FOffsets[size_t(n)]);
        W(line);
    }
    W("trailer\n<< /Size " + std::to_string(size) + " /Root 1 0 R /Info 3 0 R >>\nstartxref\n" +
      std::to_string(xref) + "\n%%EOF\n");
    // The buffer is moved out, so FOut is left empty.
    return std::move(FOut);
}

void TPdfExp::WriteImageObjects(const TImageUse& AUse) {
    const TZTPdfImage& img = *AUse.Image;
    const std::string size =
        " /Width " + std::to_string(img.Width) + " /Height " + std::to_string(img.Height);
    const int32_t mask = AUse.ObjNum + 1;
    const std::string smask = img.Alpha.empty() ? std::string() : " /SMask " + Ref(mask);
    // JPEG bytes are embedded unchanged with DCTDecode; one component means gray, anything else
    // RGB.
    if (img.IsJpeg) {
        PutStreamData(AUse.ObjNum,
                      "/Type /XObject /Subtype /Image" + size + " /ColorSpace " +
                          (img.Components == 1 ? "/DeviceGray" : "/DeviceRGB") +
                          " /BitsPerComponent 8 /Filter /DCTDecode" + smask,
                      img.Data);
        return;
    }
    // The raw sizes passed to inflate are three bytes per pixel for RGB and one for the alpha
    // mask.
    const int64_t pixels = int64_t(img.Width) * img.Height;
    // Samples are stored deflated; without compression they go out whole, however large.
    const auto samples = [&](int32_t N, const std::string& AZ, int64_t ARawSize,
                             const std::string& ADict) {
        if (FOptions.Compress)
            PutStreamData(N, ADict + " /Filter /FlateDecode", AZ);
        else
            PutStreamData(N, ADict, ZTZInflate(AZ, ARawSize));
    };
    samples(AUse.ObjNum, img.Data, pixels * 3,
            "/Type /XObject /Subtype /Image" + size +
                " /ColorSpace /DeviceRGB /BitsPerComponent 8" + smask);
    if (!img.Alpha.empty())
        samples(mask, img.Alpha, pixels,
                "/Type /XObject /Subtype /Image" + size +
                    " /ColorSpace /DeviceGray /BitsPerComponent 8");
}

} // namespace ztpdf
