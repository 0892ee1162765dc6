#pragma once
// The entries of the editor's floating panels as assistive technology sees them:
// the snippet list's and the suggestions' rows, the emoji picker's category tabs and
// cells, the key overview's rows and the format bar's buttons, each with its German
// name, role, place and state, and what pressing it does.
#include <functional>

#include <QAccessible>
#include <QRect>
#include <QString>

class QWidget;

struct TZTPanelItem {
    QString Name;
    QString Description;
    QAccessible::Role Role = QAccessible::ListItem;
    // Panel coordinates; empty while the entry is scrolled out of sight.
    QRect Rect;
    // Selected: the highlighted entry, the category shown, the key overview's top row.
    bool Current = false;
    bool Checked = false;
    bool Enabled = true;
    // Picks the entry or presses the button; empty when the entry does nothing.
    std::function<void()> Press;
};

// How many entries a panel has; 0 for a widget that is no panel.
int ZTPanelItemCount(const QWidget* APanel);
// The entry at AIndex (0 <= AIndex < ZTPanelItemCount).
TZTPanelItem ZTPanelItem(QWidget* APanel, int AIndex);
// The entry assistive technology follows (it has the focus as far as assistive
// technology is concerned), or -1.
int ZTPanelCurrentIndex(const QWidget* APanel);
