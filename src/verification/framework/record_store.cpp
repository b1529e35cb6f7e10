#include "record_store.h"

#include "dblink.h"
#include "publicfun.h"
#include "report_fields.h"
#include "calibrator_state.h"

#include <QLoggingCategory>
#include <QSqlField>
#include <QSqlQuery>

Q_LOGGING_CATEGORY(lcStore, "verification.store", QtWarningMsg)

QString StoredDateTime(const QDateTime &when)
{
    return when.toString(QLatin1String(kStoredDateTimeFormat));
}

QDateTime ParseStoredDateTime(const QString &text)
{
    const QString trimmed = text.trimmed();
    QDateTime when = QDateTime::fromString(trimmed, QLatin1String(kStoredDateTimeFormat));
    if (!when.isValid())
        when = QDateTime(QDate::fromString(trimmed.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return when;
}

QDateTime ValidUntil(const QDateTime &from, int months)
{
    // QDate::addMonths clamps the day to the target month's last day (2024-02-29 + 12 months
    // is 2025-02-28), then the day before.
    return QDateTime(from.date().addMonths(months).addDays(-1), from.time());
}

QDateTime ShiftValidUntil(const QDateTime &validUntil, int months)
{
    return QDateTime(validUntil.date().addMonths(months), validUntil.time());
}

QStringList ClassVerdictItems(const QStringList &items, const QString &classText, const QString &suffix)
{
    static const QString mark = QStringLiteral("符合");
    QStringList result;
    result.reserve(items.size());
    for (const QString &item : items) {
        const int at = item.indexOf(mark);
        result << (at < 0 ? item : item.left(at + mark.size()) + classText + suffix);
    }
    return result;
}

QString RangeText(const QString &lower, const QString &upper, const QString &unit, bool bracketed)
{
    const QString span = lower + QStringLiteral("～") + upper;
    return bracketed ? QLatin1Char('(') + span + QLatin1Char(')') + unit : span + unit;
}

QString TaskKindCertificate(int box)
{
    switch (box) {
    case 0: return QStringLiteral("检定证书");
    case 1: return QStringLiteral("校准证书");
    case 2: return QStringLiteral("检测报告");
    }
    return QString();
}

QStringList GraduationNames(const TBjb &link)
{
    QStringList names;
    if (!link.OutputTypes)
        return names;
    for (const tdw &type : *link.OutputTypes) {
        if (type.Name.contains(QStringLiteral("热电")))
            names << type.Name;
    }
    return names;
}

// --- MemoryTable -----------------------------------------------------------------------------------

MemoryTable::MemoryTable(const QStringList &columns, const QStringList &titles, QObject *parent)
    : QAbstractTableModel(parent)
    , columns_(columns)
    , titles_(titles)
{
}

int MemoryTable::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int MemoryTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant MemoryTable::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return rows_.value(index.row()).value(index.column());
}

bool MemoryTable::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.row() >= rows_.size())
        return false;
    // Typing into a row makes it the pending one, as a dataset goes into edit.
    if (pending_ != index.row())
        beginEdit(index.row());
    rows_[index.row()][index.column()] = value.toString();
    Q_EMIT dataChanged(index, index);
    return true;
}

Qt::ItemFlags MemoryTable::flags(const QModelIndex &index) const
{
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

QVariant MemoryTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == reportfields::kFieldNameRole)
        return columns_.value(section);
    if (orientation == Qt::Horizontal && role == reportfields::kTagRole)
        return bindable_.contains(columns_.value(section)) ? QVariant(901) : QVariant();
    if (orientation == Qt::Horizontal && role == reportfields::kLeadRowRole) {
        const std::optional<QStringList> lead = reportLead_ ? reportLead_() : std::nullopt;
        return lead ? QVariant(lead->value(section)) : QVariant();
    }
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return titles_.value(section, columns_.value(section));
}

QString MemoryTable::value(int row, const QString &column) const
{
    return rows_.value(row).value(columns_.indexOf(column));
}

void MemoryTable::setValue(int row, const QString &column, const QString &text)
{
    const int c = columns_.indexOf(column);
    if (row < 0 || row >= rows_.size() || c < 0)
        return;
    rows_[row][c] = text;
    Q_EMIT dataChanged(index(row, c), index(row, c));
}

int MemoryTable::appendRow(const QStringList &values)
{
    QStringList row = values.mid(0, columns_.size());
    while (row.size() < columns_.size())
        row << QString();
    const int at = int(rows_.size());
    beginInsertRows({}, at, at);
    rows_ << row;
    endInsertRows();
    return at;
}

void MemoryTable::removeRowAt(int row)
{
    if (row < 0 || row >= rows_.size())
        return;
    if (pending_ == row)
        pending_ = -1;
    else if (pending_ > row)
        --pending_;
    beginRemoveRows({}, row, row);
    rows_.removeAt(row);
    endRemoveRows();
}

void MemoryTable::clearRows()
{
    beginResetModel();
    rows_.clear();
    pending_ = -1;
    endResetModel();
}

int MemoryTable::insertPending()
{
    post();
    pending_ = appendRow();
    pendingIsNew_ = true;
    return pending_;
}

void MemoryTable::beginEdit(int row)
{
    if (pending_ == row || row < 0 || row >= rows_.size())
        return;
    post();
    pending_ = row;
    pendingIsNew_ = false;
    original_ = rows_.value(row);
}

void MemoryTable::post()
{
    pending_ = -1;
}

void MemoryTable::cancel()
{
    if (pending_ < 0)
        return;
    const int row = pending_;
    pending_ = -1;
    if (pendingIsNew_) {
        removeRowAt(row);
        return;
    }
    rows_[row] = original_;
    Q_EMIT dataChanged(index(row, 0), index(row, int(columns_.size()) - 1));
}

QStringList StandardColumns()
{
    return {QStringLiteral("mc"), QStringLiteral("xh"), QStringLiteral("bh"), QStringLiteral("lc"),
            QStringLiteral("jddj"), QStringLiteral("zhbh"), QStringLiteral("zhyxq")};
}

QStringList StandardTableColumns()
{
    return {QStringLiteral("bzbmc"), QStringLiteral("bzbgg"), QStringLiteral("bzbbh"), QStringLiteral("bzbclfw"),
            QStringLiteral("bzbclbqdd"), QStringLiteral("bzbclbzzsbh"), QStringLiteral("bzbyxq")};
}

QStringList StandardTitles()
{
    return {QStringLiteral("标准设备名称"), QStringLiteral("型号规格"), QStringLiteral("设备编号"),
            QStringLiteral("量程范围"), QStringLiteral("不确定度"), QStringLiteral("证书编号"),
            QStringLiteral("证书有效期")};
}

// --- VerificationRecord --------------------------------------------------------------------------

int VerificationRecord::id() const
{
    const QVariant value = master.value(QStringLiteral("id"));
    return value.isNull() ? 0 : value.toInt();
}

QString VerificationRecord::text(const QString &column) const
{
    return master.value(column).toString();
}

void VerificationRecord::setText(const QString &column, const QString &text)
{
    setValue(column, text);
}

void VerificationRecord::setValue(const QString &column, const QVariant &value)
{
    if (master.indexOf(column) >= 0) {
        master.setValue(column, value);
        return;
    }
    // Nothing is lost by an empty value; any other would be, so the save is refused.
    if (value.isNull() || value.toString().isEmpty() || unstoredColumns.contains(column))
        return;
    qCWarning(lcStore) << "value for a column szwd lacks:" << column;
    unstoredColumns << column;
}

QString MissingColumnsText(const VerificationRecord &record)
{
    return QStringLiteral("数据库的表 szwd 缺少字段：%1，本次没有保存任何内容，窗口中的数据仍在。"
                          "请重新启动本系统以完成数据库升级后再保存！")
        .arg(record.unstoredColumns.join(QStringLiteral("、")));
}

MemoryTable *VerificationRecord::reading(const QString &memoryName, const VerificationConfig &config) const
{
    for (int i = 0; i < config.detailTables.size() && i < int(readings.size()); ++i) {
        if (config.detailTables.at(i).memoryName == memoryName || config.detailTables.at(i).table == memoryName)
            return readings.at(i).get();
    }
    return nullptr;
}

RecordDefaults DefaultsFromDataModule()
{
    RecordDefaults defaults;
    if (dm) {
        defaults.ambientTemp = dm->AmbientTemp;
        defaults.humidity = dm->Humidity;
        defaults.inspector = dm->Inspector;
        defaults.reviewer = dm->Reviewer;
    }
    return defaults;
}

// --- RecordStore -------------------------------------------------------------------------------------

namespace {

const QString kMaster = QStringLiteral("szwd");
const QString kStandards = QStringLiteral("szwd_bzj");

bool safeNames(const QStringList &names)
{
    for (const QString &name : names) {
        if (!Tdm::IsSafeIdentifier(name))
            return false;
    }
    return true;
}

QString columnList(const QStringList &names)
{
    QStringList quoted;
    quoted.reserve(names.size());
    for (const QString &name : names)
        quoted << QuoteIdentifier(name);
    return quoted.join(QStringLiteral(", "));
}

QString placeholders(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

// Rows the last statement on the connection changed; -1 when it cannot be read.
int changedRows()
{
    QSqlQuery query(dm->ADOC);
    if (!dm->OpenQuery(query, QStringLiteral("select changes()")) || !query.next())
        return -1;
    return query.value(0).toInt();
}

} // namespace

RecordStore::RecordStore(const VerificationConfig &config)
    : config_(config)
{
    // Table and column names of a module come from its fixed configuration; a name that is
    // not a plain identifier is a programming error and is dropped rather than put into SQL.
    QList<DetailTable> safe;
    for (const DetailTable &detail : std::as_const(config_.detailTables)) {
        if (Tdm::IsSafeIdentifier(detail.table) && safeNames(detail.columns))
            safe << detail;
        else
            qCWarning(lcStore) << "reading table left out, bad name:" << detail.table;
    }
    config_.detailTables = safe;
    QStringList order;
    for (const QString &table : std::as_const(config_.deleteOrder)) {
        if (Tdm::IsSafeIdentifier(table))
            order << table;
    }
    if (order.isEmpty()) {
        for (const DetailTable &detail : std::as_const(config_.detailTables))
            order << detail.table;
    }
    config_.deleteOrder = order;
    QStringList extras;
    for (const QString &column : std::as_const(config_.deviceTypeExtras)) {
        if (Tdm::IsSafeIdentifier(column))
            extras << column;
    }
    config_.deviceTypeExtras = extras;
    if (!Tdm::IsSafeIdentifier(config_.listChoice.column))
        config_.listChoice.column.clear();
}

ListFilter RecordStore::Filter(const QDate &start, const QDate &end, const QString &keyword, const QString &choice) const
{
    ListFilter filter;
    // From the start day (its date alone sorts before any time of that day) up to and
    // including 0:00 of the day after the end day.
    filter.rangeWhere = QStringLiteral("djlx=? and jdrq>=? and jdrq<=?");
    filter.rangeParams = {config_.djlx, start.toString(QStringLiteral("yyyy-MM-dd")),
                          StoredDateTime(QDateTime(end.addDays(1), QTime(0, 0)))};
    if (!config_.listCondition.isEmpty()) {
        filter.rangeWhere += QStringLiteral(" and (") + config_.listCondition + QLatin1Char(')');
        filter.rangeCount = QStringLiteral("select count(*) from szwd indexed by idx_szwd_djlx_jdrq where ") + filter.rangeWhere;
        filter.rangeCountParams = filter.rangeParams;
    } else {
        // The days from the start up to the day after the end are counted whole in
        // szwd_day_count, that day's first instant on the date index. A stored date compares
        // with a date (10 characters) as its first 10 characters do, each being a prefix of
        // it: it is at or after the start exactly when its day is, and before the day after
        // the end exactly when its day is; at or after that day and not past its 0:00, its day
        // is that day. Whatever jdrq holds, the sum is the rows' count. (The later of the start
        // and that day bounds the index's walk; two bounds would leave it to the start.)
        const QString dayAfter = filter.rangeParams.at(2).toString().left(10);
        filter.rangeCount = QStringLiteral("select (select coalesce(sum(n), 0) from szwd_day_count where djlx=? and day>=? and day<?)"
                                           " + (select count(*) from szwd indexed by idx_szwd_djlx_jdrq where djlx=? "
                                           "and jdrq>=max(?, ?) and jdrq<=?)");
        filter.rangeCountParams = {config_.djlx, filter.rangeParams.at(1), dayAfter, config_.djlx, filter.rangeParams.at(1),
                                   dayAfter, filter.rangeParams.at(2)};
    }
    if (!IsBlank(keyword)) {
        // The keyword as typed, matched literally inside any of the five columns.
        const QString pattern = QLatin1Char('%') + EscapeLike(keyword) + QLatin1Char('%');
        QStringList terms;
        for (const char *column : {"sbmc", "xhgg", "wtdw", "zzcj", "sbbh"}) {
            terms << QStringLiteral("%1 like ? escape '\\'").arg(QLatin1String(column));
            filter.keywordParams << pattern;
        }
        filter.keywordWhere = QLatin1Char('(') + terms.join(QStringLiteral(" or ")) + QLatin1Char(')');
        filter.indexQuery = KeywordIndexQuery(keyword);
        filter.keywordIndexed = !filter.indexQuery.isEmpty();
        filter.keywordIndexAlone = filter.keywordIndexed && KeywordIndexDecides(keyword) && config_.listCondition.isEmpty();
    }
    const ListChoiceFilter &box = config_.listChoice;
    if (!box.column.isEmpty() && choice != box.allText) {
        // The choice as typed or picked, compared whole.
        if (!filter.keywordWhere.isEmpty())
            filter.keywordWhere += QStringLiteral(" and ");
        filter.keywordWhere += QuoteIdentifier(box.column) + QStringLiteral("=?");
        filter.keywordIndexAlone = false;
        filter.keywordParams << choice;
    }
    return filter;
}

QString KeywordIndexQuery(const QString &keyword)
{
    // The index cuts texts into pieces of three characters (code points, not UTF-16 units); a
    // phrase of the keyword's pieces in a row matches where the keyword stands in a column.
    if (keyword.toUcs4().size() < 3 || keyword.contains(QChar(0)))
        return QString();
    QString phrase = keyword;
    phrase.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + phrase + QLatin1Char('"');
}

bool KeywordIndexDecides(const QString &keyword)
{
    // The index finds a keyword in a column when the column's text holds it with both folded by
    // Unicode's case rules; LIKE, when it holds it with A-Z alone folded. A character of no case
    // is its own fold, and no other character folds onto it (folding maps a cased letter onto a
    // cased letter); with no letter A-Z either, both compare every character as it stands, so
    // they find the same rows. Letters of no case are the "other letters" (Chinese, Japanese
    // kana...); digits, punctuation and spaces have none. A letter A-Z does not qualify: the
    // Kelvin sign folds onto k, the long s onto s. Nor do symbols: the circled letters are cased.
    if (KeywordIndexQuery(keyword).isEmpty())
        return false;
    for (const char32_t c : keyword.toUcs4()) {
        if (c < 0x80) {
            if (QChar::isLetter(c))
                return false;
            continue;
        }
        switch (QChar::category(c)) {
        case QChar::Letter_Other:
        case QChar::Number_DecimalDigit:
        case QChar::Punctuation_Connector:
        case QChar::Punctuation_Dash:
        case QChar::Punctuation_Open:
        case QChar::Punctuation_Close:
        case QChar::Punctuation_InitialQuote:
        case QChar::Punctuation_FinalQuote:
        case QChar::Punctuation_Other:
        case QChar::Separator_Space:
            break;
        default:
            return false;
        }
    }
    return true;
}

void RecordStore::PrepareTables(VerificationRecord &record) const
{
    record.standards = std::make_unique<MemoryTable>(StandardColumns(), StandardTitles());
    record.standards->setBindableColumns({QStringLiteral("mc"), QStringLiteral("xh"), QStringLiteral("lc"),
                                          QStringLiteral("jddj"), QStringLiteral("zhbh"), QStringLiteral("zhyxq")});
    record.readings.clear();
    for (const DetailTable &detail : config_.detailTables)
        record.readings.push_back(std::make_unique<MemoryTable>(detail.columns));
}

bool RecordStore::LoadRecord(VerificationRecord &record, int recordId, int editMode, const QDateTime &now,
                             const RecordDefaults &defaults) const
{
    QSqlQuery query(dm->ADOC);
    if (!dm->OpenQuery(query, QStringLiteral("select * from szwd where id=?"), {recordId}))
        return false;
    record.master = query.record();
    record.unstoredColumns.clear();
    const bool found = query.next();
    if (found)
        record.master = query.record();
    query.finish();
    PrepareTables(record);

    if (editMode != 0) {
        if (!found) {
            qCWarning(lcStore) << "record to edit is gone:" << recordId;
            return false;
        }
        record.isNew = false;
        return loadDetailRows(record, recordId, recordId);
    }

    // A new record: every field empty, then the numbers, the defaults, and for a copy the
    // source's fields over them.
    record.isNew = true;
    record.master.clearValues();
    record.proposedOn = now.date();
    record.proposedZsbh = dm->NextSeriesCode(codeseries::kCertificate, now.date());
    record.proposedJlbh = dm->NextSeriesCode(codeseries::kRecord, now.date());
    record.setText(QStringLiteral("zsbh"), record.proposedZsbh);
    record.setText(QStringLiteral("jlbh"), record.proposedJlbh);

    record.setText(QStringLiteral("djlx"), config_.djlx);
    record.setText(QStringLiteral("jdrq"), StoredDateTime(now));
    record.setText(QStringLiteral("jsrq"), StoredDateTime(ValidUntil(now, config_.validMonths)));
    record.setText(QStringLiteral("hjwd"), defaults.ambientTemp + QStringLiteral("℃"));
    record.setText(QStringLiteral("hjsd"), defaults.humidity + QStringLiteral("%RH"));
    record.setText(QStringLiteral("wg"), QStringLiteral("合格"));
    record.setText(QStringLiteral("jydz"), QStringLiteral(">20MΩ"));
    record.setText(QStringLiteral("jyqd"), QStringLiteral("无击穿"));
    record.setText(QStringLiteral("jdry"), defaults.inspector);
    record.setText(QStringLiteral("fhry"), defaults.reviewer);
    for (const auto &[column, value] : config_.defaults)
        record.setValue(column, value);

    if (recordId > 0) {
        if (!dm->OpenQuery(dm->q_copy, QStringLiteral("select * from szwd where id=?"), {recordId}))
            return false;
        if (!dm->q_copy.next()) {
            qCWarning(lcStore) << "source record of a copy is gone:" << recordId;
            return false;
        }
        Tdm::CopyRecordFields(dm->q_copy.record(), record.master);
        dm->q_copy.finish();
        return loadDetailRows(record, recordId, 0);
    }
    return true;
}

bool RecordStore::loadDetailRows(VerificationRecord &record, int recordId, int ownId) const
{
    QSqlQuery query(dm->ADOC);
    const QStringList tableColumns = StandardTableColumns();
    if (!dm->OpenQuery(query, QStringLiteral("select %1 from szwd_bzj where fid=? order by id").arg(columnList(tableColumns)),
                       {recordId}))
        return false;
    while (query.next()) {
        QStringList values;
        for (int c = 0; c < tableColumns.size(); ++c)
            values << query.value(c).toString();
        record.standards->appendRow(values);
    }
    for (int t = 0; t < config_.detailTables.size(); ++t) {
        const DetailTable &detail = config_.detailTables.at(t);
        if (detail.deleteOnly)
            continue;
        // A new record (a copy too) has no rows of its own yet.
        const int fid = detail.ownRowsOnly ? ownId : recordId;
        if (fid <= 0)
            continue;
        if (!dm->OpenQuery(query, QStringLiteral("select %1 from %2 where fid=? order by id")
                                      .arg(columnList(detail.columns), QuoteIdentifier(detail.table)),
                           {fid}))
            return false;
        MemoryTable &rows = *record.readings.at(t);
        while (query.next()) {
            QStringList values;
            for (int c = 0; c < detail.columns.size(); ++c)
                values << query.value(c).toString();
            rows.appendRow(values);
        }
    }
    return true;
}

bool RecordStore::ensureNumbers(VerificationRecord &record) const
{
    // Numbers are proposed when the editor opens but only drawn here, inside the save: when
    // another record has taken a proposed number meanwhile, the next free one is drawn, and a
    // drawn number is never handed out again. A number the operator typed is kept (as stored).
    struct Scheme {
        const CodeSeries &series;
        QString proposed;
    };
    const Scheme schemes[] = {{codeseries::kCertificate, record.proposedZsbh}, {codeseries::kRecord, record.proposedJlbh}};
    const QDate day = record.proposedOn.isValid() ? record.proposedOn : QDate::currentDate();
    for (const Scheme &scheme : schemes) {
        const QString column = QLatin1String(scheme.series.column);
        const QString shown = record.text(column);
        if (shown != scheme.proposed)
            continue;
        const QString next = dm->NextSeriesCode(scheme.series, day, CodeUse::Draw);
        if (next.isEmpty())
            return false; // the counter is full; the user has been told
        record.setText(column, next);
    }
    return true;
}

bool RecordStore::numbersFree(const VerificationRecord &record, StoreFailure *why) const
{
    // Numbers are stored and compared without surrounding blanks (StoredNumber), across every
    // module: a certificate number names one record whichever module made it. Stored that way,
    // the comparison is exact and uses the column's index.
    struct Number {
        const char *column;
        StoreFailure taken;
    };
    const Number numbers[] = {{"zsbh", StoreFailure::CertificateNumberTaken},
                              {"jlbh", StoreFailure::RecordNumberTaken}};
    QSqlQuery query(dm->ADOC);
    // An edited record that keeps the number it was stored with is not asked again, so a pair
    // of records that came to share a number before this check existed can still be saved.
    QSqlRecord stored;
    if (!record.isNew) {
        if (!dm->OpenQuery(query, QStringLiteral("select zsbh, jlbh from szwd where id=?"), {record.id()})) {
            *why = StoreFailure::Database;
            return false;
        }
        if (query.next())
            stored = query.record();
    }
    for (const Number &number : numbers) {
        const QString column = QLatin1String(number.column);
        const QString text = StoredNumber(record.text(column));
        if (text.isEmpty() || (!stored.isEmpty() && StoredNumber(stored.value(column).toString()) == text))
            continue;
        const QString statement = QStringLiteral("select exists (select 1 from szwd where %1=? and id<>?)").arg(column);
        if (!dm->OpenQuery(query, statement, {text, record.isNew ? 0 : record.id()}) || !query.next()) {
            *why = StoreFailure::Database;
            return false;
        }
        if (query.value(0).toInt() > 0) {
            *why = number.taken;
            return false;
        }
    }
    return true;
}

bool RecordStore::writeMaster(VerificationRecord &record, int &id, bool *gone) const
{
    QStringList names;
    QVariantList values;
    for (int i = 0; i < record.master.count(); ++i) {
        const QString name = record.master.fieldName(i);
        if (name.compare(QStringLiteral("id"), Qt::CaseInsensitive) == 0)
            continue;
        names << name;
        values << record.master.value(i);
    }
    if (record.isNew) {
        if (!dm->ExecSql(QStringLiteral("insert into szwd (%1) values (%2)").arg(columnList(names), placeholders(int(names.size()))),
                         values))
            return false;
        QSqlQuery last(dm->ADOC);
        if (!dm->OpenQuery(last, QStringLiteral("select last_insert_rowid()")) || !last.next())
            return false;
        id = last.value(0).toInt();
        return id > 0;
    }
    id = record.id();
    QStringList sets;
    for (const QString &name : std::as_const(names))
        sets << QuoteIdentifier(name) + QStringLiteral("=?");
    values << id;
    if (!dm->ExecSql(QStringLiteral("update szwd set %1 where id=?").arg(sets.join(QStringLiteral(", "))), values))
        return false;
    // Deleted elsewhere since it was opened: the update found no row to change.
    *gone = changedRows() != 1;
    return !*gone;
}

bool RecordStore::registerDeviceType(const VerificationRecord &record) const
{
    // The catalogue lists instruments by name (its own editor refuses a row without one): a
    // record saved with no name adds nothing.
    if (IsBlank(record.text(QStringLiteral("sbmc"))))
        return true;
    QSqlQuery query(dm->ADOC);
    // Looked up by the column the number is stored in, so a saved instrument is found again.
    const QString key = config_.deviceNumberInBh ? QStringLiteral("bh") : QStringLiteral("mc");
    if (!dm->OpenQuery(query, QStringLiteral("select count(*) from sjb where %1=? and xhgg=?").arg(key),
                       {record.text(QStringLiteral("sbmc")), record.text(QStringLiteral("xhgg"))})
        || !query.next())
        return false;
    if (query.value(0).toInt() > 0)
        return true;
    query.finish();
    QStringList names{QStringLiteral("mc"), QStringLiteral("bh"), QStringLiteral("xhgg"), QStringLiteral("zzdw"),
                      QStringLiteral("lc0"), QStringLiteral("lc1"), QStringLiteral("lcdw")};
    QVariantList values{record.text(QStringLiteral("sbmc")),
                        record.text(config_.deviceNumberInBh ? QStringLiteral("sbmc") : QStringLiteral("sbbh")),
                        record.text(QStringLiteral("xhgg")), record.text(QStringLiteral("zzcj")),
                        record.text(QStringLiteral("lc0")),  record.text(QStringLiteral("lc1")),
                        record.text(QStringLiteral("lcdw"))};
    for (const QString &column : config_.deviceTypeExtras) {
        names << column;
        values << record.text(column);
    }
    return dm->ExecSql(QStringLiteral("insert into sjb (%1) values (%2)").arg(columnList(names), placeholders(int(names.size()))),
                       values);
}

bool RecordStore::writeRows(const QString &table, const QStringList &tableColumns, const MemoryTable &rows,
                            const QStringList &memoryColumns, int fid) const
{
    if (!dm->ExecSql(QStringLiteral("delete from %1 where fid=?").arg(QuoteIdentifier(table)), {fid}))
        return false;
    const QString insert = QStringLiteral("insert into %1 (fid, %2) values (?, %3)")
                               .arg(QuoteIdentifier(table), columnList(tableColumns), placeholders(int(tableColumns.size())));
    for (int r = 0; r < rows.rowCount(); ++r) {
        QVariantList values{fid};
        for (const QString &column : memoryColumns)
            values << rows.value(r, column);
        if (!dm->ExecSql(insert, values))
            return false;
    }
    return true;
}

bool RecordStore::writeDetail(const DetailTable &detail, const MemoryTable &rows, int fid) const
{
    if (detail.deleteOnly)
        return true;
    if (detail.singleRowInPlace)
        return writeRowInPlace(detail, rows, fid);
    if (detail.fixedRows <= 0)
        return writeRows(detail.table, detail.columns, rows, detail.columns, fid);
    // Exactly fixedRows rows: the first ones held, then empty ones.
    MemoryTable fixed(detail.columns);
    for (int r = 0; r < detail.fixedRows; ++r)
        fixed.appendRow(r < rows.rowCount() ? rows.row(r) : QStringList());
    return writeRows(detail.table, detail.columns, fixed, detail.columns, fid);
}

bool RecordStore::writeRowInPlace(const DetailTable &detail, const MemoryTable &rows, int fid) const
{
    if (rows.rowCount() == 0)
        return true; // the record has no row yet; one it has stays as it is
    QSqlQuery query(dm->ADOC);
    if (!dm->OpenQuery(query, QStringLiteral("select min(id) from %1 where fid=?").arg(QuoteIdentifier(detail.table)), {fid})
        || !query.next())
        return false;
    const QVariant existing = query.value(0);
    query.finish();
    QVariantList values;
    for (const QString &column : detail.columns)
        values << rows.value(0, column);
    if (existing.isNull()) {
        return dm->ExecSql(QStringLiteral("insert into %1 (fid, %2) values (?, %3)")
                               .arg(QuoteIdentifier(detail.table), columnList(detail.columns),
                                    placeholders(int(detail.columns.size()))),
                           QVariantList{fid} + values);
    }
    QStringList sets;
    for (const QString &column : detail.columns)
        sets << QuoteIdentifier(column) + QStringLiteral("=?");
    values << existing;
    return dm->ExecSql(
        QStringLiteral("update %1 set %2 where id=?").arg(QuoteIdentifier(detail.table), sets.join(QStringLiteral(", "))),
        values);
}

bool RecordStore::SaveRecord(VerificationRecord &record, StoreFailure *why) const
{
    if (!record.standards)
        PrepareTables(record);
    if (!record.unstoredColumns.isEmpty()) {
        if (why)
            *why = StoreFailure::MissingColumns;
        return false;
    }
    const QSqlRecord before = record.master;
    // A typed number is stored as the draw and the checks compare it.
    for (const char *column : {"zsbh", "jlbh"}) {
        const QString name = QLatin1String(column);
        if (record.master.indexOf(name) >= 0 && !record.master.isNull(name))
            record.master.setValue(name, StoredNumber(record.text(name)));
    }
    DbTransaction transaction(dm->ADOC);
    bool ok = transaction.active();
    int id = 0;
    bool gone = false;
    StoreFailure taken = StoreFailure::None;
    ok = ok && (!record.isNew || ensureNumbers(record));
    ok = ok && numbersFree(record, &taken);
    ok = ok && writeMaster(record, id, &gone);
    ok = ok && registerDeviceType(record);
    ok = ok && writeRows(kStandards, StandardTableColumns(), *record.standards, StandardColumns(), id);
    for (int t = 0; ok && t < config_.detailTables.size(); ++t)
        ok = writeDetail(config_.detailTables.at(t), *record.readings.at(t), id);
    ok = ok && transaction.commit();
    if (!ok) {
        // The transaction rolled back: the record is what it was before, so a second save
        // writes all of it again (a new record as new, with the numbers it showed).
        record.master = before;
        if (why)
            *why = taken != StoreFailure::None ? taken : gone ? StoreFailure::RecordGone : StoreFailure::Database;
        return false;
    }
    record.master.setValue(QStringLiteral("id"), id);
    record.isNew = false;
    if (why)
        *why = StoreFailure::None;
    return true;
}

bool RecordStore::DeleteRecord(int id, StoreFailure *why) const
{
    if (why)
        *why = StoreFailure::Database;
    DbTransaction transaction(dm->ADOC);
    if (!transaction.active())
        return false;
    for (const QString &table : config_.deleteOrder) {
        if (!dm->ExecSql(QStringLiteral("delete from %1 where fid=?").arg(QuoteIdentifier(table)), {id}))
            return false;
    }
    if (!dm->ExecSql(QStringLiteral("delete from szwd_bzj where fid=?"), {id}))
        return false;
    if (!dm->ExecSql(QStringLiteral("delete from szwd where id=?"), {id}))
        return false;
    if (changedRows() != 1) {
        // Gone already (deleted elsewhere): nothing was deleted here, and none of it is kept.
        if (why)
            *why = StoreFailure::RecordGone;
        return false;
    }
    if (!transaction.commit())
        return false;
    if (why)
        *why = StoreFailure::None;
    return true;
}
