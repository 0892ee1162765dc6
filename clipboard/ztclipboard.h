#pragma once
// The clipboard layer: the editor's three flavours of a copied selection (HTML
// for word processors and mail, plain text for everything else, and its own
// Markdown so that a copy between editors keeps fields, gaps, alignment and
// image sizes), plus the selection clipboard of X11 and Wayland that a middle
// click pastes. The system clipboard is reached through TZTClipboardPlatform;
// the toolkit binding installs one, tests install a fake.
#include <cstdint>
#include <string>
#include <string_view>

// The private flavour's format name.
constexpr std::string_view ZT_CLIPBOARD_MARKDOWN_FORMAT = "application/x-tztedit-markdown";

enum TZTClipboardFlavour : uint8_t { cfText, cfHtml, cfMarkdown };
// The clipboard proper, or the selection that selecting text sets.
enum TZTClipboardMode : uint8_t { cmClipboard, cmSelection };

struct TZTClipboardContent {
    std::string Html; // with Text as its plain alternative
    std::string Text;
    std::string Markdown;
};

class TZTClipboardPlatform {
public:
    virtual ~TZTClipboardPlatform() = default;
    // Replaces the content; empty flavours are left out.
    virtual void Write(TZTClipboardMode AMode, const TZTClipboardContent& AContent) = 0;
    virtual bool Has(TZTClipboardMode AMode, TZTClipboardFlavour AFlavour) const = 0;
    // '' when the flavour is absent or cannot be read.
    virtual std::string Read(TZTClipboardMode AMode, TZTClipboardFlavour AFlavour) const = 0;
    // The system keeps a selection clipboard (X11, Wayland).
    virtual bool HasSelectionMode() const = 0;
    // The line end other programs expect in plain text.
    virtual std::string_view LineEnd() const = 0;
    // Waits before another attempt to write a busy clipboard.
    virtual void Pause(int32_t AMilliseconds) = 0;
};

// The clipboard the functions below use; null (everything fails quietly) until set.
TZTClipboardPlatform* ZTClipboardPlatform();
// Not owned; pass null to remove it.
void ZTSetClipboardPlatform(TZTClipboardPlatform* APlatform);

// Replaces the clipboard content; plain text gets the platform's line ends. A busy
// clipboard is tried up to five times; true when it took the text.
bool ZTClipboardPut(std::string_view AHtml, std::string_view APlain, std::string_view AMarkdown);
bool ZTClipboardPutText(std::string_view AText);
// True when the flavour is present and not empty (trailing zero bytes of the
// private flavour are dropped).
bool ZTClipboardGetMarkdown(std::string& AMarkdown);
bool ZTClipboardGetHtml(std::string& AHtml);
bool ZTClipboardGetText(std::string& AText);
// Text, HTML or the private flavour is there to paste.
bool ZTClipboardCanPaste();

// The selection clipboard; both do nothing (false) where the system has none.
bool ZTSelectionPutText(std::string_view AText);
bool ZTSelectionGetText(std::string& AText);
