#include "app/commandline.h"
#include "app/display.h"
#include "app/eventtable.h"
#include "app/fontconfiguration.h"
#include "app/heldstderr.h"
#include "app/oneline.h"
#include "app/qttexts.h"
#include "app/scalefactor.h"
#include "face/trefomaticon.h"
#include "runtime/focusringstyle.h"
#include "runtime/qtruntime.h"
#include "window/form1.h"

#include <QApplication>
#include <QTranslator>

#include <memory>
#include <optional>

int main(int argc, char *argv[])
{
    if (const std::optional<int> status = answerCommandLine(argc, argv))
        return *status;
    if (!chooseDisplay())
        return 1;
    // What is said until the game has started is held back, so that a start that fails says
    // its one line alone.
    HeldStderr start;
    for (const QByteArray &line : boundScaleSettings())
        sayLine(line);
    if (const std::optional<QByteArray> line = loadFontConfiguration())
        sayLine(*line);

    const std::unique_ptr<QApplication> app = startApplication(argc, argv, start);
    start.release();
    QApplication::setStyle(new FocusRingStyle);
    QApplication::setApplicationName(QStringLiteral("Trefomat"));
    QApplication::setApplicationVersion(QStringLiteral(TREFOMAT_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(TREFOMAT_APP_ID));
    // Every window, the boxes too, carries the game's icon.
    QApplication::setWindowIcon(trefomatIcon());
    QTranslator qtTexts;
    if (loadCzechQtTexts(qtTexts))
        QApplication::installTranslator(&qtTexts);

    QtRuntime runtime;
    Form1 form;
    bindEvents(form, runtime);
    form.open();
    return QApplication::exec();
}
