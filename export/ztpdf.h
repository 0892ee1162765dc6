#pragma once
// The PDF writer: lays a document out on A4 (or any page) with the embedded Liberation
// fonts, spreads blocks and lines over pages with keep-together rules, draws pictures,
// links and optional page numbers, and in form mode turns every gap into a fillable
// text field. All geometry is in tenths of a point ("units", 720 per inch).
#include <array>
#include <ctime>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "export/ztpdffont.h"
#include "export/ztpdfmode.h"
#include "model/ztfields.h"
#include "model/ztmodel.h"

// The writer's only exception; the message is German and meant for the user.
class EZTPdfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bytes of a picture the host supplies for an address; false when it has none.
using TZTPdfImageLoader = std::function<bool(const std::string& AUrl, std::string& ABytes)>;

struct TZTPdfOptions {
    double PageWidth = 210.0; // millimetres
    double PageHeight = 297.0;
    double MarginLeft = 30.0;
    double MarginTop = 20.0;
    double MarginRight = 20.0;
    double MarginBottom = 20.0;
    double FontSize = 11.0; // points
    std::string Title;
    std::string Author;
    std::string Subject;
    bool PageNumbers = false; // "Seite N von M" below every page
    bool Compress = true;     // deflate the streams
    bool OutlineNumbers = true;
    bool ParagraphAlign = true;
    bool DecimalAlign = true;
    char DecimalSeparator = ',';
    std::string ImageBasePath; // folder of relative image addresses
    // TrueType files that replace the built-in face of the same index (empty: built-in).
    std::array<std::string, ZT_PDF_FACE_COUNT> FontFiles;
    TZTFieldResolver OnResolveField;
    TZTPdfImageLoader OnLoadImage;
    // The creation date's clock; empty: the system clock. Written as local time.
    std::function<std::time_t()> Clock;
};

TZTPdfOptions ZTPdfDefaultOptions();

// Writes the PDF of ADoc to AStream; the document is not changed. Raises EZTPdfError
// (margins leaving no room, more than 5000 pages, no usable font) before anything is
// written: the file is assembled in memory and copied at the end.
void ZTWritePdf(const TZTDocument& ADoc, std::ostream& AStream, const TZTPdfOptions& AOptions,
                TZTPdfMode AMode);

// Whether a paragraph-like block or a table cell holds a form gap.
bool ZTDocumentHasGaps(const TZTDocument& ADoc);
