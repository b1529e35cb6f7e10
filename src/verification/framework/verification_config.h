#pragma once
// What one verification module is, as data: its list and editor captions and form names, its
// record kind (djlx), its reading tables, its defaults, which catalogue columns a save copies,
// the fields its editor shows (with the component names and Tags that stored report bindings
// refer to) and the hooks through which its own test pages and computations join the editor.
// The list window and the editor are one class each; a module is one of these structs.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "derivation.h"
#include "export_rules.h"
#include "grid_texts.h"

#include <functional>
#include <initializer_list>

class ReportDesigner;
class VerificationEditor;

// One reading table of a module and the memory table that holds its rows in the editor. By
// default a record opens with the rows of RecordId (so a copy takes its source's rows) and a
// save deletes the record's rows and writes every held row again. A table no page shows is
// carried through that way unchanged.
struct DetailTable {
    QString table;       // "szwd_sub1"
    QString memoryName;  // "r_temp"
    QStringList columns; // every column but id and fid, in table order

    // Rows of the record's own id only: a new record and a copy start without rows.
    bool ownRowsOnly = false;
    // A save writes exactly this many rows: the first ones held, then empty rows (0: all held).
    int fixedRows = 0;
    // One row per record, updated in place (written the first time a save holds one); earlier
    // rows are never deleted first, so the row keeps its id.
    bool singleRowInPlace = false;
    // Deleted with the record and otherwise left alone: never loaded, never written.
    bool deleteOnly = false;

    // The columns a computation writes from the row's other columns (errors, verdicts), the
    // caption of the button that runs it and the object name of the grid that shows the rows;
    // none: nothing in the table is computed. Results stored beside readings are the results
    // of those readings: a save refuses a row whose readings changed since its results were
    // computed (or loaded) while the results stayed as they were, naming the computation.
    // Results the operator typed over by hand are his and are kept, as the results of the
    // readings and inputs beside them when he typed them: one of those changed after them is
    // refused like one changed after the computation.
    QStringList resultColumns;
    QString computation;
    QString gridName;
    // What a save compares: each row alone (0), or each group of groupRows rows where a point's
    // results lie on another row than some of its readings. A table that holds a point a column
    // (theoretical, measured and error rows) has result rows instead of columns: in each group,
    // the rows at resultRows.
    int groupRows = 0;
    QList<int> resultRows;
    // A row that holds several tests side by side (the settings of a fixed grid) is compared
    // test by test: each list names one test's readings and results (none: the row whole).
    QList<QStringList> columnGroups;
    // The fields the computation works from the rows as a whole (a largest error, a verdict):
    // when the points are set again, the rows they were worked from are gone and so are they.
    QStringList derivedFields;
};

// One column of the list grid; a title "a|b" shows b under a.
struct ListColumn {
    QString field;
    QString title;
};
// The list columns of the temperature modules, with "检定方法" (jdff).
QList<ListColumn> DefaultListColumns();

// A box in the list's search row whose choice narrows the records to those whose column holds
// the chosen text; the first item (allText) shows all of them. The box is editable, so the
// choice enters the search as a parameter.
struct ListChoiceFilter {
    QString label;      // "设备类型"
    QString objectName; // "RzComboBox1"
    QString column;     // "jdff"
    QString allText;    // "全部"
    QStringList items;  // allText first
};

// How the range text lc is composed from lc0, lc1 and the unit: "0～1.6MPa" always, that form on
// a change of a limit and "(0～1.6)MPa" on a change of the unit, or the bracketed form always.
enum class RangeTextForm { Plain, BracketedOnUnit, Bracketed };

enum class FieldKind {
    Edit,       // one-line text
    ButtonEdit, // one-line text with a picker button
    Combo,      // editable list
    Check,      // 0/1 check box
    Date,       // date picker showing "yyyy-MM-dd", the time kept
    Memo,       // several lines
};

// Where the editor puts a field: the title panel, the first page, the last page, or nowhere
// (a module page creates the control itself and registers it with the editor).
enum class FieldPage { Title, Basic, Conclusion, None };

// What a field holds, judged by its content and not by whether a computation reads it: text
// (names, identifiers, remarks, choices such as 分度号, verdicts, an allowance written with its
// ± and unit, a quantity written with its unit such as "25℃"), a number (a range limit, a
// resolution, a class, a coefficient, a reading, a result written as a number), or a value its
// list offers (a number format "0.00", a class "0.5级", a count of cycles). 保存 refuses a number
// field holding other text and a listed field holding a value its list does not offer, at the
// field; a number is stored without the blanks around it. A listed field is picked, not typed.
// A text that a computation or run reads as a number (an allowance "±0.0256MPa", an ambient
// temperature "25℃") holds a quantity: one number with the "±" and unit its form allows
// (EditorField::quantity), read strictly by 保存 and by every computation and run alike
// (gridtexts::ReadQuantity), never by keeping the digits of a typo.
enum class FieldHolds { Text, Number, Listed, Quantity };

// One bound control of the editor. objectName is the component name that report bindings
// store (lt1), so it is part of a file format; tag pairs the control with its label for the
// designer's field list.
struct EditorField {
    QString column;     // szwd column
    QString objectName; // "RzDBEdit3"
    QString label;      // "证书编号"; a check box's caption
    int tag = 0;
    FieldKind kind = FieldKind::Edit;
    FieldPage page = FieldPage::Basic;
    QStringList items;  // combo items
    // Beside the control, in this order: a unit label the module fills (unitLabel), a button
    // with this caption that the module connects (VerificationEditor::fieldButton), and a
    // hint for the operator in small grey text.
    bool unitLabel = false;
    QString button;
    QString note;
    FieldHolds holds = FieldHolds::Text;
    // A quantity's form: its own units, and whether the record's range unit (lcdw) is one.
    gridtexts::QuantityForm quantity;
    bool rangeUnit = false;
    // The words that name the field in a refusal where its label does not (a reading of a row
    // whose label stands at its first field only); empty: the label.
    QString name;
    // A result, not an input of the module's computations (MarkResults): written by a module's
    // button from what the record holds (a largest error, a verdict value), or typed from a
    // test that no computation of the module runs (a stability, a drift, a zero change).
    bool result = false;
};

// When the class text reaches the verdict items: while a customer is named (the temperature
// modules) or while the class itself is given.
enum class VerdictGate { CustomerGiven, ClassGiven };

struct VerificationConfig {
    QString listName;      // object name and settings section of the list ("Tfmszwd")
    QString listCaption;   // "数字温度指示调节仪"
    QString editorName;    // form name of the editor, the fname of its bindings ("Tfmszwdbj")
    QString editorCaption;
    QString djlx;          // record kind of the module
    // The record kind whose basis documents the history picker offers; empty: djlx.
    QString basisRecordKind;

    // Reading tables in save order; the list deletes them in deleteOrder (save order when
    // empty), then szwd_bzj, then szwd.
    QList<DetailTable> detailTables;
    QStringList deleteOrder;

    // The module picker before add, edit and copy on the modular calibrators.
    bool ensureOutputModule = false;
    int moduleRole = 1;

    // The module's own new-record values, applied after the common defaults (lcdw, jdff, ...).
    QList<QPair<QString, QVariant>> defaults;
    // sjb columns copied from the record's columns of the same name besides the fixed ones.
    QStringList deviceTypeExtras{QStringLiteral("lmd"), QStringLiteral("fbl"), QStringLiteral("zdyxwc")};
    // The same columns taken from a picked catalogue row (PickDevice) besides the fixed ones.
    QStringList deviceTypePicked{QStringLiteral("zdyxwc"), QStringLiteral("fbl"), QStringLiteral("lmd")};

    // Record columns filled from a picked standard (column, bzj field) and from a picked
    // catalogue row (column, sjb field); empty: the skeleton's mappings.
    QList<QPair<QString, QString>> standardPicked;
    QList<QPair<QString, QString>> devicePicked;
    // A picked customer also gives its address (wtdwdz); off where wtdwdz holds something else.
    bool customerAddress = true;
    // The instrument's number (sbmc) is the catalogue's bh: the save looks the catalogue up by
    // bh and xhgg and adds a missing instrument with bh (and mc) = sbmc.
    bool deviceNumberInBh = false;

    int validMonths = 12; // a new record is valid this long, less one day
    bool validUntilFollowsDate = true; // a change of jdrq sets jsrq validMonths later
    // A change of jdrq sets jsrq this many months later less one day (0: validMonths); the
    // custom editions start a record with three months but give a changed date a year.
    int dateChangeValidMonths = 0;
    int shiftMonths = 6;  // the spin buttons beside the valid-until date move it this far

    // The standards list on the first page; hidden, its rows are still loaded and saved.
    bool showStandardsList = true;
    bool leaveRemoteOnClose = false; // binary family: command 25 "0" when the editor closes
    bool graduationFromLink = false; // fdh items = the link's thermocouple and RTD types
    // The words an output type's name must hold, one of them, to be offered as a graduation: the
    // thermocouples and resistance thermometers by default.
    QStringList graduationWords{QStringLiteral("热电")};
    bool composeRangeText = false;   // lc := lc0 + "～" + lc1 + lcdw on their change
    RangeTextForm rangeTextForm = RangeTextForm::Plain;
    // The verdict items carry the class: items holding "符合" become their text up to it, the
    // text of verdictClassColumn and verdictClassSuffix. Leaving the jddj edit relabels them
    // under verdictGate; with verdictsFollowClass a change of the class column and the load
    // relabel them whenever the class is given (the pressure family's class box).
    VerdictGate verdictGate = VerdictGate::CustomerGiven;
    QString verdictClassColumn = QStringLiteral("jddj");
    QString verdictClassSuffix = QStringLiteral(" 级");
    bool verdictsFollowClass = false;
    QStringList verdictItems{QStringLiteral("符合精度要求"), QStringLiteral("不符合精度要求"),
                             QStringLiteral("合格"), QStringLiteral("不合格")};

    // Component names of controls that a double-click in the report designer does not pick
    // (bound from the field list only); "*" for every control.
    QStringList noPickControls;

    // A constant condition the module adds to its list (never user text); empty for none.
    QString listCondition;
    // The list grid's columns, and a user's choice that narrows the list (none when its column
    // is empty).
    QList<ListColumn> listColumns = DefaultListColumns();
    ListChoiceFilter listChoice;

    // Certificate templates ("检定证书" in the name): an empty "不合格项" memo puts "以下空白"
    // beside its cell and empties the cell this many rows below the mark (0: no mark).
    int blankMarkClearRows = 0;
    // The module's own export rules (ticked boxes, grid rows of certificates); none by default.
    ExportRules exportRules;

    // A module's own additions to its report designer and export (the exporter is the
    // designer's child), set up once the editor has them; none by default.
    std::function<void(VerificationEditor &, ReportDesigner &)> configureReports;

    // The editor's bound fields; CommonEditorFields() plus the module's own.
    QList<EditorField> fields;
    // Columns whose edits take the configured input method.
    QStringList imeColumns{QStringLiteral("gllb"), QStringLiteral("wtdwdz"), QStringLiteral("sbmc"),
                           QStringLiteral("zzcj"),  QStringLiteral("jddd"),   QStringLiteral("yjwj"),
                           QStringLiteral("qtyq"),  QStringLiteral("wg"),     QStringLiteral("jyqd"),
                           QStringLiteral("bz")};

    // Results a computation writes into record fields from readings typed into fields (the zero
    // drift from the zero readings), under the rule of a reading table's result columns; the
    // page of the first result's control is the computation's.
    struct ComputedFields {
        QStringList readings;
        QStringList results;
        QString computation;
        // The object name of the grid that shows them; empty: the first result's control.
        QString gridName;
        // The results are read by the module's other computations (an allowance its own button
        // works from the range and the class, read by the verdicts): they count as inputs of
        // every other computation, so that results worked with another allowance are refused
        // at a save like results worked with another range.
        bool readByOthers = false;
        // The fields the results are worked from, when the computation reads only these (an
        // allowance from the range and the class): a save compares these alone, whatever they
        // hold; none: every field holding a number or a listed value, as for a reading table.
        QStringList inputs;
    };
    QList<ComputedFields> computedFields;

    // The module's derivation: every figure its computations and its point setting derive, from
    // the record as it is about to be stored (derivation.h). 保存 compares the record with it.
    derivation::Derive derive;

    // The module's own parts of the editor: its test pages (added between the first and the
    // last page), its load steps (after the detail rows are in the memory tables:
    // ApplyGraduation, RenderGrid, ApplyMethod, ...) and its grid read-back before a save
    // (false stops the save; the hook has told the user why).
    std::function<void(VerificationEditor &)> addTestPages;
    std::function<void(VerificationEditor &)> afterLoad;
    std::function<bool(VerificationEditor &)> readGrids;
};

// The forms the pressure family shares with the modules built like it: the catalogue takes and
// gives the name, number, model, maker and range only; the verification date leaves the
// valid-until date alone; the range text is bracketed on a change of the unit; the class box
// (sfsj) relabels the verdicts with the class and one blank; an empty failed-items memo of a
// certificate gets the blank mark with ten rows cleared below it.
void UsePressureFamilyForms(VerificationConfig &config);

// Marks the reading table of a memory name as holding results in `results`, computed by the
// button captioned `computation` on the grid named `gridName` (DetailTable::resultColumns).
void SetComputedColumns(VerificationConfig &config, const QString &memoryName, const QStringList &results,
                        const QString &computation, const QString &gridName);

// The fields the computation of a memory name's rows works from them as a whole
// (DetailTable::derivedFields): emptied when its points are set again.
void SetDerivedFields(VerificationConfig &config, const QString &memoryName, const QStringList &fields);

// Marks the reading table of a memory name as holding, in each group of groupRows rows, result
// rows at resultRows (DetailTable::groupRows).
void SetComputedRows(VerificationConfig &config, const QString &memoryName, int groupRows, const QList<int> &resultRows,
                     const QString &computation, const QString &gridName);

// The fields every verification editor shows, with the component names and Tags the stored
// report bindings use.
QList<EditorField> CommonEditorFields();

// The item of a list that names the same value as a value picked from another list of the field
// (a list that changes with another field): the item itself, else the item that differs from it
// only by the class mark "级" and blanks ("1.6(1.5)" and "1.6(1.5)级"); the value as it is when
// the list has no such item.
QString SameListedItem(const QStringList &items, const QString &value);

// The field of a column, or nullptr.
const EditorField *FindField(const VerificationConfig &config, const QString &column);

// Marks what the module's fields of these columns hold (FieldHolds); a column the module has no
// field for is a mistake of its configuration and stops a debug build.
void MarkFields(VerificationConfig &config, FieldHolds holds, std::initializer_list<const char *> columns);
// Marks a field as holding a quantity of the form given; rangeUnit: the record's range unit
// (lcdw) is one of its units too.
void MarkQuantity(VerificationConfig &config, const char *column, const gridtexts::QuantityForm &form,
                  bool rangeUnit = false);
// The form of a quantity field as the record stands: its units with the record's range unit.
gridtexts::QuantityForm QuantityFormOf(const EditorField &field, const QString &rangeUnit);
// Names the fields of one row of readings of a test for the refusals: "短时间示值漂移的第2个原始记录".
void NameReadingRow(VerificationConfig &config, const QString &test, const QString &reading,
                    std::initializer_list<const char *> columns);
// Marks the module's fields of these columns as results (EditorField::result), under the same
// check.
void MarkResults(VerificationConfig &config, std::initializer_list<const char *> columns);
