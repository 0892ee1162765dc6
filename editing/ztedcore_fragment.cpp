// Fragment copy and paste: nothing is copied or inserted until they are built.
#include "editing/ztedcore.h"

bool TZTEditCore::CopySelectionTo(TZTDocument& ADest) const {
    ADest.Clear();
    return false;
}

bool TZTEditCore::InsertFragment(const TZTDocument*) {
    return false;
}
bool TZTEditCore::PastePlainText(std::string_view, bool) {
    return false;
}
bool TZTEditCore::InsertMarkdown(std::string_view) {
    return false;
}
