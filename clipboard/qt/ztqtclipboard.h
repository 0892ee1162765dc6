#pragma once
// The clipboard layer on QClipboard: HTML and text through QMimeData's own
// flavours, the private Markdown flavour under its MIME type.
#include "clipboard/ztclipboard.h"

class TZTQtClipboard : public TZTClipboardPlatform {
public:
    void Write(TZTClipboardMode AMode, const TZTClipboardContent& AContent) override;
    bool Has(TZTClipboardMode AMode, TZTClipboardFlavour AFlavour) const override;
    std::string Read(TZTClipboardMode AMode, TZTClipboardFlavour AFlavour) const override;
    bool HasSelectionMode() const override;
    std::string_view LineEnd() const override;
    void Pause(int32_t AMilliseconds) override;
};

// Makes the Qt clipboard the one the clipboard layer uses, unless one is set already.
void ZTUseQtClipboard();
