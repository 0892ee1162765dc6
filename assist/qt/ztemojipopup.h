#pragma once
// The emoji picker: category tabs over a grid of eight columns; typing searches the
// German keywords and short codes of all categories.
#include "assist/qt/ztpopupbase.h"
#include "render/ztemoji.h"

class TZTEmojiPopup : public TZTPopupBase {
    Q_OBJECT

public:
    static constexpr int32_t EmojiCols = 8;
    static constexpr int32_t EmojiRowsVisible = 6;

    explicit TZTEmojiPopup(QWidget* AOwner) : TZTPopupBase(AOwner) {}

    int32_t Category() const { return FCategory; }
    // Shows a category (an index outside the catalogue's categories is ignored).
    void SetCategory(int32_t AIndex);
    const std::string& Query() const { return FQuery; }
    void SetQuery(const std::string& AValue);
    // What an input method is composing for the search, shown underlined after it.
    const std::string& Preedit() const { return FPreedit; }
    void SetPreedit(const std::string& AValue);
    // Where typed text lands in the search line, in panel coordinates.
    QRect SearchCaretRect() const;
    const TZTIntegerArray& Hits() const { return FHits; }
    int32_t Selected() const { return FCursor.Selected(); }
    int32_t TopRow() const { return FCursor.Top(); }
    void SetSelected(int32_t AIndex);
    std::string SelectedEmoji() const;
    // Closes the picker, then reports the selected emoji.
    void Pick();
    // Hit tests in panel coordinates; -1 for none.
    int32_t TabAt(QPoint APoint) const;
    int32_t CellAt(QPoint APoint) const;
    // A category's tab and an entry's cell in panel coordinates; a cell scrolled out
    // of sight is empty.
    QRect TabRect(int32_t ACategory) const;
    QRect CellRect(int32_t AIndex) const;

    bool HandleKey(int AKey, Qt::KeyboardModifiers AModifiers) override;
    bool HandleChar(const std::string& AText) override;
    bool HandleWheel(int ADelta) override;

    TZTEmojiPickEvent OnPick;

protected:
    void CalcSize(int32_t& AWidth, int32_t& AHeight) override;
    void DoShow() override;
    void Paint(TZTCanvas& ACanvas) override;
    void MouseDown(Qt::MouseButton AButton, QPoint APoint) override;
    void MouseMove(QPoint APoint) override;

private:
    void ReFilter();
    int32_t Cell() const { return Scaled(32); }
    int32_t GridTop() const;
    bool HandleCategoryKey(int AKey);

    int32_t FCategory = 0;
    std::string FQuery;
    std::string FPreedit;
    TZTIntegerArray FHits;
    TZTPopupCursor FCursor;
};
