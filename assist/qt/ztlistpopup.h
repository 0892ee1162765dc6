#pragma once
// A panel that shows a list of at most eight rows at a time, one row highlighted:
// the snippet list and the emoji suggestions. Keys, wheel and mouse move the
// highlight; Tab, Enter or a click picks.
#include "assist/qt/ztpopupbase.h"

class TZTListPopup : public TZTPopupBase {
    Q_OBJECT

public:
    int32_t Selected() const { return FCursor.Selected(); }
    int32_t TopRow() const { return FCursor.Top(); }
    void SetSelected(int32_t AIndex);
    int32_t VisibleRows() const { return FCursor.Rows(); }
    int32_t RowAt(int32_t Y) const { return ZTListRowAt(Y, FRowH, FCursor); }
    // The row of an entry in panel coordinates; empty while it is scrolled out of sight.
    QRect RowRect(int32_t AIndex) const;
    // Closes the list, then reports the highlighted entry; nothing for an empty list.
    virtual void Pick() = 0;

    bool HandleKey(int AKey, Qt::KeyboardModifiers AModifiers) override;
    bool HandleWheel(int ADelta) override;

protected:
    // AShiftKeys: keys held with Shift still reach the list.
    TZTListPopup(QWidget* AOwner, bool AShiftKeys) : TZTPopupBase(AOwner), FShiftKeys(AShiftKeys) {}
    // New entries, the first one highlighted.
    void ResetRows(int32_t ACount);
    int32_t Count() const { return FCursor.Count(); }
    void MouseDown(Qt::MouseButton AButton, QPoint APoint) override;
    void MouseMove(QPoint APoint) override;

    int32_t FRowH = 20;

private:
    TZTPopupCursor FCursor;
    bool FShiftKeys;
};
