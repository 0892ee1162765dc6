// Block formats, list levels and paragraph alignment: the commands report that
// they changed nothing until they are built.
#include "editing/ztedcore.h"

TZTBlockFormat TZTEditCore::CurrentBlockFormat() const {
    return bfParagraph;
}
bool TZTEditCore::CanFormatBlock() const {
    return false;
}
bool TZTEditCore::SetBlockFormat(TZTBlockFormat) {
    return false;
}
bool TZTEditCore::ToggleBlockFormat(TZTBlockFormat) {
    return false;
}
bool TZTEditCore::ConvertGroup(int32_t, int32_t, TZTBlockFormat) {
    return false;
}
std::string TZTEditCore::BlockCodeText(const TZTBlock&) const {
    return {};
}
bool TZTEditCore::ListContext(const TZTPos&) const {
    return false;
}
bool TZTEditCore::TabHandled() const {
    return false;
}
bool TZTEditCore::IndentTab(bool) {
    return false;
}
bool TZTEditCore::CanAlignBlock() const {
    return false;
}
TZTAlign TZTEditCore::CurrentBlockAlign() const {
    return maNone;
}
bool TZTEditCore::SetBlockAlign(TZTAlign) {
    return false;
}
