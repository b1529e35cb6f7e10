#pragma once
// The SQL error dialog "出错提示": shows the failing statement (only the statement, so the
// user can pass it on to the developers).
#include <QDialog>

class QPlainTextEdit;

class Tfmerror : public QDialog {
    Q_OBJECT
public:
    explicit Tfmerror(const QString &statement, QWidget *parent = nullptr);
    QString statementText() const;

private:
    QPlainTextEdit *memo_;
};
