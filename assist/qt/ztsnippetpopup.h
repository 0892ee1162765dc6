#pragma once
// The snippet and command list: the host's snippets and the editor's commands that
// match the typed word, with a preview of the highlighted entry under the list.
#include <vector>

#include "assist/qt/ztlistpopup.h"
#include "assist/ztsnippets.h"

class TZTSnippetPopup : public TZTListPopup {
    Q_OBJECT

public:
    using TZTSnippetPickEvent = std::function<void(TZTSnippetPopup&, TZTSnippetItem* AItem)>;
    using TZTSnippetPreviewEvent =
        std::function<std::string(TZTSnippetPopup&, TZTSnippetItem* AItem)>;

    explicit TZTSnippetPopup(QWidget* AOwner) : TZTListPopup(AOwner, true) {}

    // The entries, not owned: the first one highlighted.
    void SetItems(const std::vector<TZTSnippetItem*>& AItems);
    const std::vector<TZTSnippetItem*>& Items() const { return FItems; }
    TZTSnippetItem* SelectedItem() const;
    void Pick() override;

    TZTSnippetPickEvent OnPick;
    TZTSnippetPreviewEvent OnPreview;

protected:
    void CalcSize(int32_t& AWidth, int32_t& AHeight) override;
    void Paint(TZTCanvas& ACanvas) override;

private:
    std::vector<TZTSnippetItem*> FItems;
};
