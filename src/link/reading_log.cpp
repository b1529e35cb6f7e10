#include "reading_log.h"

#include <QDateTime>
#include <QStandardItem>
#include <QStandardItemModel>

QString ReadingLogTime()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss:zzz"));
}

int AppendReadingLogRow(QStandardItemModel *log, const QHash<QString, QString> &fields)
{
    if (!log)
        return 0;
    QList<QStandardItem *> row;
    for (int c = 0; c < log->columnCount(); ++c) {
        const QStandardItem *header = log->horizontalHeaderItem(c);
        row << new QStandardItem(header ? fields.value(header->text()) : QString());
    }
    log->appendRow(row);
    return log->rowCount();
}
