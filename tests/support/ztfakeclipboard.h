/*
 * Implements TZTClipboardPlatform in memory. Write stores one content per mode, and Read and Has
 * look it up by flavour. Public fields let a test set the selection mode, the line end and the
 * busy count, and read back the number of writes and the total pause time. Construction installs
 * the object as the clipboard platform and destruction removes it, so only one should exist at a
 * time.
 */
#pragma once
// A clipboard in memory for tests: both modes, a settable line end, and a busy
// state that refuses a number of writes, as a program holding the clipboard would.
#include <map>
#include <string>

#include "clipboard/ztclipboard.h"

class TZTFakeClipboard : public TZTClipboardPlatform {
public:
    TZTFakeClipboard() { ZTSetClipboardPlatform(this); }
    ~TZTFakeClipboard() override { ZTSetClipboardPlatform(nullptr); }
    // Copies are deleted because each copy would unregister the platform when destroyed.
    TZTFakeClipboard(const TZTFakeClipboard&) = delete;
    TZTFakeClipboard& operator=(const TZTFakeClipboard&) = delete;

    void Write(TZTClipboardMode AMode, const TZTClipboardContent& AContent) override {
        ++Writes;
        // A busy write still counts, but it clears that mode's content, so a reader sees nothing
        // there.
        if (BusyWrites > 0) {
            --BusyWrites;
            Content[AMode] = {};
            return;
        }
        Content[AMode] = AContent;
    }
    bool Has(TZTClipboardMode AMode, TZTClipboardFlavour AFlavour) const override {
        return !Read(AMode, AFlavour).empty();
    }
    std::string Read(TZTClipboardMode AMode, TZTClipboardFlavour AFlavour) const override {
        const auto it = Content.find(AMode);
        if (it == Content.end()) return {};
        // Any flavour other than text or HTML reads the Markdown part.
        return AFlavour == cfText   ? it->second.Text
               : AFlavour == cfHtml ? it->second.Html
                                    : it->second.Markdown;
    }
    bool HasSelectionMode() const override { return SelectionMode; }
    std::string_view LineEnd() const override { return Crlf ? "\r\n" : "\n"; }
    // Adds up the requested waits instead of sleeping, so tests run at once and can check the
    // total.
    void Pause(int32_t AMilliseconds) override { Paused += AMilliseconds; }

    std::map<TZTClipboardMode, TZTClipboardContent> Content;
    bool SelectionMode = true;
    bool Crlf = false;
    int32_t BusyWrites = 0;
    int32_t Writes = 0;
    int32_t Paused = 0;
};
