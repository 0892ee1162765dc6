#pragma once
// The key overview (F1): every shortcut, typing shortcut and mouse gesture in a
// scrollable table with a header row per group.
#include "assist/qt/ztpopupbase.h"

class TZTKeyHelpPopup : public TZTPopupBase {
    Q_OBJECT

public:
    explicit TZTKeyHelpPopup(QWidget* AOwner) : TZTPopupBase(AOwner) {}

    int32_t TopRow() const { return FTopRow; }
    // Scrolls, never past the last full screen of rows.
    void SetTop(int32_t AValue);
    int32_t RowCount() const { return FRows; }
    int32_t VisibleRows() const;
    // Whether the scroll hint line shows: not every row fits.
    bool Scrolls() const { return VisibleRows() < FRows; }
    // A display row in panel coordinates; empty while it is scrolled out of sight.
    QRect RowRect(int32_t ARow) const;

    bool HandleKey(int AKey, Qt::KeyboardModifiers AModifiers) override;
    bool HandleWheel(int ADelta) override;

protected:
    void CalcSize(int32_t& AWidth, int32_t& AHeight) override;
    void Paint(TZTCanvas& ACanvas) override;

private:
    int32_t FTopRow = 0;
    int32_t FRowH = 18;
    int32_t FRows = 0;
    int32_t FColKey = 100;
    int32_t FColAct = 100;
};
