#include "control/zttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool ZTInstallQtTranslation() {
    static bool Tried = false;
    static bool Loaded = false;
    if (Tried || !QCoreApplication::instance()) return Loaded;
    Tried = true;
    // Owned by the application, so it lives exactly as long as the texts it translates.
    auto* Translator = new QTranslator(QCoreApplication::instance());
    Loaded = Translator->load(QStringLiteral("qtbase_de"),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (Loaded)
        QCoreApplication::installTranslator(Translator);
    else
        delete Translator;
    return Loaded;
}
