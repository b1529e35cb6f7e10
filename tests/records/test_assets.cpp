// The asset register: numbering, save checks, delete guards, searches, the tree, the
// category list, and the list and editor windows through the paths a user takes.
#include "action_registry.h"
#include "asset_editor.h"
#include "asset_list.h"
#include "asset_register.h"
#include "data_maintenance_dialog.h"
#include "lookup_lists.h"
#include "modules.h"
#include "record_actions.h"
#include "records_fixture.h"
#include "test_env.h"
#include "test_registry.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlField>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using namespace fixture;

namespace {

// Asset rows are checked at three levels: rules on an in-memory record, queries against a fresh
// test database, and the list and editor windows on top of both. The two helpers serve the first
// two levels, one storing an asset that is in use unless the caller gives a state, the other
// building an unsaved record for the save checks. Database cases create TestEnv before adding
// rows, because fixture::insert writes through the shared connection. What the code tells or asks
// the user is read from env.seam, and modal dialogs are answered by an action queued beforehand.
int addAsset(const QString &bh, const QString &mc, const Values &more = {})
{
    Values values{{"bh", bh}, {"mc", mc}};
    values.append(more);
    // The default state is added only when the caller gives none. Otherwise zt would appear twice
    // in the column list of the insert statement, as with {{"zt", "报废"}}.
    if (std::none_of(more.begin(), more.end(), [](const auto &v) { return v.first == "zt"; }))
        values.append(std::pair<QString, QVariant>("zt", "在用"));
    return insert("sbxx", values);
}

QSqlRecord assetRecord(const Values &values)
{
    QSqlRecord row;
    // Setting a value for a name the record lacks has no effect, so a column used in the test data
    // must be listed here or its value is silently lost.
    for (const char *name : {"bh", "mc", "zt", "abc", "fl1", "jlzq", "jlzqdw", "jlrq", "whzq", "whzqdw", "whrq"})
        row.append(QSqlField(QString::fromLatin1(name), QMetaType(QMetaType::QString)));
    for (const auto &[name, value] : values)
        row.setValue(name, value);
    return row;
}

} // namespace

class TestAssetRegister : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void numbering()
    {
        TestEnv env;
        const QDate day(2022, 7, 15);
        QCOMPARE(NextAssetNumber("AB", day), QString("AB2207150001"));
        // A number is the code, the day as yyMMdd and four digits. Storing AB2207150001 moves the
        // next one for the same code and day to 0002.
        addAsset("AB2207150001", "表");
        QCOMPARE(NextAssetNumber("AB", day), QString("AB2207150002"));
        // Another code or day counts on its own; an empty code numbers by date alone.
        QCOMPARE(NextAssetNumber("CD", day), QString("CD2207150001"));
        QCOMPARE(NextAssetNumber("AB", day.addDays(1)), QString("AB2207160001"));
        QCOMPARE(NextAssetNumber("", day), QString("2207150001"));
    }

    // Nearly all rows start from a complete asset and spoil one thing. The blank-number row spoils
    // number, name and category together and expects the number message, which fixes that check as
    // the first of the three.
    void saveChecks_data()
    {
        QTest::addColumn<Values>("values");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("message");
        const Values full{{"bh", "AB1"}, {"mc", "表"}, {"zt", "在用"}, {"abc", "A"}, {"fl1", "压力"}};
        // Builds a variant of the complete asset in two passes: values already present are
        // replaced in place, then names the full set lacks, such as jlzq, are appended. Each
        // column therefore occurs once.
        auto with = [&](const Values &changes) {
            Values v = full;
            for (const auto &c : changes)
                for (auto &e : v)
                    if (e.first == c.first)
                        e.second = c.second;
            for (const auto &c : changes)
                if (std::none_of(v.begin(), v.end(), [&](const auto &e) { return e.first == c.first; }))
                    v.append(c);
            return v;
        };
        QTest::newRow("complete") << full << "类别" << "";
        QTest::newRow("blank number first") << with({{"bh", "  "}, {"mc", ""}}) << "" << "请输入设备编号！";
        QTest::newRow("name") << with({{"mc", ""}}) << "类别" << "请输入设备名称！";
        QTest::newRow("state") << with({{"zt", ""}}) << "类别" << "请选择设备状态！";
        QTest::newRow("category") << full << "" << "请选择设备类别！";
        QTest::newRow("abc") << with({{"abc", ""}}) << "类别" << "请选择ABC分类！";
        QTest::newRow("classification") << with({{"fl1", ""}}) << "类别" << "请选择分类！";
        // A due date is supplied so that the unit is the only thing missing.
        QTest::newRow("period 3 without unit, due date given")
            << with({{"jlzq", 3}, {"jlrq", "2199-11-11"}}) << "类别" << "请选择计量周期单位！";
        QTest::newRow("period 3 without due date") << with({{"jlzq", 3}, {"jlzqdw", "年"}}) << "类别" << "请选择计量到期日！";
        // A period of 0 counts as no period, so neither unit nor due date is demanded.
        QTest::newRow("period 0 needs nothing") << with({{"jlzq", 0}}) << "类别" << "";
        // Unit and due date are both missing here, and the unit is reported first.
        QTest::newRow("maintenance unit") << with({{"whzq", 2}}) << "类别" << "请选择维护周期单位！";
        QTest::newRow("maintenance due") << with({{"whzq", 2}, {"whzqdw", "月"}}) << "类别" << "请选择维护到期日！";
    }
    void saveChecks()
    {
        QFETCH(Values, values);
        QFETCH(QString, category);
        QFETCH(QString, message);
        // The category name is passed separately because the record has no column for it.
        const auto problem = CheckAsset(assetRecord(values), category);
        QCOMPARE(problem ? problem->message : QString(), message);
    }

    // Each row drops the table that decided the row before it, so the list shows the order of the
    // guards: attachments, maintenance, repair, sending.
    void deleteGuards_data()
    {
        QTest::addColumn<QStringList>("tables");
        QTest::addColumn<QString>("message");
        QTest::newRow("picture before every record") << QStringList{"sbsj", "sbwx", "sbwh", "sbzl"} << "该资产下存在图片或资料，无法删除！";
        QTest::newRow("maintenance before repair") << QStringList{"sbsj", "sbwx", "sbwh"} << "该资产下存在维护记录，无法删除！";
        QTest::newRow("repair before sending") << QStringList{"sbsj", "sbwx"} << "该资产下存在维修记录，无法删除！";
        QTest::newRow("sending") << QStringList{"sbsj"} << "该资产下存在送检记录，无法删除！";
        QTest::newRow("free") << QStringList{} << "";
    }
    void deleteGuards()
    {
        QFETCH(QStringList, tables);
        QFETCH(QString, message);
        TestEnv env;
        const int asset = addAsset("A1", "表");
        const int other = addAsset("A2", "表");
        for (const QString &table : tables) {
            // The rows carry nothing but the asset id, so the mere existence of a linked row has
            // to block the deletion, whatever its other columns hold.
            insert(table, {{"sbid", asset}});
            insert(table, {{"sbid", other}});
        }
        QCOMPARE(AssetDeleteBlocker(asset), message);
        QCOMPARE(DeleteAsset(asset), message.isEmpty());
        // A blocked deletion leaves both assets. A permitted one removes only the asset asked for,
        // leaving 1.
        QCOMPARE(count("sbxx"), message.isEmpty() ? 1 : 2);
        if (!message.isEmpty())
            QCOMPARE(env.seam.infos.value(0), message);
    }

    // The state 全部 switches the state filter off. A keyword of blanks alone is no filter, but a
    // blank next to text counts: " 表" finds only 万用 表, whereas trimmed it would find 压力表 as well.
    // A percent sign taken as a wildcard would list all three assets instead of none.
    void search_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("no filter") << "" << "全部" << QStringList{"A1", "A2", "A3"};
        QTest::newRow("blanks only are no filter") << "   " << "全部" << QStringList{"A1", "A2", "A3"};
        QTest::newRow("leading blank kept") << " 表" << "全部" << QStringList{"A2"};
        QTest::newRow("substring of the model") << "X-1" << "全部" << QStringList{"A1", "A3"};
        QTest::newRow("state") << "X-1" << "报废" << QStringList{"A3"};
        QTest::newRow("percent sign is literal") << "%" << "全部" << QStringList{};
    }
    void search()
    {
        QFETCH(QString, keyword);
        QFETCH(QString, state);
        QFETCH(QStringList, numbers);
        TestEnv env;
        // The assets are stored out of order, so the expected lists also check the sorting by
        // number. X-10 is there to be found by the substring X-1.
        addAsset("A3", "温度计", {{"xh", "X-10"}, {"zt", "报废"}});
        addAsset("A1", "压力表", {{"xh", "X-1"}});
        addAsset("A2", "万用 表");
        QCOMPARE(listedNumbers(FindAssetsQuery(keyword, state)), numbers);
    }

    void treeNodes()
    {
        TestEnv env;
        // Two categories share one name but have different codes and ids, which separates matching
        // by name from matching by id.
        const int pressure = insert("sbfl", {{"fldm", "YL"}, {"flmc", "压力"}});
        const int twin = insert("sbfl", {{"fldm", "YX"}, {"flmc", "压力"}});
        addAsset("A1", "表", {{"abc", "A"}, {"lbid", pressure}, {"fl1", "计量"}});
        addAsset("A2", "表", {{"abc", "A"}, {"lbid", twin}, {"zt", "报废"}});
        // This asset has neither category nor classification, so it adds a child under the ABC
        // root only.
        addAsset("A3", "表", {{"abc", "B"}});
        const QList<AssetNode> roots = LoadAssetNodes();
        QCOMPARE(roots.size(), 3);
        QCOMPARE(roots[0].caption, QString("类别"));
        QCOMPARE(roots[0].children.size(), 2);
        // A category node's key is the id of its row.
        QCOMPARE(roots[0].children[0].key, pressure);
        QCOMPARE(roots[1].children.size(), 2);
        QCOMPARE(roots[2].children.size(), 1);
        // A category is matched by its name: both categories named 压力 list together.
        QCOMPARE(listedNumbers(AssetsOfNodeQuery(roots[0].children[0], "全部")), (QStringList{"A1", "A2"}));
        // Class A holds A1 and A2, but A2 is scrapped, so the state filter leaves A1.
        QCOMPARE(listedNumbers(AssetsOfNodeQuery(roots[1].children[0], "在用")), QStringList{"A1"});
    }

    void copyKeepsNumberDropsCertificate()
    {
        TestEnv env;
        const int source = addAsset("AB2207150001", "表", {{"zsbh", "Z-9"}, {"xh", "X"}});
        Tfmsbxxbj editor;
        // Mode 0 with the id of an existing asset makes Load fill the editor as a copy. Both have
        // to be set before Load runs.
        editor.EditMode = 0;
        editor.RecordId = source;
        QVERIFY(editor.Load());
        QCOMPARE(editor.form->text("bh"), QString("AB2207150001"));
        QCOMPARE(editor.form->text("xh"), QString("X"));
        QCOMPARE(editor.form->text("zsbh"), QString());
        // The copied row has no id, so it is not tied to the source asset's row.
        QVERIFY(editor.row.value("id").isNull());
    }

    void categoryListRefusesDeleteWithAssets()
    {
        TestEnv env;
        const int used = insert("sbfl", {{"fldm", "YL"}, {"flmc", "压力"}});
        insert("sbfl", {{"fldm", "WD"}, {"flmc", "温度"}});
        addAsset("A1", "表", {{"lbid", used}});
        Tfmsbfl list;
        list.show();
        // Row 0 is the category stored first, the one an asset refers to.
        list.setCurrentRow(0);
        list.deleteRow();
        QCOMPARE(env.seam.infos, QStringList{"该类别下已经存在设备信息，无法删除！"});
        // The refusal comes before the confirmation: the user is not asked about a deletion that
        // cannot happen.
        QVERIFY(env.seam.questions.isEmpty());
        list.setCurrentRow(1);
        list.deleteRow();
        QCOMPARE(env.seam.questions, QStringList{"确定要删除该内容吗？"});
        QCOMPARE(count("sbfl"), 1);
    }

    void lookupListKeepsItsOwnRows()
    {
        TestEnv env;
        insert("sbfla", {{"lbmc", "部门"}, {"flmc", "计量室"}});
        insert("sbfla", {{"lbmc", "人员"}, {"flmc", "张三"}});
        // The name given to the constructor decides which rows are shown, the window title and the
        // column heading. The 人员 row must stay hidden, which leaves a row count of 1.
        Tfmsbfla list("部门");
        list.show();
        QCOMPARE(list.windowTitle(), QString("部门"));
        QCOMPARE(list.q_temp->rowCount(), 1);
        QCOMPARE(list.q_temp->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("部门名称"));
        list.addRow();
        list.saveRow();
        QCOMPARE(env.seam.infos, QStringList{"内容不能为空！"});
        // The refused row is still in the model at index 1, after the one stored row, so it can be
        // filled in and saved again.
        QVERIFY(list.q_temp->setData(list.q_temp->index(1, 0), "质检部", Qt::EditRole));
        QVERIFY(list.saveRow());
        // The user typed only the content. The list itself supplied lbmc, without which the row
        // would not belong to this list.
        QCOMPARE(scalar("select lbmc from sbfla where flmc='质检部'").toString(), QString("部门"));
    }
};

class TestAssetWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init before every test function and every data row, so each RegisterModules
    // call starts with an empty registry.
    void init() { ActionRegistry::instance().clear(); }

    void listOpensFromItsActionAndDeletesWithTheCode_data()
    {
        QTest::addColumn<QString>("typed");     // what is typed into the code dialog; %1 is the code
        QTest::addColumn<bool>("deleted");
        QTest::newRow("surrounding blanks accepted") << " %1 " << true;
        // The typed text has no blank of its own here; the test puts one inside the code before it
        // is filled in.
        QTest::newRow("inner blank refused") << "%1" << false;
    }
    void listOpensFromItsActionAndDeletesWithTheCode()
    {
        QFETCH(QString, typed);
        QFETCH(bool, deleted);
        TestEnv env;
        addAsset("A1", "压力表");
        addAsset("A2", "温度计");
        RegisterModules();
        ActionRegistry::instance().find("act_zc_sbxx")();
        Tfmsbxx *list = nullptr;
        // The action opens the window without handing it back, so it is looked up among the
        // top-level widgets.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *l = qobject_cast<Tfmsbxx *>(w))
                list = l;
        QVERIFY(list);
        QCOMPARE(list->grid->model()->index(0, 1).data().toString(), QString("A1"));
        QCOMPARE(list->counter->text(), QString("当前:1/总计：2"));
        // Making the second row current moves the counter and also selects A2 as the asset to
        // delete.
        list->grid->setCurrentIndex(list->grid->model()->index(1, 1));
        QCOMPARE(list->counter->text(), QString("当前:2/总计：2"));

        whenModal<Tfmtpyz>([typed, deleted](Tfmtpyz *dialog) {
            QVERIFY(dialog->lyy->text().contains("温度计"));
            QString code = dialog->Code;
            // The blank goes after the second character, so a code abcd would be typed as ab cd.
            // Blanks around the code are tolerated, one inside is not.
            if (!deleted)
                code.insert(2, ' ');
            dialog->RzEdit1->setText(typed.arg(code));
            dialog->btnOk->click();
            // A dialog that stays open after a wrong code has to be closed here, or DeleteAsset
            // would never return.
            if (dialog->isVisible())
                dialog->reject();
        });
        list->DeleteAsset();
        if (deleted) {
            // The confirmation follows a correct code; after a wrong one it is not asked at all.
            QCOMPARE(env.seam.questions, QStringList{"确定要删除编号为 A2 数据吗？"});
            QCOMPARE(env.seam.infos, QStringList{"删除成功！"});
            QCOMPARE(count("sbxx"), 1);
            QCOMPARE(list->counter->text(), QString("当前:1/总计：1"));
        } else {
            QCOMPARE(env.seam.infos, QStringList{"验证码错误！"});
            QVERIFY(env.seam.questions.isEmpty());
            QCOMPARE(count("sbxx"), 2);
        }
        // The window was opened by the action and is no local variable, so it is closed explicitly
        // before the next data row looks for its own.
        list->close();
    }

    void treeRootLeavesTheGridAndAChildFilters()
    {
        TestEnv env;
        addAsset("A1", "表", {{"abc", "A"}});
        addAsset("A2", "表", {{"abc", "A"}, {"zt", "报废"}});
        addAsset("A3", "表", {{"abc", "B"}});
        Tfmsbxx list;
        list.show();
        // Narrows the grid to A3 first. If the root node listed assets, the count would then rise
        // from 1 to 3.
        list.keywordEdit->setText("A3");
        QTest::keyClick(list.keywordEdit, Qt::Key_Return);
        QCOMPARE(list.q_sbxx->rowCount(), 1);
        QTreeWidgetItem *abc = list.tree->topLevelItem(1);
        QCOMPARE(abc->text(0), QString("ABC"));
        list.FilterAssetsByNode(abc);
        QCOMPARE(list.q_sbxx->rowCount(), 1);
        list.stateBox->setCurrentText("在用");
        list.FilterAssetsByNode(abc->child(0));
        QCOMPARE(list.q_sbxx->rowCount(), 1);
        // The count is 1 before and after, so only the number shows that the grid changed from A3
        // to A1.
        QCOMPARE(list.q_sbxx->index(0, 1).data().toString(), QString("A1"));
    }

    void editorNumbersByCategoryAndSaves()
    {
        TestEnv env;
        // The editor fills djr from the current user, so the name is set before the editor is
        // created.
        dm->CurrentUser.Caption = "张工";
        const int category = insert("sbfl", {{"fldm", "AB"}, {"flmc", "压力"}});
        Tfmsbxxbj editor;
        editor.show();
        QCOMPARE(editor.form->text("djr"), QString("张工"));
        QCOMPARE(editor.form->text("bh"), QString());
        editor.btnSave->click();
        QCOMPARE(env.seam.infos.value(0), QString("请输入设备编号！"));

        // Stands for the row chosen in the category list. It has only id and code, so the category
        // name shown afterwards must come from the stored category.
        QSqlRecord picked;
        picked.append(QSqlField("id", QMetaType(QMetaType::Int)));
        picked.append(QSqlField("fldm", QMetaType(QMetaType::QString)));
        picked.setValue("id", category);
        picked.setValue("fldm", "AB");
        editor.categoryPicked(picked);
        // Only the code and the counter are compared; the digits between them depend on the day of
        // the run.
        QCOMPARE(editor.form->text("bh").left(2), QString("AB"));
        QCOMPARE(editor.form->text("bh").right(4), QString("0001"));
        QCOMPARE(editor.form->text("flmc"), QString("压力"));
        // The input widgets are found by object names equal to their column names.
        auto *name = editor.findChild<QLineEdit *>("mc");
        name->setText("压力表");
        editor.findChild<QComboBox *>("zt")->setCurrentText("在用");
        editor.findChild<QComboBox *>("abc")->setCurrentText("A");
        editor.form->setText("fl1", "计量");
        editor.btnSave->click();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        // Searching by lbid proves that the picked category was stored together with the asset.
        QCOMPARE(scalar("select mc from sbxx where lbid=?", {category}).toString(), QString("压力表"));
        QCOMPARE(scalar("select djr from sbxx").toString(), QString("张工"));
    }

    void viewOnlyFromTheNavigationPage()
    {
        TestEnv env;
        const int asset = addAsset("A1", "压力表");
        // The starting values are the opposite of what is expected, so the test fails if no editor
        // opens.
        bool saveEnabled = true;
        QString shownName;
        whenModal<Tfmsbxxbj>([&](Tfmsbxxbj *editor) {
            saveEnabled = editor->btnSave->isEnabled();
            shownName = editor->form->text("mc");
            // Cancelling ends the modal dialog and lets OpenAssetForViewing return.
            editor->btnCancel->click();
        });
        OpenAssetForViewing(asset);
        QVERIFY(!saveEnabled);
        QCOMPARE(shownName, QString("压力表"));
    }
};

QK_TEST(TestAssetRegister)
QK_TEST(TestAssetWindows)
#include "test_assets.moc"
