#pragma once
// The find bar: a strip at the bottom of the editor with the search field, the
// options, the count ("3 von 17"), stepping through the matches and, opened for
// replacing, the replace field. It is no dialog: the text stays in view and
// editable; Escape closes the bar and returns to the text.
#include <QFrame>

class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;
class TZTFinder;

class TZTFindBar : public QFrame {
    Q_OBJECT

public:
    TZTFindBar(TZTFinder& AFinder, QWidget* AParent);

    // Shows the bar with the focus in the search field; AReplace shows the
    // replace field too, ASearchText (when not empty) becomes the search text.
    void Open(bool AReplace, const QString& ASearchText);
    void Close();
    bool ReplaceShown() const;

    QLineEdit* SearchField() const { return FSearch; }
    QLineEdit* ReplaceField() const { return FReplace; }
    QLabel* CountLabel() const { return FCount; }

signals:
    // The bar closed; the editor takes the focus back.
    void Closed();

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    QToolButton* AddButton(const QString& AText, const QString& AHint, bool ACheckable);
    void SearchChanged();
    void ShowCount();
    void ReplaceOne();
    void ReplaceEvery();

    TZTFinder& FFinder;
    QLineEdit* FSearch = nullptr;
    QLineEdit* FReplace = nullptr;
    QLabel* FCount = nullptr;
    QToolButton* FMatchCase = nullptr;
    QToolButton* FWholeWord = nullptr;
    QToolButton* FRegExp = nullptr;
    QToolButton* FInSelection = nullptr;
    QWidget* FReplaceRow = nullptr;
    QString FReplaceResult;
};
