#pragma once
// How the report designer and the record export see a verification editor.
//
// The contract an editor keeps so that its controls can be bound to template cells (the
// component names end up in the database, table bb, column lt1, so they must not change
// once released):
// - The editor is a QWidget whose objectName is its component name ("fmszwdbj"); bindings
//   are stored under that name.
// - Every bindable control is a descendant with its component name as objectName
//   ("RzDBEdit3") and an int dynamic property "Tag" (kTagProperty) greater than 0. The
//   QLabel naming it carries the same Tag; a label comes before its control in creation order.
//   Check boxes carry a Tag of their own and are named by their caption.
// - Creation order is the order of a depth-first walk of the editor's children
//   (QObject::children(), i.e. the order in which the widgets were parented).
// - Plain controls: QLineEdit, QTextEdit, QPlainTextEdit, QComboBox (its current text),
//   QDateEdit and the other spin boxes (the text they show), QLabel.
// - String grids are QTableWidgets. Their int dynamic property "FixedRows" (kFixedRowsProperty)
//   gives how many of the first table rows are title rows; without it the grid has no title
//   rows and its titles are its horizontal header items. Merged blocks are set with setSpan();
//   a block's text is the text of its top-left item.
// - Data grids are QTableViews (not QTableWidgets) over a model. A column's field name is
//   its horizontal header data under kFieldNameRole (for a QSqlQueryModel without it, the
//   record's field name); a column offered for binding has header data kTagRole > 0 (901).
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class QTableView;
class QTableWidget;
class QWidget;

// One stored binding of a template cell to an editor control (a row of table bb).
struct ReportBinding {
    QString control; // lt1: the control's component name
    QString cell;    // lt2: "column|row", from 0
    QString detail;  // lt3: grid column index, field name, check-box caption or control text
};

namespace reportfields {

inline constexpr char kTagProperty[] = "Tag";
inline constexpr char kFixedRowsProperty[] = "FixedRows";
// A widget with this bool property set, and everything inside it, is no part of the record
// (the designer panel docked in the editor).
inline constexpr char kNotBindableProperty[] = "NotBindable";
// An editor with this bool property set takes no field from a double-click on its controls;
// its fields are bound from the field list only. A control with it set is bound so too.
inline constexpr char kNoControlPickProperty[] = "NoControlPick";
// An editor may name, in this QStringList property, the component names of controls that a
// double-click does not pick (they are bound from the field list only).
inline constexpr char kNoPickControlsProperty[] = "NoPickControls";
inline constexpr int kFieldNameRole = 0x0100 + 1; // Qt::UserRole + 1
inline constexpr int kTagRole = 0x0100 + 2;       // Qt::UserRole + 2
// A data grid's model may answer, under this role of a column's horizontal header, a value
// that a report puts before the grid's rows (the record's single standard ahead of its
// standards list); an invalid answer: nothing before the rows.
inline constexpr int kLeadRowRole = 0x0100 + 3;   // Qt::UserRole + 3
// Tag of the certificate-number field, the same in every editor.
inline constexpr int kCertificateNumberTag = 101;
// An editor whose number field carries another Tag names it in this int property.
inline constexpr char kCertificateTagProperty[] = "CertificateNumberTag";

enum class ControlKind { Label, CheckBox, StringGrid, DataGrid, Plain, Other };

// A binding's cell ("column|row" from 0, as stored in lt2); false unless both are numbers
// inside a sheet.
bool ParseBindingCell(const QString &cell, int *column, int *row);

int TagOf(const QWidget *widget);
ControlKind KindOf(const QWidget *widget);
// True unless the widget itself was hidden (a control on a page not shown counts as visible).
bool ShownByItself(const QWidget *widget);
// The editor's descendants in creation order, less those that are not bindable.
QList<QWidget *> Components(QWidget *editor);
QWidget *FindComponent(QWidget *editor, const QString &name);
// The first component with this Tag that is not a label (a label's paired control), or the
// first one with it whatever it is.
QWidget *PairedControl(QWidget *editor, int tag);
QWidget *FirstWithTag(QWidget *editor, int tag);
// The caption of a control with a Tag: the text of the first label carrying its Tag (never
// the control's own value); empty when no label carries it.
QString TagCaption(QWidget *editor, int tag);
// What a control shows: its text, current item, date text, caption.
QString ControlText(const QWidget *widget);
// Text of the certificate-number field, empty when the editor has none.
QString CertificateNumber(QWidget *editor);

// --- string grids ------------------------------------------------------------------------
int FixedRows(const QTableWidget *grid);
// Every cell's text; a cell of a merged block reads the block's top-left text.
QVector<QStringList> GridTexts(const QTableWidget *grid);
// The column's title for the field list: title row 0, rows 0 and 1 joined with "→" when
// the grid has two title rows, rows 0 to 2 with three or more; each part and the whole trimmed.
QString GridColumnTitle(const QTableWidget *grid, int column);
// Trimmed text of title row 0 of a column (the caption a binding shows in the designer).
QString GridFirstTitle(const QTableWidget *grid, int column);

// --- data grids ----------------------------------------------------------------------------
QString DataFieldName(const QTableView *grid, int column);
int DataColumnTag(const QTableView *grid, int column);
QString DataColumnTitle(const QTableView *grid, int column);
// Column showing a field, -1 when none does.
int DataColumnOfField(const QTableView *grid, const QString &field);
// The field's text in every row, first to last, after the column's lead value when the model
// gives one (kLeadRowRole).
QStringList DataColumnTexts(QTableView *grid, const QString &field);

} // namespace reportfields
