#pragma once
// The account list TFmyccl ("账户管理") and the account editor Tfmzhbj ("更改密码").
#include "single_window.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

// A single child window of the main window, like the other lists.
class TFmyccl : public SingleWindow {
    Q_OBJECT
public:
    // Creates the one window when there is none, then shows it and brings it forward.
    static void Open();
    static TFmyccl *instance();

    explicit TFmyccl(QWidget *parent = nullptr);

    // Lists the accounts whose name contains the search text.
    void Search();
    // The id of the current row, or 0 with an empty list.
    int currentId() const;

    // Opens the editor for one add (id 0, false) or edit; true when saved. Replaceable so the
    // list runs without a modal editor.
    std::function<bool(int accountId, bool editExisting)> editAccount;

    QLineEdit *RzButtonEdit1;
    QTableView *grid;
    QPushButton *btnSearch;
    QPushButton *btnAdd;
    QPushButton *btnEdit;
    QPushButton *btnDelete;
    QPushButton *btnExit;

private:
    void addClicked();
    void editClicked();
    void deleteClicked();

    QStandardItemModel *model_;
};

class Tfmzhbj : public QDialog {
    Q_OBJECT
public:
    explicit Tfmzhbj(QWidget *parent = nullptr);

    int AccountId = 0;
    bool EditExisting = false;

    // Fills the fields from AccountId or for a new account (run when shown).
    void Prepare();
    void Save();

    QLineEdit *zh;
    QLineEdit *mm;
    QPushButton *btnSave;
    QPushButton *btnCancel;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool prepared_ = false;
};
