#pragma once
// The mini toolbar: a floating format bar over a mouse selection. It reports the
// identifier of the pressed button; the editor runs the command and keeps the
// buttons' pressed, hidden and caption states in step with the caret.
#include <vector>

#include "assist/qt/ztpopupbase.h"
#include "render/ztstyles.h"

// Glyph numbers: 0 draws the caption, 1-3 the alignment icons (left, centred,
// right), 4 scissors, 5 two sheets, 6 a clipboard.
struct TZTMiniButton {
    std::string ID;
    std::string Caption;
    std::string Hint;
    // What assistive technology calls the button ("Fett"); the caption when empty.
    std::string Name;
    TZTFontStyles Style;
    int32_t Glyph = 0;
    bool SepBefore = false;
    bool Down = false;
    bool Enabled = true; // a disabled button is drawn grey and cannot be pressed
    bool Hidden = false;
    int32_t X = 0; // position and width from the layout
    int32_t W = 0;
};

class TZTMiniBar : public TZTPopupBase {
    Q_OBJECT

public:
    // Creates the bar with its standard buttons (without hints: the editor gives them
    // the hints of its commands).
    explicit TZTMiniBar(QWidget* AOwner);

    void AddButton(const std::string& AID, const std::string& ACaption, const std::string& AHint,
                   TZTFontStyles AStyle, int32_t AGlyph, bool ASepBefore);
    int32_t IndexOf(const std::string& AID) const;
    const TZTMiniButton& Button(int32_t AIndex) const { return FButtons[size_t(AIndex)]; }
    int32_t ButtonCount() const { return int32_t(FButtons.size()); }
    void SetDown(const std::string& AID, bool AValue);
    void SetCaption(const std::string& AID, const std::string& AValue);
    void SetHidden(const std::string& AID, bool AValue);
    void SetGlyph(const std::string& AID, int32_t AValue);
    void SetHint(const std::string& AID, const std::string& AValue);
    void SetName(const std::string& AID, const std::string& AValue);
    void SetEnabled(const std::string& AID, bool AValue);
    bool IsHidden(const std::string& AID) const;
    // Reports the button when it exists, is shown and enabled.
    void Press(const std::string& AID);
    // The bar's height for a font, without showing it.
    static int32_t BarHeight(const QFont& AFont);
    // The button under a point in bar coordinates, or -1.
    int32_t ButtonAt(QPoint APoint) const;
    // A button in bar coordinates; empty for a hidden one.
    QRect ButtonRect(int32_t AIndex) const;

    bool HandleKey(int, Qt::KeyboardModifiers) override { return false; }

    std::function<void(TZTMiniBar&, const std::string& AID)> OnButton;

protected:
    void CalcSize(int32_t& AWidth, int32_t& AHeight) override;
    void Paint(TZTCanvas& ACanvas) override;
    void MouseDown(Qt::MouseButton AButton, QPoint APoint) override;
    void MouseMove(QPoint APoint) override;
    void leaveEvent(QEvent* AEvent) override;

private:
    void Layout();
    QFont ButtonFont(const TZTMiniButton& AButton) const;
    template <class TChange> void Change(const std::string& AID, TChange AChange);
    void PaintGlyph(TZTCanvas& ACanvas, const TZTMiniButton& AButton, const QRect& ARect,
                    TZTColor AColor);

    std::vector<TZTMiniButton> FButtons;
    int32_t FHot = -1;
    int32_t FBtn = 20;
};
