/*
 * Loads Qt's own Czech texts and installs them in the application.
 */
#include "qt_setup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool SetUpQtForEditor(QApplication& app) {
    // Owned by app, because installTranslator takes no ownership and the translator must outlast
    // this function.
    auto* translator = new QTranslator(&app);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QLocale(QLocale::Czech, QLocale::Czechia), QStringLiteral("qtbase"),
                          QStringLiteral("_"), folder)) {
        delete translator;
        return false;
    }
    QApplication::installTranslator(translator);
    return true;
}
