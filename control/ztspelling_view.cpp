// What spell checking shows: the wavy lines under wrong words and the entries of a
// wrong word's context menu.
#include <QAction>
#include <QMenu>
#include <QPainter>

#include "control/ztdialogs.h"
#include "control/ztedit.h"
#include "control/ztspelling.h"

namespace {

constexpr size_t CMaxSuggestions = 5;
// The wavy line's distance below the baseline.
constexpr int CWaveGap = 1;
// Blocks whose wave geometry is kept; beyond a few screens' worth only the painted ones
// stay.
constexpr size_t CMaxWaveBlocks = 512;

} // namespace

// Only blocks meeting AClip are painted. A block with no cached result is noted in FMissingKeys,
// so TakeResults repaints when its result arrives, and a slice is started to check it.
void TZTSpelling::Paint(QPainter& APainter, const QRect& AClip) {
    if (!Active()) return;
    if (!Ready()) {
        // The first paint with checking on asks for the dictionary.
        if (!FLoaded && !FTimer.isActive()) FTimer.start(0);
        return;
    }
    const TZTLayout& layout = FEdit.Layout();
    const int32_t first = std::max(layout.BlockAtY(FEdit.ScrollY() + AClip.top()), 0);
    int32_t last = layout.BlockAtY(FEdit.ScrollY() + AClip.bottom());
    if (last < 0) last = layout.Count() - 1;
    // last is also clamped to the document, so Blocks(b) is never asked for an index the document
    // lacks.
    last = std::min(last, FEdit.Document().Count() - 1);
    // Wave geometry is pruned only once there are more than CMaxWaveBlocks entries, and then
    // everything outside this paint's range goes: 600 entries with blocks 40 to 80 painted leave
    // at most 41.
    if (FWaves.size() > CMaxWaveBlocks)
        std::erase_if(FWaves, [&](const auto& AEntry) {
            return AEntry.first < first || AEntry.first > last;
        });
    APainter.save();
    APainter.setRenderHint(QPainter::Antialiasing, false);
    APainter.setPen(
        QPen(FEdit.ColorScheme() == mcsDark ? QColor(255, 90, 90) : QColor(220, 0, 0), 1));
    APainter.setBrush(Qt::NoBrush);
    bool missing = false;
    for (int32_t b = first; b <= last; ++b) {
        const uint64_t key = ZTSpellBlockText(FEdit.Document().Blocks(b)).Key;
        if (const TZTSpellMarks* marks = FChecker.Cached(key)) {
            DrawWaves(APainter, b, WavesOf(b, key, *marks));
        } else {
            FMissingKeys.insert(key);
            missing = true;
        }
    }
    APainter.restore();
    // Blocks scrolled into view before the background pass reached them.
    if (missing && !FTimer.isActive()) FTimer.start(0);
}

// The kept entry is reused only when the content key, the block layout object, layout width, block
// height, zoom and marks all match; otherwise every mark is measured again. Each mark gives one
// piece per line it spans, placed at the line's baseline plus CWaveGap and relative to the block's
// top.
const TZTSpelling::TWaves& TZTSpelling::WavesOf(int32_t ABlock, uint64_t AKey,
                                                const TZTSpellMarks& AMarks) {
    const TZTLayout& layout = FEdit.Layout();
    const TZTBlockLayout& block = layout.Blocks(ABlock);
    TWaves& w = FWaves[ABlock];
    if (w.Key == AKey && w.Layout == &block && w.Width == layout.Width() &&
        w.Height == block.Height && w.Zoom == FEdit.ZoomPercent() && w.Marks == AMarks)
        return w;
    w = TWaves{AKey, &block, layout.Width(), block.Height, FEdit.ZoomPercent(), AMarks, {}};
    for (size_t i = 0; i < AMarks.size(); ++i) {
        const TZTSpellMark& m = AMarks[i];
        // Marks naming a cell the layout lacks, or a cell without lines, draw nothing.
        if (m.Cell < 0 || m.Cell >= int32_t(block.Containers.size())) continue;
        const TZTContainer& c = *block.Containers[size_t(m.Cell)];
        if (c.LineCount() == 0) continue;
        const int32_t x0 = layout.ContainerX(c);
        const int32_t y0 = layout.ContainerY(block, c) - block.Top;
        const int32_t end = m.Offset + m.Length;
        // end - 1 is the mark's last character, so a word ending exactly where its line ends adds
        // no piece on the next line; max keeps a zero-length mark on its own line.
        const int32_t lastLine = layout.FindLineIndex(c, std::max(end - 1, m.Offset));
        for (int32_t li = layout.FindLineIndex(c, m.Offset); li <= lastLine; ++li) {
            const TZTLine& line = c.Lines[size_t(li)];
            // Each piece is the mark clipped to its line: a mark from 8 to 13 over lines covering
            // 0 to 10 and 10 to 20 gives pieces 8 to 10 and 10 to 13.
            const int32_t from = std::max(m.Offset, line.CharStart);
            const int32_t to = std::min(end, line.CharStart + line.CharCount);
            w.Pieces.push_back({i, x0 + layout.LineX(c, li, from), x0 + layout.LineX(c, li, to),
                                y0 + line.Y + line.Baseline + CWaveGap});
        }
    }
    return w;
}

void TZTSpelling::DrawWaves(QPainter& APainter, int32_t ABlock, const TWaves& AWaves) {
    TZTPos caret, anchor;
    FEdit.Core().GetSelection(anchor, caret);
    // The word being typed is not marked before the caret leaves its end.
    const bool typing = FEdit.hasFocus() && anchor == caret && caret.Block == ABlock;
    // Pieces are kept relative to the block's top, so scrolling changes only this offset and the
    // kept geometry stays valid.
    const int32_t top = FEdit.Layout().Blocks(ABlock).Top - FEdit.ScrollY();
    for (const TWavePiece& p : AWaves.Pieces) {
        const TZTSpellMark& m = AWaves.Marks[p.Mark];
        if (typing && caret.Cell == m.Cell && caret.Offset == m.Offset + m.Length) continue;
        FWaveDrawer.Draw(APainter, p.X1, p.X2, top + p.Y);
    }
}

void TZTSpelling::AddMenuEntries(QMenu* AMenu, const TZTPos& APos) {
    TZTSpellMark mark;
    std::string word;
    if (!WordAt(APos, mark, word)) return;
    // For an empty menu this is null, and insertAction with a null action appends, so the entries
    // still come first.
    QAction* before = AMenu->actions().value(0);
    auto add = [&](const QString& AText, const QString& AName) {
        QAction* a = new QAction(AText, AMenu);
        a->setObjectName(AName);
        AMenu->insertAction(before, a);
        return a;
    };
    // Each suggestion captures the position and the word, so Replace can refuse a click that comes
    // after the text under it changed.
    const std::vector<std::string> list = FChecker.Suggestions(word, CMaxSuggestions);
    for (size_t i = 0; i < list.size(); ++i) {
        QAction* a = add(QString::fromStdString(list[i]), QStringLiteral("miSpell%1").arg(i));
        QFont bold = a->font();
        bold.setBold(true);
        a->setFont(bold);
        const std::string correction = list[i];
        connect(a, &QAction::triggered, this,
                [this, APos, word, correction] { Replace(APos, word, correction); });
    }
    if (list.empty())
        add(QStringLiteral("(Keine Vorschläge)"), QStringLiteral("miSpellNone"))->setEnabled(false);
    connect(add(QStringLiteral("Zum Wörterbuch hinzufügen"), QStringLiteral("miSpellAdd")),
            &QAction::triggered, this, [this, word] {
                // A failed save leaves the word accepted for this session; only the error is
                // shown.
                if (!AddToDictionary(word))
                    ZTDialogs().ShowError(&FEdit, "Das Wörterbuch konnte nicht gespeichert "
                                                  "werden:\n" +
                                                      PersonalFile());
            });
    connect(add(QStringLiteral("Ignorieren"), QStringLiteral("miSpellIgnore")), &QAction::triggered,
            this, [this, word] { Ignore(word); });
    // The separator parts these entries from the menu's own, and is left out when the menu was
    // empty.
    if (before) AMenu->insertSeparator(before);
}
