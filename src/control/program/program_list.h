#pragma once
// "程控输出": the single list of stored programmed outputs with the steps of the current one;
// it opens the editor to add, edit, copy or run a program.
#include "single_window.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QTableView;
class SqlListModel;
class TBjb;

class Tfmcksc : public SingleWindow {
    Q_OBJECT
public:
    explicit Tfmcksc(TBjb *link, QWidget *parent = nullptr);

    QLineEdit *ekey = nullptr;
    QLabel *lbl = nullptr;
    QTableView *DBGridEh1 = nullptr;
    QTableView *DBGridEh2 = nullptr;
    SqlListModel *d_show = nullptr;
    SqlListModel *d_sub = nullptr;

    void act_findExecute();
    void act_addExecute();
    void act_editExecute();
    void act_delExecute();
    void RzToolButton5Click(); // "复制"
    void act_doExecute();      // "执行"

private:
    int currentId() const;
    void d_showDataChange();
    void openEditor(int mode, int id);

    TBjb *link_;
};

extern QPointer<Tfmcksc> fmcksc;
