#pragma once
// The suggestions for a typed ":name": emoji with their short codes and keywords.
#include "assist/qt/ztlistpopup.h"
#include "render/ztemoji.h"

class TZTEmojiSuggestPopup : public TZTListPopup {
    Q_OBJECT

public:
    explicit TZTEmojiSuggestPopup(QWidget* AOwner) : TZTListPopup(AOwner, false) {}

    // Catalogue indices, the first one highlighted; an open list grows or shrinks.
    void SetHits(const TZTIntegerArray& AHits);
    const TZTIntegerArray& Hits() const { return FHits; }
    std::string SelectedEmoji() const;
    void Pick() override;

    TZTEmojiPickEvent OnPick;

protected:
    void CalcSize(int32_t& AWidth, int32_t& AHeight) override;
    void Paint(TZTCanvas& ACanvas) override;

private:
    TZTIntegerArray FHits;
};
