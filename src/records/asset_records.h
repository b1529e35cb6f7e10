#pragma once
// The three kinds of record kept per asset (maintenance sbwh, inspection-sending sbsj, repair
// sbwx): what each kind is called, its numbering, save checks, lists by asset and by date, and
// the maintenance and sending plans over the assets' due dates. No widgets.
#include "asset_register.h"

enum class RecordKind { Maintenance, Sending, Repair };
inline constexpr RecordKind kRecordKinds[] = {RecordKind::Maintenance, RecordKind::Sending, RecordKind::Repair};

struct RecordKindInfo {
    QString table;
    QString prefix;       // number prefix: WH, SJ, WX
    QString dateColumn;   // zdrq or rq
    QString editorCaption;
    QString tabCaption;   // the asset list's tab
    QString word;         // 维护单, 送检单, 维修单
    QString statsCaption; // the statistics window
    QString statsName;    // its object name (column widths are stored under it)
    QList<GridColumn> columns;
    QString notFound() const { return QStringLiteral("没有找到%1可供修改或查看！").arg(word); }
    QString deleteQuestion() const { return QStringLiteral("确定要删除该%1吗？").arg(word); }
};
const RecordKindInfo &KindInfo(RecordKind kind);

// The kind's number: prefix + "yymmdd" + 3-digit counter (codeseries::kMaintenance, kSending, kRepair).
QString NextRecordNumber(RecordKind kind, const QDate &today = QDate::currentDate(), CodeUse use = CodeUse::Propose);

// The first failing save check; `assetNumber` is what the asset header shows.
std::optional<SaveProblem> CheckRecord(RecordKind kind, const QSqlRecord &record, const QString &assetNumber);

// The records of one asset, newest first; id first, then the tab's columns.
ListQuery RecordsOfAsset(RecordKind kind, int assetId);
// All records of the range, oldest first (the statistics windows).
ListQuery RecordsInRange(RecordKind kind, const DateRange &range);
[[nodiscard]] bool DeleteRecord(RecordKind kind, int id);

enum class PlanKind { Maintenance, Sending };
struct PlanInfo {
    QString caption;
    QString name;
    QString dueColumn; // whrq or jlrq
    QList<GridColumn> columns;
};
const PlanInfo &PlanOf(PlanKind kind);
// The assets due in the range (bounds included), by category descending.
ListQuery PlanQuery(PlanKind kind, const DateRange &range);
