/*
 * Builds the modal dialog that shows a failing SQL statement in a read-only box above one close
 * button, and hands the shown text back through statementText().
 */
#include "sql_error_dialog.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tfmerror::Tfmerror(const QString &statement, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fmerror"));
    setWindowTitle(QStringLiteral("出错提示"));
    setModal(true);
    resize(520, 300);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("出错语句－－>请把该语句发送给系统开发人员处理！"), this));
    memo_ = new QPlainTextEdit(statement, this);
    // Read-only text can still be selected and copied, so the statement can be passed on.
    memo_->setReadOnly(true);
    layout->addWidget(memo_);
    auto *close = new QPushButton(QStringLiteral("关闭( &C )"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
}

QString Tfmerror::statementText() const
{
    return memo_->toPlainText();
}
