/*
 * Puts the editor's copy flavours on the system clipboard and reads them back, through one global
 * platform pointer that a toolkit binding or a test installs. Every function checks that pointer
 * first and fails quietly while it is null. Writes convert plain text to the platform's line end.
 * Writes to the clipboard proper then check that the text flavour arrived, retrying with growing
 * pauses. Reads go through Get, which checks presence before reading and treats empty content as
 * absent.
 */
#include "clipboard/ztclipboard.h"

namespace {

// Not owned; set by ZTSetClipboardPlatform and read by every function below.
TZTClipboardPlatform* GPlatform = nullptr;

constexpr int32_t Attempts = 5;

// Each CR, LF or CR LF pair becomes ALineEnd, so "a\r\nb\rc" with "\r\n" gives "a\r\nb\r\nc". The
// reserve allows about one extra byte per 16 for longer line ends.
std::string WithLineEnds(std::string_view AText, std::string_view ALineEnd) {
    std::string s;
    s.reserve(AText.size() + AText.size() / 16);
    for (size_t i = 0; i < AText.size(); ++i) {
        if (AText[i] == '\r' || AText[i] == '\n') {
            s += ALineEnd;
            // A CR followed by LF is one line end; skipping the LF avoids a doubled break.
            if (AText[i] == '\r' && i + 1 < AText.size() && AText[i + 1] == '\n') ++i;
        } else {
            s += AText[i];
        }
    }
    return s;
}

bool Get(TZTClipboardMode AMode, TZTClipboardFlavour AFlavour, std::string& AOut) {
    AOut.clear();
    if (!GPlatform || !GPlatform->Has(AMode, AFlavour)) return false;
    AOut = GPlatform->Read(AMode, AFlavour);
    // A flavour that is present but empty counts as absent.
    return !AOut.empty();
}

} // namespace

TZTClipboardPlatform* ZTClipboardPlatform() {
    return GPlatform;
}

void ZTSetClipboardPlatform(TZTClipboardPlatform* APlatform) {
    GPlatform = APlatform;
}

bool ZTClipboardPut(std::string_view AHtml, std::string_view APlain, std::string_view AMarkdown) {
    if (!GPlatform) return false;
    TZTClipboardContent content{std::string(AHtml), WithLineEnds(APlain, GPlatform->LineEnd()),
                                std::string(AMarkdown)};
    // The pauses between the five attempts are 25, 50, 75 and 100 ms; there is no pause after the
    // last attempt.
    for (int32_t i = 1; i <= Attempts; ++i) {
        GPlatform->Write(cmClipboard, content);
        // Success is judged by the text flavour alone, so content without text is accepted after
        // the first write.
        if (content.Text.empty() || GPlatform->Has(cmClipboard, cfText)) return true;
        if (i < Attempts) GPlatform->Pause(i * 25);
    }
    return false;
}

bool ZTClipboardPutText(std::string_view AText) {
    return ZTClipboardPut({}, AText, {});
}

bool ZTClipboardGetMarkdown(std::string& AMarkdown) {
    if (!Get(cmClipboard, cfMarkdown, AMarkdown)) return false;
    // On all-zero content find_last_not_of returns npos, and npos + 1 wraps to 0, which erases
    // everything and makes the result false.
    AMarkdown.erase(AMarkdown.find_last_not_of('\0') + 1);
    return !AMarkdown.empty();
}

bool ZTClipboardGetHtml(std::string& AHtml) {
    return Get(cmClipboard, cfHtml, AHtml);
}

bool ZTClipboardGetText(std::string& AText) {
    return Get(cmClipboard, cfText, AText);
}

bool ZTClipboardCanPaste() {
    return GPlatform &&
           (GPlatform->Has(cmClipboard, cfText) || GPlatform->Has(cmClipboard, cfHtml) ||
            GPlatform->Has(cmClipboard, cfMarkdown));
}

bool ZTSelectionPutText(std::string_view AText) {
    if (!GPlatform || !GPlatform->HasSelectionMode() || AText.empty()) return false;
    // Written once, without the retry check, so true only means the write was issued.
    GPlatform->Write(cmSelection, {{}, WithLineEnds(AText, GPlatform->LineEnd()), {}});
    return true;
}

bool ZTSelectionGetText(std::string& AText) {
    AText.clear();
    // AText is cleared first, so it is empty on every false return.
    return GPlatform && GPlatform->HasSelectionMode() && Get(cmSelection, cfText, AText);
}
