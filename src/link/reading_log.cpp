/*
 * Gates the rows of the reading logs by a count of opens kept as a property of each log's item
 * model. Opening, closing and appending look the model up afresh on each call and do nothing when
 * there is none.
 */
#include "reading_log.h"

#include "dblink.h"

#include <QDateTime>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QVariant>

namespace {
// The open count lives on the log itself, so a new data module starts with closed logs.
constexpr char kOpenCount[] = "readingLogOpenCount";

int openCount(const QStandardItemModel *model)
{
    // A log never opened has no such property; its invalid QVariant converts to 0, which means
    // closed.
    return model ? model->property(kOpenCount).toInt() : 0;
}
} // namespace

QStandardItemModel *ReadingLog(int log)
{
    return dm ? dm->rmcl(log) : nullptr;
}

void OpenReadingLog(int log)
{
    if (QStandardItemModel *model = ReadingLog(log))
        model->setProperty(kOpenCount, openCount(model) + 1);
}

void CloseReadingLog(int log)
{
    // Stopping at 0 keeps a surplus close harmless: at -1 the next open would only reach 0 and the
    // log would stay closed.
    if (QStandardItemModel *model = ReadingLog(log))
        model->setProperty(kOpenCount, std::max(0, openCount(model) - 1));
}

bool ReadingLogOpen(int log)
{
    return openCount(ReadingLog(log)) > 0;
}

QString ReadingLogTime()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss:zzz"));
}

int AppendReadingLogRow(int log, const QHash<QString, QString> &fields)
{
    QStandardItemModel *model = ReadingLog(log);
    if (!model)
        return 0;
    // A closed log returns its unchanged count, so the result alone does not tell whether a row
    // was added.
    if (openCount(model) <= 0)
        return model->rowCount();
    QList<QStandardItem *> row;
    for (int c = 0; c < model->columnCount(); ++c) {
        const QStandardItem *header = model->horizontalHeaderItem(c);
        // Columns are matched by header text; one without a header item still gets an empty cell,
        // so later values keep their place.
        row << new QStandardItem(header ? fields.value(header->text()) : QString());
    }
    // The model takes ownership of the new items.
    model->appendRow(row);
    return model->rowCount();
}
