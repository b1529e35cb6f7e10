/*
 * Carries one table row through a modal editor: Load() reads it and fills the form, and Save()
 * copies the form back, checks it, writes it and closes the dialog. Derived editors supply the
 * checks and may add steps for new rows, loading and writing. The row member is the working copy
 * that all these steps share.
 */
#include "record_dialog.h"

#include "dblink.h"
#include "dialog_parts.h"
#include "publicfun.h"
#include "ui_seam.h"
#include "unsaved_work.h"

#include <QPushButton>
#include <QVBoxLayout>

RecordDialog::RecordDialog(const QString &table, const QString &caption, const QList<QList<FieldSpec>> &rows,
                           QWidget *parent)
    : QDialog(parent ? parent : DialogParent())
    , table_(table)
{
    setWindowTitle(caption);
    setModal(true);
    form = new RecordForm(rows, this);
    layout_ = new QVBoxLayout(this);
    layout_->addWidget(form);
    AddDialogButtons(this, layout_, btnSave, QStringLiteral("保存"), Tfmico::Save, btnCancel, QStringLiteral("取消"));
    connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });
    KeepReturnFromButtons(this); // Return in a field or a line's cell saves nothing
    // The guard gets two callbacks: one takes a snapshot of the form and grids, the other saves
    // through the same path as the button.
    unsaved_ = new UnsavedWorkGuard(
        this,
        [this] {
            WorkSnapshot work;
            for (const QString &field : form->fields())
                work.insert(field, form->text(field));
            AddGrids(work, this); // an editor's lines
            return work;
        },
        [this] { return Save(); });
}

void RecordDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!loaded_)
        Load();
}

bool RecordDialog::Load()
{
    loaded_ = true;
    if (!LoadRow(table_, EditMode != 0 ? RecordId : 0, row))
        return false;
    if (EditMode == 0) {
        row.setNull(QStringLiteral("id"));
        // Must run before the form is loaded, so that the new row's preset values appear in it.
        prepareNew();
    }
    form->load(row);
    afterLoad();
    // Comes after afterLoad(), so whatever that fills in does not count as a user's change.
    if (btnSave->isEnabled()) // a view only holds no work
        unsaved_->remember();
    return true;
}

void RecordDialog::proposeNumber(const QString &proposed, std::function<QString()> draw)
{
    row.setValue(number_.column, proposed);
    number_.proposed = proposed;
    number_.draw = std::move(draw);
}

void RecordDialog::copySource()
{
    QSqlRecord source;
    if (RecordId > 0 && LoadRow(table_, RecordId, source))
        Tdm::CopyRecordFields(source, row);
    // Cleared even when nothing was copied, so the new row never carries the source's id.
    row.setNull(QStringLiteral("id"));
}

bool RecordDialog::Save()
{
    if (!loaded_ && !Load())
        return false;
    form->store(row);
    // Checked before check(), because store() puts an unreadable amount into the row as plain
    // text.
    if (const auto problem = form->AmountProblem()) {
        ShowInfo(problem->message);
        form->focusField(problem->field);
        return false;
    }
    if (const auto problem = check()) {
        ShowInfo(problem->message);
        form->focusField(problem->field);
        return false;
    }
    if (!write())
        return false;
    RecordId = row.value(QStringLiteral("id")).toInt();
    accept();
    return true;
}
