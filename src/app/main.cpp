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
    // The program speaks Chinese under any system locale: its calendars and Qt's own dialogs
    // too (without the translation those stay English).
    UseChineseLocale();
    (void)InstallQtChineseTranslation();
    RegisterModules();
    StartProgram();
    return app.exec();
}
