/*
 * Builds the settings form from the values held in dm and hands the edited ones on through
 * SaveOtherSettings. The constructor fills the controls from dm, so dm must exist before the
 * dialog is created. Saving reads the controls again and falls back to the value in dm where a
 * choice has no selection, then closes the dialog whether or not the settings file was written.
 */
#include "settings_dialog.h"

#include "accounts.h"
#include "dblink.h"
#include "dialog_parts.h"
#include "icons.h"
#include "publicfun.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
constexpr int kPortChoices = 40;

// Adding the edit to the row's layout makes the box its parent, so the edit and its unit are shown
// and destroyed together.
QWidget *withUnit(QLineEdit *edit, const QString &unit, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(edit, 1);
    row->addWidget(new QLabel(unit, box));
    return box;
}
} // namespace

TFmsrfsz::TFmsrfsz(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Fmsrfsz"));
    setWindowTitle(QStringLiteral("输入法及其他设定"));

    rg1 = new QGroupBox(QStringLiteral("默认输入法"), this);
    rg1->setObjectName(QStringLiteral("rg1"));
    imeButtons = new QButtonGroup(this);
    auto *imeColumn = new QVBoxLayout(rg1);
    const QStringList methods = InputMethodChoices(dm->ImeName);
    // When no offered name equals the current one, no button is checked here, and
    // selectedInputMethod then returns the current name unchanged.
    for (int i = 0; i < methods.size(); ++i) {
        auto *radio = new QRadioButton(methods.at(i), rg1);
        imeButtons->addButton(radio, i);
        imeColumn->addWidget(radio);
        if (methods.at(i) == dm->ImeName)
            radio->setChecked(true);
    }

    ehjwd = new QLineEdit(dm->AmbientTemp, this);
    ehjwd->setObjectName(QStringLiteral("ehjwd"));
    exdsd = new QLineEdit(dm->Humidity, this);
    exdsd->setObjectName(QStringLiteral("exdsd"));
    // The port choices are kept for the settings file only; no link uses them.
    com = new QComboBox(this);
    com->setObjectName(QStringLiteral("com"));
    cpid = new QComboBox(this);
    cpid->setObjectName(QStringLiteral("cpid"));
    for (QComboBox *box : {com, cpid}) {
        for (int port = 1; port <= kPortChoices; ++port)
            box->addItem(QString::number(port), port);
        box->hide();
    }
    // findData gives -1 for a port outside the list, such as 41, which clears the selection.
    // Without this step the box would stay on its first entry, and saving would replace the stored
    // port by 1.
    com->setCurrentIndex(com->findData(dm->ComPort));
    cpid->setCurrentIndex(cpid->findData(dm->PidPort));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("环境温度"), withUnit(ehjwd, QStringLiteral(" ℃ "), this));
    form->addRow(QStringLiteral("相对湿度"), withUnit(exdsd, QStringLiteral("％"), this));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(rg1);
    layout->addLayout(form);
    AddDialogButtons(this, layout, btnSave, QStringLiteral("保存"), Tfmico::Save, btnCancel, QStringLiteral("取消"));
    // btnSave gets its value in the call above, so the connection has to follow it.
    connect(btnSave, &QPushButton::clicked, this, &TFmsrfsz::Save);
}

QString TFmsrfsz::selectedInputMethod() const
{
    const QAbstractButton *checked = imeButtons->checkedButton();
    return checked ? checked->text() : dm->ImeName;
}

void TFmsrfsz::Save()
{
    // The ports are the values the (hidden) choices hold, or the current ones when a stored
    // number lies outside 1..40.
    const int comPort = com->currentIndex() >= 0 ? com->currentData().toInt() : dm->ComPort;
    const int pidPort = cpid->currentIndex() >= 0 ? cpid->currentData().toInt() : dm->PidPort;
    // The new values hold for this run either way; the operator learns when the settings
    // file did not take them.
    if (!SaveOtherSettings(selectedInputMethod(), comPort, pidPort, ehjwd->text(), exdsd->text()))
        ShowInfo(QStringLiteral("设定未能写入配置文件，仅本次运行有效！"));
    accept();
}
