#pragma once
// The search behind the find bar: it finds every match of the search text in the
// editor's document in slices of a few milliseconds, so typing in the search field
// never waits for a big document, keeps the matches current while the document
// changes, steps through them, replaces one or all, and paints their highlights.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QObject>
#include <QTimer>

#include "editing/ztsearch.h"

class QPainter;
class QRect;
class TZTEdit;

class TZTFinder : public QObject {
    Q_OBJECT

public:
    explicit TZTFinder(TZTEdit& AEdit);
    ~TZTFinder() override;

    // Starts a new search; AInSelection limits it to the selection as it is now.
    void SetSearch(const std::string& AText, const TZTSearchOptions& AOptions, bool AInSelection);
    // Highlights on or off; without them the search still answers Next and Previous
    // (F3 after the bar closed) but leaves the matches alone until asked.
    void SetHighlight(bool AOn);
    const std::string& Text() const { return FText; }
    // Why the search text is no valid search ("" when it is, or when there is none).
    std::string Error() const;
    // The search has gone through the whole document.
    bool Done() const;
    // Finishes the search at once.
    void Complete();
    int32_t Count() const { return int32_t(FMatches.size()); }
    // 1-based number of the match the selection covers exactly; 0 for none.
    int32_t Current() const;
    const TZTMatchArray& Matches() const { return FMatches; }

    // Selects the next (previous) match after (before) the selection, wrapping
    // around the document, and scrolls to it; false when there is none.
    bool Next();
    bool Previous();
    // Replaces the selected match, then selects the next one.
    bool Replace(const std::string& ATemplate);
    // Replaces every match as one undo step; ASkipped counts matches over images,
    // fields and gaps, which cannot be replaced.
    int32_t ReplaceAll(const std::string& ATemplate, int32_t& ASkipped);
    // The document changed: the matches are found again.
    void DocumentChanged();
    // Highlights the matches in the visible part of the view.
    void Paint(QPainter& APainter, const QRect& AClip) const;

    // Fired when the matches or the count changed.
    std::function<void()> OnUpdate;

private:
    void Restart();
    // Makes the matches current again after a change while not highlighting.
    void Refresh();
    void SearchSlice();
    bool SelectMatch(size_t AIndex);

    TZTEdit& FEdit;
    QTimer FTimer;
    std::string FText;
    TZTSearchOptions FOptions;
    std::unique_ptr<TZTSearchPattern> FPattern;
    bool FInSelection = false;
    TZTPos FRangeFrom;
    TZTPos FRangeTo;
    TZTMatchArray FMatches;
    int32_t FNextBlock = 0;
    bool FHighlight = false;
    bool FStale = false;
};
