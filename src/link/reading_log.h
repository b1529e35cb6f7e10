#pragma once
// Rows of the in-memory reading logs of the data module (Tdm::rmcl: columns f, dw, f1..f16,
// sj), appended by the parsers while a real-time window is open.
#include <QHash>
#include <QString>

class QStandardItemModel;

// "yyyy-mm-dd hh:nn:ss:zzz" of now, as the logs keep their time column.
QString ReadingLogTime();
// Appends one row; fields not named stay empty, names that are no column are ignored.
// Returns the log's row count afterwards (0 without a log).
int AppendReadingLogRow(QStandardItemModel *log, const QHash<QString, QString> &fields);
