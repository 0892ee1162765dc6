/*
 * Maps an image address to a file below a base folder and reads that file. ZTLocalImagePath
 * decodes the address, refuses forms that could leave the folder, and requires an extension that
 * ZTImageFormatOfPath recognises. ZTReadLocalImage then requires a regular file within the size
 * limit before reading it whole.
 */
#include "render/ztimagefile.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>

#include "model/zttext.h"

const char* ZTImageFormatOfPath(std::string_view APath) {
    struct TExtension {
        std::string_view Suffix;
        const char* Format;
    };
    static constexpr std::array<TExtension, 5> Extensions{
        {{".png", "PNG"}, {".jpg", "JPG"}, {".jpeg", "JPG"}, {".gif", "GIF"}, {".bmp", "BMP"}}};
    // The last dot counts only if no slash follows it: "a.b/c" finds the slash and has no
    // extension.
    const size_t dot = APath.find_last_of("./");
    if (dot == std::string_view::npos || APath[dot] != '.') return nullptr;
    std::string suffix(APath.substr(dot));
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    for (const TExtension& e : Extensions)
        if (suffix == e.Suffix) return e.Format;
    return nullptr;
}

std::string ZTLocalImagePath(std::string_view ABasePath, std::string_view AUrl) {
    if (ABasePath.empty()) return {};
    std::string path = ZTUrlDecode(AUrl);
    // The colon test also rejects drive letters such as "C:" and any scheme such as "http:". The
    // separator test rejects absolute paths. All checks run after percent-decoding, so an encoded
    // "%2e%2e" is caught too.
    if (path.empty() || path.find(':') != std::string::npos ||
        path.find("..") != std::string::npos || path.front() == '/' || path.front() == '\\')
        return {};
    // Addresses written on Windows separate folders with a backslash.
    std::replace(path.begin(), path.end(), '\\', '/');
    if (!ZTImageFormatOfPath(path)) return {};
    std::string full(ABasePath);
    // A base without a trailing slash gets one: "pics" plus "a.png" gives "pics/a.png".
    if (full.back() != '/') full += '/';
    return full + path;
}

bool ZTReadLocalImage(std::string_view ABasePath, std::string_view AUrl, std::string& ABytes) {
    const std::string path = ZTLocalImagePath(ABasePath, AUrl);
    if (path.empty()) return false;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    const uintmax_t size = std::filesystem::file_size(path, error);
    // A failed size query sets error. Empty files and files over the limit are rejected before any
    // bytes are read.
    if (error || size < 1 || size > uintmax_t(ZT_MAX_IMAGE_FILE_SIZE)) return false;
    std::ifstream in(path, std::ios::binary);
    std::string bytes(size_t(size), '\0');
    // On a short read ABytes is left unchanged.
    if (!in.read(bytes.data(), std::streamsize(size))) return false;
    ABytes = std::move(bytes);
    return true;
}
