/*
 * Shows the accounts in a searchable list and edits one of them in a modal dialog, leaving the
 * database work to the account routines. Adding and editing go through the editAccount callback,
 * deleting through DeleteAccount; when one of them reports success, Search rebuilds the list. The
 * editor fills its fields once from AccountId and EditExisting, so the caller sets both before
 * exec(), and it closes as accepted only after SaveAccount returns true.
 */
#include "account_window.h"

#include "accounts.h"
#include "dblink.h"
#include "dialog_parts.h"
#include "icons.h"
#include "publicfun.h"
#include "ui_seam.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// A QPointer turns null when the window is destroyed, so instance() cannot hand out a dangling
// pointer.
QPointer<TFmyccl> theAccountList;

QPushButton *toolButton(const QString &text, Tfmico::Role role, QWidget *parent)
{
    auto *button = new QPushButton(Tfmico::instance()->icon(role), text, parent);
    button->setAutoDefault(false);
    return button;
}
} // namespace

void TFmyccl::Open()
{
    ShowSingleWindow(theAccountList, [] { return new TFmyccl; });
}

TFmyccl *TFmyccl::instance()
{
    return theAccountList;
}

TFmyccl::TFmyccl(QWidget *parent)
    : SingleWindow(parent)
{
    setObjectName(QStringLiteral("Fmyccl"));
    setWindowTitle(QStringLiteral("账户管理"));
    resize(420, 480);

    auto *tools = new QHBoxLayout;
    btnAdd = toolButton(QStringLiteral("新增"), Tfmico::Add, this);
    btnEdit = toolButton(QStringLiteral("修改"), Tfmico::Edit, this);
    btnDelete = toolButton(QStringLiteral("删除"), Tfmico::Delete, this);
    btnExit = toolButton(QStringLiteral("退出"), Tfmico::Close, this);
    for (QPushButton *b : {btnAdd, btnEdit, btnDelete, btnExit})
        tools->addWidget(b);
    tools->addStretch();

    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("账号"), this));
    RzButtonEdit1 = new QLineEdit(this);
    RzButtonEdit1->setObjectName(QStringLiteral("RzButtonEdit1"));
    search->addWidget(RzButtonEdit1, 1);
    btnSearch = toolButton(QStringLiteral("查询"), Tfmico::Search, this);
    search->addWidget(btnSearch);

    model_ = new QStandardItemModel(0, 1, this);
    model_->setHorizontalHeaderLabels({QStringLiteral("账号")});
    grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setModel(model_);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(search);
    layout->addWidget(grid, 1);

    connect(btnSearch, &QPushButton::clicked, this, &TFmyccl::Search);
    connect(RzButtonEdit1, &QLineEdit::returnPressed, this, &TFmyccl::Search);
    connect(btnAdd, &QPushButton::clicked, this, &TFmyccl::addClicked);
    connect(btnEdit, &QPushButton::clicked, this, &TFmyccl::editClicked);
    connect(btnDelete, &QPushButton::clicked, this, &TFmyccl::deleteClicked);
    connect(btnExit, &QPushButton::clicked, this, [this] { CloseChildWindow(this); });

    // The editor lives on the stack for one exec(). Its two inputs are set first because showEvent
    // reads them through Prepare.
    editAccount = [this](int accountId, bool editExisting) {
        Tfmzhbj editor(this);
        editor.AccountId = accountId;
        editor.EditExisting = editExisting;
        return editor.exec() == QDialog::Accepted;
    };
    // Must come after the widgets and the model exist, since Search reads the search field and
    // fills the grid.
    Search();
}

void TFmyccl::Search()
{
    ShowWait();
    // Read before the rows go, because removing them also loses the current index. The row is
    // found again by id, so an account that moves from the third row to the second stays current.
    const int keep = currentId();
    model_->removeRows(0, model_->rowCount());
    for (const AccountRow &row : SearchAccounts(RzButtonEdit1->text())) {
        auto *item = new QStandardItem(row.name);
        // currentId() reads the id back from this role; edit and delete work on it, not on the
        // displayed name.
        item->setData(row.id, Qt::UserRole);
        model_->appendRow(item);
        if (row.id == keep)
            grid->setCurrentIndex(item->index());
    }
    // When the former account is no longer listed, the first row becomes current. An empty list
    // keeps no current row, and currentId() then gives 0.
    if (!grid->currentIndex().isValid() && model_->rowCount() > 0)
        grid->setCurrentIndex(model_->index(0, 0));
    HideWait();
}

int TFmyccl::currentId() const
{
    const QModelIndex index = grid->currentIndex();
    return index.isValid() ? index.siblingAtColumn(0).data(Qt::UserRole).toInt() : 0;
}

void TFmyccl::addClicked()
{
    // Calling an empty std::function would throw, hence the test before the call. Id 0 with false
    // asks for a new account.
    if (editAccount && editAccount(0, false))
        Search();
}

void TFmyccl::editClicked()
{
    const int id = currentId();
    if (id == 0) {
        ShowInfo(QStringLiteral("请选择有效的数据！"));
        return;
    }
    if (editAccount && editAccount(id, true))
        Search();
}

void TFmyccl::deleteClicked()
{
    const int id = currentId();
    if (id == 0) {
        ShowInfo(QStringLiteral("请选择有效的数据！"));
        return;
    }
    // DeleteAccount asks for confirmation itself and also returns false when the operator
    // declines, which leaves the list as it is.
    if (DeleteAccount(id))
        Search();
}

Tfmzhbj::Tfmzhbj(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fmzhbj"));
    setWindowTitle(QStringLiteral("更改密码"));
    zh = new QLineEdit(this);
    zh->setObjectName(QStringLiteral("zh"));
    mm = new QLineEdit(this);
    mm->setObjectName(QStringLiteral("mm"));
    MakePasswordField(mm);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("帐号"), zh);
    form->addRow(QStringLiteral("密码"), mm);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    AddDialogButtons(this, layout, btnSave, QStringLiteral("保存"), Tfmico::Save, btnCancel, QStringLiteral("取消"));
    connect(btnSave, &QPushButton::clicked, this, &Tfmzhbj::Save);
}

void Tfmzhbj::Prepare()
{
    // Set once and not reset, so a later showEvent or Save keeps what the operator typed. One
    // editor object therefore serves one account.
    prepared_ = true;
    zh->clear();
    mm->clear();
    zh->setEnabled(true);
    if (EditExisting) {
        AccountRow row;
        if (LoadAccount(AccountId, row))
            zh->setText(row.name);
        // The stored hash is never shown; an empty field keeps the password.
        mm->setPlaceholderText(QStringLiteral("不修改请留空"));
    }
    // Compares the name, not an id. For a new account the field is still empty here, so it stays
    // enabled.
    if (zh->text() == AdministratorAccount())
        zh->setEnabled(false);
}

void Tfmzhbj::showEvent(QShowEvent *event)
{
    if (!prepared_)
        Prepare();
    QDialog::showEvent(event);
}

void Tfmzhbj::Save()
{
    // Covers a Save without a previous showing. Prepare clears both fields, so code that fills
    // them without showing the dialog must call Prepare first.
    if (!prepared_)
        Prepare();
    // EditExisting decides between change and add: with false, an AccountId of 7 is still passed
    // as 0 and a new row is inserted.
    if (SaveAccount(EditExisting ? AccountId : 0, zh->text(), mm->text())) {
        accept();
        return;
    }
    // A blank name puts the cursor in the name field; any other failure puts it in the password
    // field.
    if (IsBlank(zh->text()))
        zh->setFocus();
    else
        mm->setFocus();
}
