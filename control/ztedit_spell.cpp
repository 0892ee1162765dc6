// The spell-checking properties of the editor; the work is TZTSpelling's.
#include "control/ztedit.h"
#include "control/ztspelling.h"

bool TZTEdit::SpellCheck() const {
    return FSpelling->Enabled();
}

void TZTEdit::SetSpellCheck(bool AValue) {
    FSpelling->SetEnabled(AValue);
}

const std::string& TZTEdit::SpellLanguage() const {
    return FSpelling->Language();
}

void TZTEdit::SetSpellLanguage(const std::string& AValue) {
    FSpelling->SetLanguage(AValue);
}
