/*
 * Names the Czech locale outright and searches Qt's own translations folder for a matching qtbase
 * file, such as qtbase_cs.qm.
 */
#include "qttexts.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool loadCzechQtTexts(QTranslator &translator)
{
    return translator.load(QLocale(QLocale::Czech), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}
