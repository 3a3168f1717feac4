#include "app/eventtable.h"
#include "runtime/qtruntime.h"
#include "window/form1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Trefomat"));
    QApplication::setApplicationVersion(QStringLiteral(TREFOMAT_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(TREFOMAT_APP_ID));

    QtRuntime runtime;
    Form1 form;
    bindEvents(form, runtime);
    form.open();
    return QApplication::exec();
}
