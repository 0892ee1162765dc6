#pragma once
// The editor's floating panels as assistive technology sees them: German names and
// roles, each entry an accessible object of its own, and the entry each one
// highlights. The panels never take the focus, so the editor announces that entry.
#include <QString>

class QAccessibleInterface;
class QWidget;

// "Textbausteine", "Emoji-Auswahl", "Emoji-Vorschläge", "Format-Leiste",
// "Tastenübersicht"; empty for a widget that is no panel.
QString ZTPanelName(const QWidget* APanel);
// The highlighted entry with its place ("datum, Heutiges Datum, 2 von 5"); for the
// format bar its buttons; empty when there is none.
QString ZTPanelCurrentItem(QWidget* APanel);
// The accessible object of the entry ZTPanelCurrentItem names, or nullptr.
QAccessibleInterface* ZTPanelCurrentAccessible(QWidget* APanel);
// Installs the factory of the panels' accessible interfaces once.
void ZTInstallPanelAccessibility();
