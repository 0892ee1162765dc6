/*
 * Loads each picture address at most once. Get asks the OnLoad handler first and falls back to
 * LoadLocal unless the handler set its flag, then stores the result under the address. A failure
 * is stored as a null pointer, so later Gets return it without trying again until Clear.
 */
#include "render/qt/ztimagecache.h"

#include "render/ztimagefile.h"

TZTImageCache::TZTImageCache(QObject* ASender) : FSender(ASender) {}

void TZTImageCache::Clear() {
    FItems.clear();
}

bool TZTImageCache::LoadLocal(const std::string& AUrl, QImage& APicture) {
    std::string bytes;
    if (!ZTReadLocalImage(FBasePath, AUrl, bytes)) return false;
    const char* format = ZTImageFormatOfPath(ZTLocalImagePath(FBasePath, AUrl));
    return APicture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size()),
                                 format) &&
           !APicture.isNull();
}

QImage TZTImageCache::Load(const std::string& AUrl) {
    QImage picture;
    try {
        bool handled = false;
        if (OnLoad) OnLoad(FSender, AUrl, picture, handled);
        // A handler that sets handled but leaves the picture null still ends as a failure: Load
        // returns the null image and Get stores a null pointer for it.
        if (!handled && !LoadLocal(AUrl, picture)) return QImage();
    } catch (...) { // a failing handler or decoder leaves the address unloaded
        return QImage();
    }
    return picture;
}

const QImage* TZTImageCache::Get(const std::string& AUrl) {
    auto it = FItems.find(AUrl);
    if (it == FItems.end()) {
        QImage picture = Load(AUrl);
        std::unique_ptr<QImage> item;
        if (!picture.isNull()) item = std::make_unique<QImage>(std::move(picture));
        // The failure is stored too, so a broken address costs one load attempt per Clear rather
        // than one per paint.
        it = FItems.emplace(AUrl, std::move(item)).first;
    }
    return it->second.get();
}
