#include "window/trefomaticon.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

// Draws the installed icons, one PNG a size, into the folder given.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: trefomat-icons FOLDER SIZE...\n");
        return 2;
    }
    const QDir folder(arguments.at(1));
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        const int size = arguments.at(i).toInt();
        const QString file = folder.filePath(QStringLiteral("%1.png").arg(size));
        if (size <= 0 || !trefomatIconImage(size).save(file)) {
            std::fprintf(stderr, "trefomat-icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
