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

#include <functional>

class VerificationEditor;

// One reading table of a module and the memory table that holds its rows in the editor.
struct DetailTable {
    QString table;       // "szwd_sub1"
    QString memoryName;  // "r_temp"
    QStringList columns; // every column but id and fid, in table order
};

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

    int validMonths = 12; // a new record is valid this long, less one day
    int shiftMonths = 6;  // the spin buttons beside the valid-until date move it this far

    bool leaveRemoteOnClose = false; // binary family: command 25 "0" when the editor closes
    bool graduationFromLink = false; // fdh items = the link's thermocouple and RTD types
    bool composeRangeText = false;   // lc := lc0 + "～" + lc1 + lcdw on their change
    VerdictGate verdictGate = VerdictGate::CustomerGiven;
    QStringList verdictItems{QStringLiteral("符合精度要求"), QStringLiteral("不符合精度要求"),
                             QStringLiteral("合格"), QStringLiteral("不合格")};

    // Component names of controls that a double-click in the report designer does not pick
    // (bound from the field list only).
    QStringList noPickControls;

    // A constant condition the module adds to its list (never user text); empty for none.
    QString listCondition;

    // The editor's bound fields; CommonEditorFields() plus the module's own.
    QList<EditorField> fields;
    // Columns whose edits take the configured input method.
    QStringList imeColumns{QStringLiteral("gllb"), QStringLiteral("wtdwdz"), QStringLiteral("sbmc"),
                           QStringLiteral("zzcj"),  QStringLiteral("jddd"),   QStringLiteral("yjwj"),
                           QStringLiteral("qtyq"),  QStringLiteral("wg"),     QStringLiteral("jyqd"),
                           QStringLiteral("bz")};

    // The module's own parts of the editor: its test pages (added between the first and the
    // last page), its load steps (after the detail rows are in the memory tables:
    // ApplyGraduation, RenderGrid, ApplyMethod, ...) and its grid read-back before a save
    // (false stops the save; the hook has told the user why).
    std::function<void(VerificationEditor &)> addTestPages;
    std::function<void(VerificationEditor &)> afterLoad;
    std::function<bool(VerificationEditor &)> readGrids;
};

// The fields every verification editor shows, with the component names and Tags the stored
// report bindings use.
QList<EditorField> CommonEditorFields();

// The field of a column, or nullptr.
const EditorField *FindField(const VerificationConfig &config, const QString &column);
