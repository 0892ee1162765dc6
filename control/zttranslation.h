#pragma once
// Qt's own texts (dialog buttons, file dialogs, context menus of line edits) in German,
// like every text of the component.

// Loads Qt's German translation into the application once; later calls do nothing.
// False when the translation files are missing (Qt then speaks English).
bool ZTInstallQtTranslation();
