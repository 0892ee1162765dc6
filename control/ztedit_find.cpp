// The find bar in the editor: opening it, its place at the bottom, stepping.
#include "control/ztedit.h"
#include "control/ztfindbar.h"
#include "control/ztfinder.h"

namespace {

// A selection longer than this, or over several lines, is no search text.
constexpr int CMaxSearchFromSelection = 200;

} // namespace

TZTFinder& TZTEdit::Finder() {
    if (!FFinder) FFinder = std::make_unique<TZTFinder>(*this);
    return *FFinder;
}

bool TZTEdit::ShowFind(bool AReplace) {
    if (!FFindBar) {
        FFindBar = new TZTFindBar(Finder(), this);
        connect(FFindBar, &TZTFindBar::Closed, this, &TZTEdit::FindBarClosed);
    }
    QString text;
    const std::string selected = FCore->SelectedPlainText();
    if (!selected.empty() && selected.find('\n') == std::string::npos)
        text = QString::fromStdString(selected).left(CMaxSearchFromSelection);
    FFindBar->Open(AReplace && !Locked(), text);
    PlaceFindBar();
    return true;
}

bool TZTEdit::FindNext() {
    return Finder().Next();
}

bool TZTEdit::FindPrevious() {
    return Finder().Previous();
}

void TZTEdit::PlaceFindBar() {
    const int barHeight = FFindBar && FFindBar->isVisible() ? FFindBar->sizeHint().height() : 0;
    const int frame = frameWidth();
    UpdateReadingMargins();
    if (barHeight > 0)
        FFindBar->setGeometry(frame, height() - frame - barHeight, width() - 2 * frame, barHeight);
    PlaceScrollBar();
    update();
}

void TZTEdit::FindBarClosed() {
    PlaceFindBar();
    setFocus();
}
