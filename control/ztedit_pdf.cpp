// The control's PDF export: the writer's options from the control's properties, and
// the host's pictures handed over as PNG.
#include <QBuffer>
#include <sstream>

#include "control/ztedit.h"
#include "export/ztpdf.h"
#include "export/zttextfile.h"

namespace {

// The cached picture of an address as PNG bytes; false when there is none.
bool PictureAsPng(TZTImageCache& ACache, const std::string& AUrl, std::string& ABytes) {
    const QImage* picture = ACache.Get(AUrl);
    if (!picture || picture->isNull()) return false;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture->save(&buffer, "PNG") || png.isEmpty()) return false;
    ABytes.assign(png.constData(), size_t(png.size()));
    return true;
}

} // namespace

bool TZTEdit::SaveToPdf(const std::string& AFileName, TZTPdfMode AMode) {
    TZTPdfOptions options = ZTPdfDefaultOptions();
    options.FontSize = FPdfFontSize;
    options.PageNumbers = FPdfPageNumbers;
    options.Title = FPdfTitle;
    options.Author = FPdfAuthor;
    options.OutlineNumbers = OutlineNumbers();
    options.ParagraphAlign = ParagraphAlign();
    options.DecimalAlign = DecimalAlign();
    options.DecimalSeparator = DecimalSeparator();
    options.ImageBasePath = ImageBasePath();
    options.OnResolveField = FieldResolver();
    // Pictures a host supplies reach the PDF through the cache that shows them.
    if (FImages->OnLoad)
        options.OnLoadImage = [this](const std::string& AUrl, std::string& ABytes) {
            return PictureAsPng(*FImages, AUrl, ABytes);
        };
    std::ostringstream out;
    ZTWritePdf(FDoc, out, options, AMode);
    ZTSaveTextFile(AFileName, out.str());
    return true;
}
