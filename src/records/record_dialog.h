#pragma once
// The skeleton of this area's modal editors of one row: a form over the row, "保存" and
// "取消". RecordId and EditMode as the callers set them: EditMode 0 appends a new row (a
// copy of RecordId where the editor copies), any other value edits the row RecordId. A
// read-only view is EditMode 1 with btnSave disabled by the caller.
#include "record_form.h"
#include "row_store.h"

#include <QDialog>
#include <QSqlRecord>

class QPushButton;
class UnsavedWorkGuard;
class QVBoxLayout;

class RecordDialog : public QDialog {
    Q_OBJECT
public:
    RecordDialog(const QString &table, const QString &caption, const QList<QList<FieldSpec>> &rows,
                 QWidget *parent = nullptr);

    int RecordId = 0;
    int EditMode = 0;

    // Opens the row and fills the form (done once at the first show). An editor that can save
    // then remembers the form as loaded: the close box and Esc ask before a change goes.
    bool Load();
    // "保存": the checks in order, then the row is written in one transaction and the
    // editor closes with OK. False when a check failed or the write failed.
    bool Save();

    RecordForm *form = nullptr;
    QSqlRecord row;
    QPushButton *btnSave = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    // A new row's values (after an optional copy of RecordId).
    virtual void prepareNew() {}
    // After the row is shown (the header of a related row).
    virtual void afterLoad() {}
    virtual std::optional<SaveProblem> check() = 0;
    // Writes the row (with whatever belongs to it) in one transaction; false leaves the editor open.
    virtual bool write() { return SaveRow(table_, row, number_); }
    void showEvent(QShowEvent *event) override;
    // A copy: the source row RecordId's columns (but id) into the new row.
    void copySource();

    // A new record's number as shown when it was proposed, and how the save draws it.
    void proposeNumber(const QString &proposed, std::function<QString()> draw);

    QVBoxLayout *layout_ = nullptr;
    NumberDraw number_;
    QString table_;
    bool loaded_ = false;
    UnsavedWorkGuard *unsaved_ = nullptr;
};
