// Kept-source saving in the control: the source map of the text last set, and
// writing through it.
#include "control/ztedit.h"
#include "model/ztwriter.h"

void TZTEdit::SetKeepSourceFormatting(bool AValue) {
    if (AValue == FKeepSourceFormatting) return;
    FKeepSourceFormatting = AValue;
    FSource.reset();
    FZTDirty = true;
}

TZTSourceMap* TZTEdit::SourceToRecord() {
    if (!FKeepSourceFormatting) return nullptr;
    if (!FSource) FSource = std::make_unique<TZTSourceMap>();
    return FSource.get();
}

std::string TZTEdit::WriteMarkdown() const {
    return FSource ? ZTWriteMarkdown(FDoc, *FSource) : ZTWriteMarkdown(FDoc);
}
