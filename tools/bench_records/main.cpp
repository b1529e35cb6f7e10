// Benchmark of the asset register on a large database: how long the asset list takes to open
// and to search when the register holds 100,000 assets. Built in Release, run by hand:
//   bench_records [assets]
#include "asset_list.h"
#include "dblink.h"
#include "publicfun.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>

namespace {

void fillAssets(int count)
{
    QSqlQuery q(dm->ADOC);
    dm->ADOC.transaction();
    q.exec(QStringLiteral("insert into sbfl (fldm, flmc) values ('YL','压力'),('WD','温度'),('DX','电学')"));
    q.prepare(QStringLiteral("insert into sbxx (bh, zt, djrq, lbid, mc, xh, gg, abc, fl1, jlrq, whrq) values (?,?,?,?,?,?,?,?,?,?,?)"));
    static const char *const states[] = {"在用", "限用", "在库", "报废"};
    for (int i = 0; i < count; ++i) {
        q.addBindValue(QStringLiteral("YL2207%1").arg(i, 6, 10, QLatin1Char('0')));
        q.addBindValue(QString::fromUtf8(states[i % 4]));
        q.addBindValue(QStringLiteral("2022-07-15 08:00:00"));
        q.addBindValue(1 + i % 3);
        q.addBindValue(QStringLiteral("压力表%1").arg(i));
        q.addBindValue(QStringLiteral("Y-%1").arg(i % 100));
        q.addBindValue(QStringLiteral("0-%1MPa").arg(i % 60));
        q.addBindValue(QString(QLatin1Char("ABC"[i % 3])));
        q.addBindValue(QStringLiteral("计量"));
        q.addBindValue(QStringLiteral("2023-%1-01").arg(1 + i % 12, 2, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("2023-%1-15").arg(1 + i % 12, 2, 10, QLatin1Char('0')));
        q.exec();
    }
    dm->ADOC.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;

    QTemporaryDir dir;
    QFile::copy(QStringLiteral(QK_DB_TEMPLATE_DIR "/DB.db"), dir.filePath(QStringLiteral("DB.db")));
    QFile::copy(QStringLiteral(QK_DB_TEMPLATE_DIR "/copy.db"), dir.filePath(QStringLiteral("copy.db")));
    QFile::copy(QStringLiteral(QK_SOURCE_DIR "/db/sysfile.ini"), dir.filePath(QStringLiteral("sysfile.ini")));
    for (const QString &name : QDir(dir.path()).entryList(QDir::Files))
        QFile::setPermissions(dir.filePath(name), QFile::ReadOwner | QFile::WriteOwner);
    SetExeDir(dir.path());
    Tdm data;
    dm = &data;
    if (!data.DataModuleCreate()) {
        std::fprintf(stderr, "database did not open\n");
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    fillAssets(count);
    std::printf("filled %d assets in %lld ms\n", count, timer.elapsed());

    timer.restart();
    Tfmsbxx list;
    list.resize(1400, 900);
    list.show();
    QApplication::processEvents();
    std::printf("asset list open and drawn: %lld ms (%d rows fetched of %d)\n", timer.elapsed(), list.q_sbxx->rowCount(), count);

    timer.restart();
    list.keywordEdit->setText(QStringLiteral("Y-42"));
    list.FindAssets();
    QApplication::processEvents();
    std::printf("keyword search: %lld ms\n", timer.elapsed());

    timer.restart();
    list.grid->scrollToBottom();
    QApplication::processEvents();
    std::printf("scroll to the end of the search result: %lld ms\n", timer.elapsed());
    return 0;
}
