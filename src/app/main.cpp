// 智能管理软件: the program's entry point.
#include "dblink.h"
#include "publicfun.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("智能管理软件"));
    QApplication::setApplicationDisplayName(QStringLiteral("智能管理软件"));

    dm = new Tdm(&app);
    if (!dm->DataModuleCreate()) {
        ShowInfo(QStringLiteral("系统初始化失败，请和开发人员联系！"));
        return 1;
    }
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("智能管理软件"));
    window.showMaximized();
    return app.exec();
}
