/*
 * Configures the shared RefTableDialog for two uses: the categories in sbfl, and the named lists
 * that live together in sbfla. The Pick functions run the same dialogs modally with PickMode set
 * and return the chosen row or value, or nothing when the dialog is not accepted.
 */
#include "lookup_lists.h"

#include "publicfun.h"
#include "row_store.h"

#include <QLabel>
#include <QLayout>

namespace {

RefTableConfig categoriesConfig()
{
    RefTableConfig c;
    c.table = QStringLiteral("sbfl");
    c.caption = QStringLiteral("设备类别");
    c.columns = {{"fldm", "分类代码"}, {"flmc", "类别名称"}};
    c.requiredField = QStringLiteral("flmc");
    c.requiredMessage = QStringLiteral("类别名称不能为空！");
    c.pickPost = RefTableConfig::PickPost::BeforeEmptyTest;
    // A category that sbxx rows still name in lbid is kept, since those rows would otherwise hold
    // an id without a category. One hit is enough, hence the limit.
    c.canDelete = [](const QSqlRecord &row) {
        if (!Exists(QStringLiteral("select 1 from sbxx where lbid=? limit 1"), {row.value(QStringLiteral("id"))}))
            return true;
        ShowInfo(QStringLiteral("该类别下已经存在设备信息，无法删除！"));
        return false;
    };
    return c;
}

// For example, 部门 gets the column title 部门名称, while a name not tested here falls through to 分类名称.
QString listColumnTitle(const QString &listName)
{
    if (listName == QStringLiteral("部门"))
        return QStringLiteral("部门名称");
    if (listName == QStringLiteral("存放地点"))
        return QStringLiteral("存放地点");
    return QStringLiteral("分类名称");
}

RefTableConfig listConfig(const QString &listName)
{
    RefTableConfig c;
    c.table = QStringLiteral("sbfla");
    c.caption = listName;
    c.columns = {{QStringLiteral("flmc"), listColumnTitle(listName)}};
    c.requiredField = QStringLiteral("flmc");
    c.requiredMessage = QStringLiteral("内容不能为空！");
    c.pickPost = RefTableConfig::PickPost::BeforeEmptyTest;
    // The lists share one table, and lbmc is what tells them apart: rows posted through this
    // dialog carry the list's name there.
    c.fixedValues = {{QStringLiteral("lbmc"), listName}};
    return c;
}

} // namespace

Tfmsbfl::Tfmsbfl(QWidget *parent)
    : RefTableDialog(categoriesConfig(), parent)
{
    setObjectName(QStringLiteral("fmsbfl"));
}

// The base class is built before the member ListName, so its configuration has to be made from the
// parameter.
Tfmsbfla::Tfmsbfla(const QString &listName, QWidget *parent)
    : RefTableDialog(listConfig(listName), parent)
    , ListName(listName)
{
    setObjectName(QStringLiteral("fmsbfla"));
    auto *title = new QLabel(listName, this);
    title->setObjectName(QStringLiteral("title"));
    QFont font = title->font();
    font.setPointSize(font.pointSize() + 4);
    font.setBold(true);
    title->setFont(font);
    // The base class has already made the layout; position 0 puts the title above everything it
    // holds.
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->insertWidget(0, title);
}

std::optional<QSqlRecord> PickCategory(QWidget *parent)
{
    Tfmsbfl dialog(parent);
    // PickMode has to be set before exec, which does not return until the dialog closes.
    dialog.PickMode = 1;
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenRecord();
}

std::optional<QString> PickListValue(const QString &listName, QWidget *parent)
{
    Tfmsbfla dialog(listName, parent);
    dialog.PickMode = 1;
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Taken out as a plain string while the dialog still exists; it is destroyed on return.
    return dialog.chosenRecord().value(QStringLiteral("flmc")).toString();
}
