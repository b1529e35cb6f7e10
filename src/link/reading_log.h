#pragma once
// Rows of the in-memory reading logs of the data module (Tdm::rmcl(1..12): columns f, dw,
// f1..f16, sj), appended by the parsers as readings arrive.
//
// A log takes rows only while a window has it open. A window that shows log n calls
// OpenReadingLog(n) when it opens (emptying the log first when it starts afresh) and
// CloseReadingLog(n) when it closes, or holds a ReadingLogUse for as long as it is shown.
// Readings that arrive while no window has the log open change the link's values but add no
// row, so a calibrator that keeps reporting cannot make a log grow without bound. Opens are
// counted: a log two windows show stays open until both have closed it.
#include <QHash>
#include <QString>

class QStandardItemModel;

// Log n of the data module, nullptr outside 1..12 or without a data module.
QStandardItemModel *ReadingLog(int log);
void OpenReadingLog(int log);
void CloseReadingLog(int log);
bool ReadingLogOpen(int log);

// Keeps a log open while it lives.
class ReadingLogUse {
public:
    explicit ReadingLogUse(int log) : log_(log) { OpenReadingLog(log_); }
    ~ReadingLogUse() { CloseReadingLog(log_); }
    ReadingLogUse(const ReadingLogUse &) = delete;
    ReadingLogUse &operator=(const ReadingLogUse &) = delete;

private:
    int log_;
};

// "yyyy-mm-dd hh:nn:ss:zzz" of now, as the logs keep their time column.
QString ReadingLogTime();
// Appends one row to log n while it is open; fields not named stay empty, names that are no
// column are ignored. Returns the log's row count afterwards (0 without a log).
int AppendReadingLogRow(int log, const QHash<QString, QString> &fields);
