#pragma once
// The verification record store: one szwd row per record (the module told by djlx), the
// standards used in szwd_bzj and the module's reading tables keyed by fid. Loading a record
// for the editor (numbers, defaults, copy of a source record, detail rows), saving it in one
// transaction, deleting it in one transaction, and the list's search statement live here,
// with no widget, so that every rule is tested without a window.
//
// Dates are stored as text "yyyy-MM-dd HH:mm:ss", so text order is date order and the list's
// date filter compares texts.
#include "verification_config.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QDateTime>
#include <QSqlRecord>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TBjb;

inline constexpr char kStoredDateTimeFormat[] = "yyyy-MM-dd HH:mm:ss";
QString StoredDateTime(const QDateTime &when);
// A stored date text as a date and time; the date alone ("yyyy-MM-dd") gives 0:00.
QDateTime ParseStoredDateTime(const QString &text);

// --- rules of the record's fields -------------------------------------------------------------

// The valid-until date of a record verified on `from`: `months` later (the day clamped to the
// month's last day) less one day.
QDateTime ValidUntil(const QDateTime &from, int months = 12);
// The valid-until date moved `months` (negative: back), the day clamped to the target month.
QDateTime ShiftValidUntil(const QDateTime &validUntil, int months);
// The conclusion items carrying the class: every item holding "符合" becomes its text up to and
// including the first "符合", the class text and the suffix; other items stay.
QStringList ClassVerdictItems(const QStringList &items, const QString &classText,
                              const QString &suffix = QStringLiteral(" 级"));
// The range text: "0～1.6MPa", or bracketed "(0～1.6)MPa".
QString RangeText(const QString &lower, const QString &upper, const QString &unit, bool bracketed);
// The certificate kind a ticked task box sets: 0 "检定", 1 "校准", 2 "检测".
QString TaskKindCertificate(int box);
// Names of the link's output types that are thermocouples or resistance thermometers, in
// order; empty without a list.
QStringList GraduationNames(const TBjb &link);

// --- memory tables ------------------------------------------------------------------------------

// Rows held in memory while the editor is open (R_bzj and the reading tables): text cells by
// column name, editable in a grid. One row at a time can be pending (inserted or changed)
// until posted or cancelled, as the standards navigator works.
class MemoryTable : public QAbstractTableModel {
    Q_OBJECT
public:
    MemoryTable(const QStringList &columns, const QStringList &titles = {}, QObject *parent = nullptr);

    const QStringList &columns() const { return columns_; }
    int columnOf(const QString &name) const { return columns_.indexOf(name); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Columns a report may bind: their header answers the field name and Tag 901, as the
    // report designer and the export read data-grid columns.
    void setBindableColumns(const QStringList &names) { bindable_ = names; }
    // A row a report puts before the table's rows: the lead gives each column's value, or
    // nothing (std::nullopt) when there is no such row now.
    using ReportLead = std::function<std::optional<QStringList>()>;
    void setReportLead(ReportLead lead) { reportLead_ = std::move(lead); }

    QString value(int row, const QString &column) const;
    void setValue(int row, const QString &column, const QString &text);
    QStringList row(int row) const { return rows_.value(row); }
    // Appends a row of values in column order (missing cells empty); returns its index.
    int appendRow(const QStringList &values = {});
    void removeRowAt(int row);
    void clearRows();

    // The navigator's pending row: begin (insert or edit), post, cancel.
    int insertPending();
    void beginEdit(int row);
    void post();
    void cancel();
    int pendingRow() const { return pending_; }

private:
    QStringList bindable_;
    ReportLead reportLead_;
    QStringList columns_;
    QStringList titles_;
    QList<QStringList> rows_;
    int pending_ = -1;
    bool pendingIsNew_ = false;
    QStringList original_;
};

// The R_bzj columns and the szwd_bzj columns they are saved in.
QStringList StandardColumns();        // mc, xh, bh, lc, jddj, zhbh, zhyxq
QStringList StandardTableColumns();   // bzbmc, bzbgg, bzbbh, bzbclfw, bzbclbqdd, bzbclbzzsbh, bzbyxq
QStringList StandardTitles();

// --- one record -----------------------------------------------------------------------------

// A record as the editor holds it: the szwd row (all columns; id null until the record is
// stored), the standards and one memory table per reading table of the module.
struct VerificationRecord {
    QSqlRecord master;
    bool isNew = true;
    // The numbers proposed when the record was opened, and the day they were proposed for; the
    // save draws them for that day (another number when another record took them meanwhile).
    QString proposedZsbh;
    QString proposedJlbh;
    QDate proposedOn;
    // Columns given a value that the szwd table does not have: the save refuses the record
    // instead of dropping the values (a database whose upgrade did not run).
    QStringList unstoredColumns;
    std::unique_ptr<MemoryTable> standards;
    std::vector<std::unique_ptr<MemoryTable>> readings; // same order as the module's detail tables

    int id() const;
    QString text(const QString &column) const;
    void setText(const QString &column, const QString &text);
    void setValue(const QString &column, const QVariant &value);
    MemoryTable *reading(const QString &memoryName, const VerificationConfig &config) const;
};

// The common defaults of a new record (everything a module shares).
struct RecordDefaults {
    QString ambientTemp; // "25"
    QString humidity;    // "70"
    QString inspector;
    QString reviewer;
};
RecordDefaults DefaultsFromDataModule();

// The list's search: the rows of the module between two verification dates (from the start
// day 0:00 up to and including 0:00 of the day after the end), with a keyword when it is not
// blank in sbmc, xhgg, wtdw, zzcj or sbbh, and the module's choice; newest id first. The date
// part and the narrowing part (keyword, choice) are kept apart so the list can count the
// date range without its rows: by the day counts (szwd_day_count) when the module has no list
// condition, else on the date index.
//
// The keyword is matched with LIKE, "%" before and after it. A keyword of three characters or
// more first looks its records up in the keyword index (szwd_keyword), which finds every row
// the LIKE test can match and a few more (its case folding covers letters beyond A-Z); the LIKE
// test then decides, so the rows are those of the LIKE test alone. A keyword whose characters
// have no case (KeywordIndexDecides) is decided by the index alone: it finds the LIKE rows.
struct ListFilter {
    QString rangeWhere;  // without "where"
    QVariantList rangeParams;
    QString rangeCount;  // a statement whose one value is the count of the date range's rows
    QVariantList rangeCountParams;
    // The keyword's LIKE test and the choice, tested on the row; empty without either.
    QString keywordWhere;
    QVariantList keywordParams;
    // The keyword index finds every row keywordWhere's keyword can match (indexQuery is its
    // query): a keyword of three characters or more.
    bool keywordIndexed = false;
    QString indexQuery;
    // Besides the date range only the keyword index decides (KeywordIndexDecides, no choice, no
    // list condition): the records it finds are the rows keywordWhere lists.
    bool keywordIndexAlone = false;

    QString where() const { return keywordWhere.isEmpty() ? rangeWhere : rangeWhere + QStringLiteral(" and ") + keywordWhere; }
    QVariantList params() const { return rangeParams + keywordParams; }
};

// Why a save or a delete of the store wrote nothing.
enum class StoreFailure {
    None,
    Database,   // a statement failed; its error dialog has been shown
    RecordGone, // the record is no longer in the table (deleted elsewhere)
    CertificateNumberTaken, // the typed zsbh is another record's
    RecordNumberTaken,      // the typed jlbh is another record's
    MissingColumns,         // a value was set on a column szwd lacks (unstoredColumns)
};

// What the user is told when a record holds values for columns the database lacks.
QString MissingColumnsText(const VerificationRecord &record);

// The keyword as the keyword index's query (one phrase), or empty when the index cannot answer
// it: fewer than three characters (the index holds pieces of three), or a character its query
// cannot carry.
QString KeywordIndexQuery(const QString &keyword);

// Whether the keyword index finds exactly the rows the LIKE test matches for the keyword: it
// has a query, and no character of the keyword has a case (no letter A-Z either), so neither
// side folds anything.
bool KeywordIndexDecides(const QString &keyword);

class RecordStore {
public:
    explicit RecordStore(const VerificationConfig &config);

    const VerificationConfig &config() const { return config_; }

    // choice: the text of the module's choice box (nothing narrows while it reads its allText).
    ListFilter Filter(const QDate &start, const QDate &end, const QString &keyword, const QString &choice = QString()) const;

    // Opens the record for the editor. editMode 1: the row RecordId; 0: a new row numbered
    // and given the defaults, copied from RecordId when it is above 0. The detail rows are
    // those of RecordId (a copy carries the source's) as each table's options say. False
    // when the row cannot be read.
    bool LoadRecord(VerificationRecord &record, int recordId, int editMode, const QDateTime &now,
                    const RecordDefaults &defaults) const;

    // Writes the record in one transaction: the szwd row, the device catalogue, the standards
    // and the reading tables. On any failure everything is rolled back, the record is left as
    // it was (a new record stays new) and false is returned; nothing is shown but the failing
    // statement's error dialog, the caller says what it means (`why`). An edited record whose
    // row has gone meanwhile is such a failure: nothing is written under a missing record. So
    // is a certificate or record number that another record already holds (a record keeps its
    // own; a new number is drawn free). Typed numbers are stored without blanks around them.
    // A value set on a column the table lacks is refused (MissingColumns) before anything is
    // written.
    [[nodiscard]] bool SaveRecord(VerificationRecord &record, StoreFailure *why = nullptr) const;

    // Deletes the record with its reading rows and standards in one transaction; a record
    // that is gone already is a failure (RecordGone) and changes nothing.
    [[nodiscard]] bool DeleteRecord(int id, StoreFailure *why = nullptr) const;

    // Empty memory tables of the module's record (standards and readings).
    void PrepareTables(VerificationRecord &record) const;

private:
    // ownId: the record's own id (0 for a new record or a copy).
    bool loadDetailRows(VerificationRecord &record, int recordId, int ownId) const;
    bool writeDetail(const DetailTable &detail, const MemoryTable &rows, int fid) const;
    bool writeRowInPlace(const DetailTable &detail, const MemoryTable &rows, int fid) const;
    bool ensureNumbers(VerificationRecord &record) const;
    // False with *why set when a number of the record is held by another record.
    bool numbersFree(const VerificationRecord &record, StoreFailure *why) const;
    bool writeMaster(VerificationRecord &record, int &id, bool *gone) const;
    // Adds the record's instrument to the device catalogue sjb unless it is there already or
    // the record names none.
    bool registerDeviceType(const VerificationRecord &record) const;
    bool writeRows(const QString &table, const QStringList &tableColumns, const MemoryTable &rows,
                   const QStringList &memoryColumns, int fid) const;

    VerificationConfig config_;
};
