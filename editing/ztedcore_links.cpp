// Links, images, fields and form gaps: the commands report that they changed
// nothing and the queries find nothing until they are built.
#include "editing/ztedcore.h"

bool TZTEditCore::LinkRunBounds(const TZTPos&, int32_t& AFrom, int32_t& ATo,
                                std::string& AUrl) const {
    AFrom = ATo = 0;
    AUrl.clear();
    return false;
}

std::string TZTEditCore::CurrentLinkUrl() const {
    return {};
}
bool TZTEditCore::SelectLinkAtCaret() {
    return false;
}
bool TZTEditCore::SetLink(std::string_view) {
    return false;
}
bool TZTEditCore::InsertLink(std::string_view, std::string_view) {
    return false;
}
bool TZTEditCore::InsertImage(std::string_view, std::string_view) {
    return false;
}
TZTRun* TZTEditCore::ImageRunAt(const TZTPos&) const {
    return nullptr;
}

TZTRun* TZTEditCore::SelectedImage(TZTPos& APos) const {
    APos = ZTPos(0, 0, 0);
    return nullptr;
}

bool TZTEditCore::SetImageSize(int32_t, int32_t) {
    return false;
}
bool TZTEditCore::InsertField(std::string_view) {
    return false;
}
bool TZTEditCore::InsertGap(std::string_view, bool, std::string_view) {
    return false;
}
bool TZTEditCore::InsertChipRun(std::unique_ptr<TZTRun>) {
    return false;
}
TZTRun* TZTEditCore::ChipRunAt(const TZTPos&) const {
    return nullptr;
}

void TZTEditCore::CollectGaps(TZTPosArray& APos, TZTRunArray& ARuns) const {
    APos.clear();
    ARuns.clear();
}

int32_t TZTEditCore::GapCount() const {
    return 0;
}

TZTRun* TZTEditCore::GapAt(int32_t, TZTPos& APos) const {
    APos = ZTPos(0, 0, 0);
    return nullptr;
}

bool TZTEditCore::NextGap(const TZTPos& P, int, bool, TZTPos& ANext) const {
    ANext = P;
    return false;
}

bool TZTEditCore::SetGapValue(const TZTPos&, std::string_view) {
    return false;
}
bool TZTEditCore::ChangeGaps(std::string_view, std::string_view, TZTUndoKind) {
    return false;
}

int32_t TZTEditCore::GapNames(std::vector<std::string>& AList) const {
    AList.clear();
    return 0;
}

int32_t TZTEditCore::EmptyGapCount(bool) const {
    return 0;
}
bool TZTEditCore::ClearGaps() {
    return false;
}
bool TZTEditCore::FreezeFields(const TZTFieldResolver&, bool) {
    return false;
}
