#pragma once
// Where an image address may be read from the local disk: a relative path below a
// base folder with a picture extension, never outside it. The image cache and the PDF
// writer load local pictures only through these rules.
#include <cstdint>
#include <string>
#include <string_view>

// The largest picture file that is read.
constexpr int64_t ZT_MAX_IMAGE_FILE_SIZE = 10485760;

// The picture format of a path's extension ("PNG", "JPG", "GIF", "BMP"; compared
// lower-case), or nullptr for any other extension.
const char* ZTImageFormatOfPath(std::string_view APath);
// The file an address names below ABasePath: the percent-decoded address with "\" as
// "/"; empty for an empty base, an address holding ":" or "..", one starting with a
// separator, or one without a picture extension.
std::string ZTLocalImagePath(std::string_view ABasePath, std::string_view AUrl);
// The bytes of ZTLocalImagePath's file when it is a regular file of 1 byte up to
// ZT_MAX_IMAGE_FILE_SIZE; false otherwise.
bool ZTReadLocalImage(std::string_view ABasePath, std::string_view AUrl, std::string& ABytes);
