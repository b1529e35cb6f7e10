#pragma once
// "记录本": asks the calibrator for its notebooks in the way of its protocol family and shows
// what arrived as a tree of calibrators and notebooks with the entries of the chosen one;
// "设备号选择" chooses one of the binary family's notebook device numbers.
#include "binary_family.h" // NotebookView

#include <QDialog>
#include <QPointer>
#include <QWidget>

class DeviceLink;
class QButtonGroup;
class QGroupBox;
class QPushButton;
class QSqlQueryModel;
class QTableView;
class DeviceTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class Tfmjlbsel : public QDialog {
    Q_OBJECT
public:
    explicit Tfmjlbsel(const QStringList &numbers, QWidget *parent = nullptr);
    // The chosen item's index, -1 for none.
    int chosen() const;

    QGroupBox *RzRadioGroup1 = nullptr;
    QPushButton *RzBitBtn1 = nullptr; // "选择"
    QPushButton *RzBitBtn2 = nullptr; // "关闭"

private:
    QButtonGroup *group_ = nullptr;
};

class Tfmjlb : public QWidget, public NotebookView {
    Q_OBJECT
public:
    explicit Tfmjlb(QWidget *parent = nullptr);
    ~Tfmjlb() override;

    // Rebuilds the tree: the calibrators, each read further as it is opened; the one linked
    // now is opened.
    void LoadNotebookTree() override;

    QTreeWidget *ET = nullptr;
    QToolButton *RzToolButton3 = nullptr; // "下载数据"
    QToolButton *RzToolButton4 = nullptr; // "刷新"
    QTableView *DBGridEh2 = nullptr;
    // A memory download that receives nothing for this long is given up.
    int idleLimitMs = 30000;

    void ETClick();
    void act_delExecute();
    void act_dcExecute();
    void RzToolButton3Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillChildren(QTreeWidgetItem *item);
    void memoryDownload();
    void binaryDownload();
    void downloadEnabled(bool enabled);
    void watchDownload();
    QSqlQueryModel *entries_ = nullptr;
    DeviceTimer *watch_ = nullptr;
    qint64 lastProgress_ = -1;
    int idleMs_ = 0;
    bool shown_ = false;
    // The link a binary-family download runs on; its end rebuilds this tree while it exists.
    QPointer<DeviceLink> binaryDevice_;
};

extern QPointer<Tfmjlb> fmjlb;
void OpenNotebookWindow();
