#pragma once
// "通讯指令": the communication log viewer. Shows the log as text, or with every byte after
// a line's first three characters in hexadecimal or decimal; refreshes every second while
// "自动刷新" is ticked; clears the log (after a question) and saves what it shows as text.
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QPlainTextEdit;
class QRadioButton;
class DeviceTimer;
class TBjb;

class Tfmtxzl : public QDialog {
    Q_OBJECT
public:
    // The log and the main link (for the 12-channel model's plain view); the data module's
    // when not given.
    explicit Tfmtxzl(QWidget *parent = nullptr, QStringList *log = nullptr, const TBjb *link = nullptr);

    // Fills the memo from the log in the chosen view.
    void RefreshLog();
    // "清除", "导出", "全选".
    void ClearLog();
    void ExportLog();
    void SelectAll();

    QPlainTextEdit *memo() const { return memo_; }
    QRadioButton *decimalButton() const { return decimal_; }
    QRadioButton *hexButton() const { return hex_; }
    QRadioButton *textButton() const { return text_; }
    QCheckBox *autoRefreshBox() const { return autoRefresh_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void onTimer();

    QStringList *log_;
    const TBjb *link_;
    QPlainTextEdit *memo_;
    QRadioButton *decimal_;
    QRadioButton *hex_;
    QRadioButton *text_;
    QCheckBox *autoRefresh_;
    DeviceTimer *timer_;
    qsizetype shownCount_ = -1;
    QStringList shownLines_;
};

// Registers the viewer's opener for the menu entry and the navigation page's label
// "通讯指令" (menu item N77).
void RegisterLinkActions();
