#include "render/qt/ztimagecache.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>

#include "model/zttext.h"

namespace {

// The picture format of an allowed extension (compared lower-case), or nullptr.
const char* FormatOfPath(const std::string& APath) {
    struct TExtension {
        std::string_view Suffix;
        const char* Format;
    };
    static constexpr std::array<TExtension, 5> Extensions{
        {{".png", "PNG"}, {".jpg", "JPG"}, {".jpeg", "JPG"}, {".gif", "GIF"}, {".bmp", "BMP"}}};
    const size_t dot = APath.find_last_of("./");
    if (dot == std::string::npos || APath[dot] != '.') return nullptr;
    std::string suffix = APath.substr(dot);
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    for (const TExtension& e : Extensions)
        if (suffix == e.Suffix) return e.Format;
    return nullptr;
}

} // namespace

TZTImageCache::TZTImageCache(QObject* ASender) : FSender(ASender) {}

void TZTImageCache::Clear() {
    FItems.clear();
}

bool TZTImageCache::LoadLocal(const std::string& AUrl, QImage& APicture) {
    if (FBasePath.empty()) return false;
    std::string path = ZTUrlDecode(AUrl);
    if (path.empty() || path.find(':') != std::string::npos ||
        path.find("..") != std::string::npos || path.front() == '/' || path.front() == '\\')
        return false;
    // Addresses written on Windows separate folders with a backslash.
    std::replace(path.begin(), path.end(), '\\', '/');
    const char* format = FormatOfPath(path);
    if (!format) return false;
    std::string full = FBasePath;
    if (full.back() != '/') full += '/';
    full += path;
    QFile file(QString::fromStdString(full));
    const QFileInfo info(file);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly) || file.size() > MaxFileSize)
        return false;
    const QByteArray bytes = file.read(MaxFileSize + 1);
    if (bytes.size() > MaxFileSize) return false;
    return APicture.loadFromData(bytes, format) && !APicture.isNull();
}

QImage TZTImageCache::Load(const std::string& AUrl) {
    QImage picture;
    try {
        bool handled = false;
        if (OnLoad) OnLoad(FSender, AUrl, picture, handled);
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
        it = FItems.emplace(AUrl, std::move(item)).first;
    }
    return it->second.get();
}
