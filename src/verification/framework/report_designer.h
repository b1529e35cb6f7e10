#pragma once
// The report designer docked in every verification editor: the user loads a workbook
// template, sees its first sheet, and binds cells to the editor's fields (from the field
// list, or by double-clicking a control and then clicking a cell). Bindings are stored per
// editor and template in table bb and followed by ReportExport.
//
// ReportDesign holds the logic (field list, binding lists, captions, saving) and needs no
// screen; ReportDesigner is the panel. The editor follows the contract of report_fields.h.
#include "report_fields.h"
#include "item_record.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QBoxLayout;
class QListWidget;
class QToolButton;
class QPushButton;
class QTableWidget;
class Tfmbb;

struct FieldEntry {
    Tbglb field; // Id = Tag, Caption, ControlName, Detail (the lt3 value)
    QString text; // the item's text in the field list
};

class ReportDesign {
public:
    using Binding = ReportBinding;

    explicit ReportDesign(QWidget *editor);

    // What the editor offers for binding, in creation order: labelled controls, check
    // boxes, string-grid columns and the data-grid columns with a Tag.
    QList<FieldEntry> FieldList() const;
    // The caption a stored binding shows in its cell.
    QString StoredCaption(const QString &control, const QString &detail) const;
    // A cell's text once bound: the caption goes right after the first "(", or replaces the text.
    static QString CellCaption(const QString &cellText, const QString &caption);
    static QString CellKey(int column, int row);

    // Reads the stored bindings of a template for the editor; it becomes the template saved to.
    // A template without bindings of its own starts from those of the template that
    // bindingFallback names for it, when it names one.
    bool LoadBindings(const QString &templateName);
    std::function<QString(const QString &templateName)> bindingFallback;
    QString templateName() const { return templateName_; }
    const QList<Binding> &bindings() const { return bindings_; }
    int bindingAt(int column, int row) const;
    // Binds a cell; a cell bound before takes the new control and its detail.
    void Bind(int column, int row, const QString &control, const QString &detail);
    // Removes the cell's binding; false when it had none.
    bool Unbind(int column, int row);
    void Clear();
    // Replaces the template's stored bindings by those whose cell is not blank, in one
    // transaction; tells the user the outcome.
    bool SaveBindings(const std::function<QString(int column, int row)> &cellText);

private:
    QWidget *editor_;
    QString templateName_;
    QList<Binding> bindings_;
};

class ReportDesigner : public QWidget {
    Q_OBJECT
public:
    explicit ReportDesigner(QWidget *editor, QWidget *parent = nullptr);
    ~ReportDesigner() override;

    void OpenDesigner();
    void LoadTemplate();
    // Loads a template already chosen (the dialog's answer).
    bool LoadTemplateFile(const QString &path);
    void BindListedField();
    void ToggleFieldList(const QPoint &globalPos);
    bool PickControlField(QWidget *control);
    void BindPickedField();
    void UnbindCells();
    void SaveBindings();
    void CloseDesigner();
    void HideFieldPicker();

    ReportDesign &design() { return design_; }
    QPushButton *loadButton;  // "载入EXCEL文件"
    QPushButton *saveButton;  // "保存设计格式"
    QPushButton *closeButton; // "关闭设计"
    QTableWidget *sheet;      // the template's first sheet
    QListWidget *fieldList;
    Tfmbb *picker = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void markCell(int column, int row, const QString &caption);
    void bindActiveCell(const QString &caption, const QString &control, const QString &detail);
    void watchControls(bool on);
    // The record pages keep their width on the left; the panel takes the rest.
    void fitWidth();

    QWidget *editor_;
    ReportDesign design_;
    bool resized_ = false;
    QSize normalMinimum_, normalMaximum_, normalSize_;
};

// Puts the report tools on an editor: the designer panel goes into `dock` (the editor's
// right-hand side), designButton ("报表设计") opens it, and printButton ("打印") offers the
// templates bound for the editor. The panel and the export belong to the editor.
ReportDesigner *AttachReportTools(QWidget *editor, QAbstractButton *designButton, QToolButton *printButton,
                                  QBoxLayout *dock);
