#pragma once
// Makes TZTEdit known to assistive technology: Qt asks the factory installed here
// for the control's accessible interface (role EditableText, with the text and
// editable-text interfaces).

// Installs the factory once; every TZTEdit calls it when it is made.
void ZTInstallEditAccessibility();
