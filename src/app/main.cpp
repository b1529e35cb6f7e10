// 智能管理软件: the program's entry point.
#include "modules.h"
#include "startup.h"
#include "ui_seam.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("智能管理软件"));
    QApplication::setApplicationDisplayName(QStringLiteral("智能管理软件"));
    QApplication::setApplicationVersion(QStringLiteral(QK_VERSION));
    // Qt's own dialogs speak the program's language; without the translation they stay English.
    (void)InstallQtChineseTranslation();
    RegisterModules();
    StartProgram();
    return app.exec();
}
