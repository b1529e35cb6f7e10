/*
 * Asks for the start, end and increment of generated steps and accepts only when CheckStepSettings
 * returns no message. The texts stay in the public edit fields for the caller; no step is
 * generated here.
 */
#include "step_range_dialog.h"

#include "dialog_parts.h"
#include "program_rules.h"
#include "publicfun.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tfmbjsz::Tfmbjsz(const QString &rangeMin, const QString &rangeMax, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fmbjsz"));
    setWindowTitle(QStringLiteral("步级设置"));
    auto *layout = new QVBoxLayout(this);
    title = new QLabel(QStringLiteral("步级设置    量程(%1～%2)").arg(rangeMin, rangeMax));
    layout->addWidget(title);
    auto *form = new QFormLayout;
    // Takes the member pointer by reference, so one call both sets the member and adds its
    // captioned row.
    const auto edit = [&](QLineEdit *&field, const char *name, const char *caption) {
        field = new QLineEdit;
        field->setObjectName(QString::fromLatin1(name));
        form->addRow(QString::fromUtf8(caption), field);
    };
    edit(RzEdit1, "RzEdit1", "起始数据");
    edit(RzEdit2, "RzEdit2", "终止数据");
    edit(RzEdit3, "RzEdit3", "步级增长");
    layout->addLayout(form);
    AddDialogButtons(this, layout, Actok, QStringLiteral("保存"), Tfmico::Save, Actcancel, QStringLiteral("关闭"));
    // The two button members are set by AddDialogButtons, so naming and connecting them has to
    // come after it.
    Actok->setObjectName(QStringLiteral("Actok"));
    Actcancel->setObjectName(QStringLiteral("Actcancel"));
    connect(Actok, &QPushButton::clicked, this, &Tfmbjsz::ActokExecute);
}

void Tfmbjsz::ActokExecute()
{
    const QString message = CheckStepSettings(RzEdit1->text(), RzEdit2->text(), RzEdit3->text());
    if (!message.isEmpty()) {
        // The dialog stays open with the texts as typed, so they can be corrected.
        ShowInfo(message);
        return;
    }
    accept();
}
