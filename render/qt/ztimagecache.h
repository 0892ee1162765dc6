#pragma once
// The pictures of image runs, loaded once per address through OnLoad or from the
// base folder, failures remembered until Clear. Also owns the emoji glyph set.
#include <QImage>
#include <QObject>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "render/qt/ztemojiset.h"
#include "render/ztimagefile.h"

// A handler that supplies the picture itself sets AHandled.
using TZTLoadImageEvent = std::function<void(QObject* ASender, const std::string& AUrl,
                                             QImage& APicture, bool& AHandled)>;

class TZTImageCache {
public:
    static constexpr int64_t MaxFileSize = ZT_MAX_IMAGE_FILE_SIZE;

    explicit TZTImageCache(QObject* ASender);
    TZTImageCache(const TZTImageCache&) = delete;
    TZTImageCache& operator=(const TZTImageCache&) = delete;

    // Forgets every picture and every failure.
    void Clear();
    // Loads a relative address below BasePath; refuses ":", "..", a leading
    // separator, other extensions than png, jpg, jpeg, gif, bmp and files over 10 MiB.
    bool LoadLocal(const std::string& AUrl, QImage& APicture);
    // The picture of an address; nullptr for a failed load (remembered).
    const QImage* Get(const std::string& AUrl);
    const std::string& BasePath() const { return FBasePath; }
    void SetBasePath(const std::string& AValue) { FBasePath = AValue; }
    TZTEmojiSet& Emoji() { return FEmoji; }

    TZTLoadImageEvent OnLoad;

private:
    QImage Load(const std::string& AUrl);

    QObject* FSender;
    std::string FBasePath;
    std::map<std::string, std::unique_ptr<QImage>, std::less<>> FItems;
    TZTEmojiSet FEmoji;
};
