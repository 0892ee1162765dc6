/*
 * Builds and drives the find strip. The search row holds the text field, four toggle options, the
 * count label, and the previous, next and close buttons; the replace row is shown only when the
 * bar is opened for replacing. Typing or toggling an option hands the whole search to the finder
 * through SearchChanged, and the finder calls ShowCount back through OnUpdate whenever its results
 * change. Keys in both fields pass through eventFilter, so Escape, Enter and F3 work without
 * leaving the field. Closing turns off highlighting, hides the bar and emits Closed.
 */
#include "control/ztfindbar.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "control/ztfinder.h"

TZTFindBar::TZTFindBar(TZTFinder& AFinder, QWidget* AParent) : QFrame(AParent), FFinder(AFinder) {
    setObjectName("FindBar");
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setAccessibleName("Suchen und Ersetzen");

    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(4, 3, 4, 3);
    rows->setSpacing(3);
    auto* findRow = new QHBoxLayout();
    rows->addLayout(findRow);
    FSearch = new QLineEdit(this);
    FSearch->setObjectName("FindText");
    FSearch->setPlaceholderText("Suchen");
    FSearch->setAccessibleName("Suchen");
    FSearch->installEventFilter(this);
    findRow->addWidget(FSearch, 1);
    FMatchCase = AddButton("Aa", "Groß-/Kleinschreibung beachten", true);
    FWholeWord = AddButton("Wort", "Nur ganze Wörter", true);
    FRegExp = AddButton(".*", "Regulärer Ausdruck", true);
    FInSelection = AddButton("Auswahl", "Nur in der Auswahl suchen", true);
    for (QToolButton* b : {FMatchCase, FWholeWord, FRegExp, FInSelection}) {
        findRow->addWidget(b);
        connect(b, &QToolButton::toggled, this, &TZTFindBar::SearchChanged);
    }
    FCount = new QLabel(this);
    FCount->setObjectName("FindCount");
    // Wide enough for a four-digit count, so the row does not shift while counting.
    FCount->setMinimumWidth(fontMetrics().horizontalAdvance("9999 von 9999"));
    findRow->addWidget(FCount);
    QToolButton* previous = AddButton("▲", "Vorheriger Treffer (Umschalt+F3)", false);
    QToolButton* next = AddButton("▼", "Nächster Treffer (F3)", false);
    QToolButton* close = AddButton("✕", "Schließen (Esc)", false);
    previous->setObjectName("FindPrevious");
    next->setObjectName("FindNext");
    findRow->addWidget(previous);
    findRow->addWidget(next);
    findRow->addWidget(close);
    connect(previous, &QToolButton::clicked, this, [this] { FFinder.Previous(); });
    connect(next, &QToolButton::clicked, this, [this] { FFinder.Next(); });
    connect(close, &QToolButton::clicked, this, &TZTFindBar::Close);

    FReplaceRow = new QWidget(this);
    auto* replaceRow = new QHBoxLayout(FReplaceRow);
    replaceRow->setContentsMargins(0, 0, 0, 0);
    FReplace = new QLineEdit(FReplaceRow);
    FReplace->setObjectName("ReplaceText");
    FReplace->setPlaceholderText("Ersetzen durch");
    FReplace->setAccessibleName("Ersetzen durch");
    FReplace->installEventFilter(this);
    replaceRow->addWidget(FReplace, 1);
    auto* one = new QPushButton("Ersetzen", FReplaceRow);
    auto* every = new QPushButton("Alle ersetzen", FReplaceRow);
    one->setObjectName("ReplaceOne");
    every->setObjectName("ReplaceAll");
    replaceRow->addWidget(one);
    replaceRow->addWidget(every);
    connect(one, &QPushButton::clicked, this, &TZTFindBar::ReplaceOne);
    connect(every, &QPushButton::clicked, this, &TZTFindBar::ReplaceEvery);
    rows->addWidget(FReplaceRow);

    connect(FSearch, &QLineEdit::textChanged, this, &TZTFindBar::SearchChanged);
    // The bar takes the finder's single update callback, replacing any earlier one.
    FFinder.OnUpdate = [this] { ShowCount(); };
    // The bar starts hidden; Open shows it.
    hide();
}

QToolButton* TZTFindBar::AddButton(const QString& AText, const QString& AHint, bool ACheckable) {
    auto* b = new QToolButton(this);
    b->setText(AText);
    b->setToolTip(AHint);
    b->setAccessibleName(AHint);
    b->setCheckable(ACheckable);
    b->setAutoRaise(true);
    // Tab focus only: clicking an option or step button leaves the focus in the text field.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

void TZTFindBar::Open(bool AReplace, const QString& ASearchText) {
    FReplaceRow->setVisible(AReplace);
    // An empty ASearchText keeps the previous search text.
    if (!ASearchText.isEmpty()) FSearch->setText(ASearchText);
    FFinder.SetHighlight(true);
    show();
    FSearch->setFocus();
    FSearch->selectAll();
    // This runs even when the text did not change, so an in-selection search takes the current
    // selection as its range.
    SearchChanged();
}

void TZTFindBar::Close() {
    FFinder.SetHighlight(false);
    hide();
    emit Closed();
}

bool TZTFindBar::ReplaceShown() const {
    return isVisible() && FReplaceRow->isVisible();
}

void TZTFindBar::SearchChanged() {
    TZTSearchOptions options;
    options.MatchCase = FMatchCase->isChecked();
    options.WholeWord = FWholeWord->isChecked();
    options.RegExp = FRegExp->isChecked();
    // A new search ends the display of the last Replace All result.
    FReplaceResult.clear();
    FFinder.SetSearch(FSearch->text().toStdString(), options, FInSelection->isChecked());
}

// The label shows the first applicable of these: the first line of a pattern error in red; nothing
// for an empty field; a running count with an ellipsis while the finder is searching; no matches;
// the current match's position when the selection is exactly a match; or the total. A stored
// Replace All result overrides all of them.
void TZTFindBar::ShowCount() {
    const QString error = QString::fromStdString(FFinder.Error()).section('\n', 0, 0);
    QString text;
    if (!error.isEmpty())
        text = error;
    else if (FSearch->text().isEmpty())
        text.clear();
    else if (!FFinder.Done())
        text = QString("%1 …").arg(FFinder.Count());
    else if (FFinder.Count() == 0)
        text = "Keine Treffer";
    else if (const int32_t current = FFinder.Current(); current > 0)
        text = QString("%1 von %2").arg(current).arg(FFinder.Count());
    else
        text = QString("%1 Treffer").arg(FFinder.Count());
    if (!FReplaceResult.isEmpty()) text = FReplaceResult;
    FCount->setText(text);
    FCount->setStyleSheet(error.isEmpty() ? QString() : QString("color: #c00000"));
}

void TZTFindBar::ReplaceOne() {
    FReplaceResult.clear();
    FFinder.Replace(FReplace->text().toStdString());
    ShowCount();
}

void TZTFindBar::ReplaceEvery() {
    int32_t skipped = 0;
    const int32_t n = FFinder.ReplaceAll(FReplace->text().toStdString(), skipped);
    // The result stays in the label through later finder updates, until the search changes or
    // ReplaceOne runs.
    QString result = QString("%1 ersetzt").arg(n);
    if (skipped > 0) result += QString(", %1 nicht ersetzbar").arg(skipped);
    FReplaceResult = result;
    ShowCount();
}

bool TZTFindBar::eventFilter(QObject* AObject, QEvent* AEvent) {
    if (AEvent->type() != QEvent::KeyPress) return QFrame::eventFilter(AObject, AEvent);
    const auto* key = static_cast<QKeyEvent*>(AEvent);
    const bool shift = key->modifiers() & Qt::ShiftModifier;
    switch (key->key()) {
    case Qt::Key_Escape:
        Close();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter in the replace field replaces; Shift+Enter in either field steps back; any other
        // Enter steps forward.
        if (AObject == FReplace && !shift)
            ReplaceOne();
        else if (shift)
            FFinder.Previous();
        else
            FFinder.Next();
        // Returning true keeps the key from reaching the line edit.
        return true;
    case Qt::Key_F3:
        if (shift)
            FFinder.Previous();
        else
            FFinder.Next();
        return true;
    default:
        return QFrame::eventFilter(AObject, AEvent);
    }
}
