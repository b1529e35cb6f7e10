/*
 * Builds the edit dialogs for an asset and for its maintenance, sending and repair records. Tables
 * of FieldSpec lay out each form, and the RecordDialog subclasses add the defaults of a new row,
 * the values looked up after loading, the pick buttons and the check before saving. Data sits in
 * two places, the row and the form: keys such as lbid and sbid are in the row alone, while the
 * form shows the names and numbers found through them. The functions that open an editor set its
 * mode and ids between construction and exec().
 */
#include "asset_editor.h"

#include "dblink.h"
#include "lookup_lists.h"
#include "pickers.h"
#include "publicfun.h"

#include <QPushButton>
#include <QSqlQuery>

namespace {

using F = FieldSpec;

// Each inner list is one line of the form. The trailing number, taken as 1 where absent, adds up
// to at most 4 per line: bxrq 1, cwrq 1 and cfdd 2. flmc gets its text from afterLoad, which looks
// it up in sbfl.
QList<QList<FieldSpec>> assetFields()
{
    return {
        {{"flmc", "类别", F::Button}, {"zt", "状态", F::Combo, kAssetStates}, {"djrq", "登记日期", F::DateTime}, {"djr", "登记人"}},
        {{"mc", "名称"}, {"xh", "型号"}, {"gg", "规格"}, {"mph", "铭牌号"}},
        {{"bh", "设备编号"}, {"abc", "ABC分类", F::Combo, kAbcClasses}, {"fl1", "分类", F::Button}, {"fdz", "分度值"}},
        {{"lc", "量程", F::Text, {}, 2}, {"jddj", "准确度等级", F::Text, {}, 2}},
        {{"sccj", "制造厂家", F::Picker, {}, 2}, {"cjsm", "厂家说明", F::Memo, {}, 2}},
        {{"gmrq", "购买日期", F::Date}, {"gmzj", "购买价格"}},
        {{"bxrq", "保修到期日", F::Date}, {"cwrq", "折旧到期日", F::Date}, {"cfdd", "存放地点", F::Picker, {}, 2}},
        {{"ytsm", "使用说明", F::Text, {}, 2}, {"sybm", "使用部门", F::Picker, {}, 2}},
        {{"syyq", "使用要求", F::Text, {}, 2}, {"zyxn", "主要性能", F::Text, {}, 2}},
        {{"jlzq", "计量周期", F::Number}, {"jlzqdw", "单位", F::Combo, kPeriodUnits}, {"jlrq", "计量到期日", F::Date}, {"zsbh", "证书编号"}},
        {{"whzq", "维护周期", F::Number}, {"whzqdw", "单位", F::Combo, kPeriodUnits}, {"whrq", "维护到期日", F::Date}, {"whry", "维护部门", F::Picker}},
        {{"", "无须维护计量请设定一个较大的时间，如：2199-11-11", F::Hint, {}, 4}},
        {{"bz", "备注说明", F::Memo, {}, 4}},
    };
}

// The asset_ prefix keeps the asset's values apart from the record's own columns in the same form,
// such as asset_bh beside bh. AssetRecordEditor::afterLoad fills all four.
QList<FieldSpec> assetHeader()
{
    return {{"asset_bh", "资产编号", F::Button}, {"asset_mc", "名称", F::Shown}, {"asset_xh", "型号", F::Shown}, {"asset_gg", "规格", F::Shown}};
}

QList<QList<FieldSpec>> recordFields(RecordKind kind)
{
    switch (kind) {
    case RecordKind::Maintenance:
        return {
            {{"bh", "编号"}, {"zdrq", "日期", F::DateTime}},
            {{"", "内容", F::Hint}, {"whfl1", "功能检查", F::Check}, {"whfl2", "部件更换", F::Check}, {"whfl3", "故障修复", F::Check}},
            {{"", "", F::Hint}, {"whfl4", "清洁保养", F::Check}, {"whfl5", "其它", F::Check}},
            assetHeader(),
            {{"whnr", "维护内容", F::Memo, {}, 4}},
            {{"whry", "维护人", F::Picker}, {"syqk", "使用情况", F::TypedCombo, {"正常", "停机", "维护"}},
             {"jcjl", "检查结论", F::TypedCombo, {"合格", "完好", "不合格"}}, {"jcr", "检查人", F::Picker}},
            {{"bz", "备注说明", F::Memo, {}, 4}},
        };
    case RecordKind::Sending:
        return {
            {{"bh", "编号"}, {"rq", "日期", F::DateTime}, {"jdlx", "证书类型", F::TypedCombo, {"检定证书", "校准证书", "其它"}},
             {"sjfs", "送检方式", F::TypedCombo, {"快递寄送", "上门服务", "送货上门", "其它"}}},
            assetHeader(),
            {{"sjyy", "送检说明", F::Text, {}, 2}, {"sjfy", "费用说明", F::Text, {}, 2}},
            {{"sjdw", "检定单位", F::Picker, {}, 2}, {"dz", "地址", F::Text, {}, 2}},
            {{"lxr", "联系人"}, {"lxdh", "联系电话"}, {"zsbh", "证书编号"}, {"yxrq", "有效日期", F::Date}},
            {{"bz", "备注说明", F::Memo, {}, 4}},
        };
    case RecordKind::Repair:
        return {
            {{"bh", "编号"}, {"rq", "日期", F::DateTime}, {"wxlx", "维修类型", F::TypedCombo, {"内部", "外协"}}},
            assetHeader(),
            {{"gzms", "故障描述", F::Text, {}, 2}, {"wxfy", "维修费用", F::Text, {}, 2}},
            {{"clff", "处理方法", F::Text, {}, 2}, {"wxdw", "维修单位", F::Picker, {}, 2}},
            {{"wxry", "联系人"}, {"lxdh", "联系电话"}, {"wxjg", "维修结果", F::TypedCombo, {"正常修复", "无法维修"}}, {"wxrq", "维修日期", F::Date}},
            {{"bz", "备注说明", F::Memo, {}, 4}},
        };
    }
    // Reached only by a value outside the enum; the form then gets no fields.
    return {};
}

// The value lists behind the pick buttons.
QString listOfField(const QString &field)
{
    if (field == QLatin1String("fl1"))
        return QStringLiteral("设备分类");
    if (field == QLatin1String("cfdd"))
        return QStringLiteral("存放地点");
    // In the asset form whry is a department; AssetRecordEditor::pickField treats the same name as
    // a person.
    if (field == QLatin1String("sybm") || field == QLatin1String("whry"))
        return QStringLiteral("部门");
    return QString();
}

} // namespace

// --- asset editor ------------------------------------------------------------------------------

Tfmsbxxbj::Tfmsbxxbj(QWidget *parent)
    : RecordDialog(QStringLiteral("sbxx"), QStringLiteral("资产信息"), assetFields(), parent)
{
    setObjectName(QStringLiteral("fmsbxxbj"));
    // The category needs its own path because picking one also changes lbid and the proposed
    // number, while the other buttons only set a text.
    connect(form, &RecordForm::buttonClicked, this, [this](const QString &field) {
        if (field == QLatin1String("flmc"))
            pickCategory();
        else
            pickField(field);
    });
}

void Tfmsbxxbj::prepareNew()
{
    // For a new asset, a positive RecordId names the asset to copy from. Zero starts without a
    // source.
    if (RecordId > 0) {
        QSqlRecord source;
        if (LoadRow(QStringLiteral("sbxx"), RecordId, source))
            CopyAssetFields(source, row);
        row.setNull(QStringLiteral("id"));
    }
    // Set after the copying, so a copy carries today's registration and the current user instead
    // of the source's.
    row.setValue(QStringLiteral("djrq"), NowText());
    row.setValue(QStringLiteral("djr"), dm->CurrentUser.Caption);
}

// The row holds only the category's id, so its name is read here. A failed query or an unknown id
// clears the field.
void Tfmsbxxbj::afterLoad()
{
    QSqlQuery query(dm->ADOC);
    const QString name = dm->OpenQuery(query, QStringLiteral("select flmc from sbfl where id=?"), {row.value(QStringLiteral("lbid"))})
                                 && query.next()
                             ? query.value(0).toString()
                             : QString();
    form->setText(QStringLiteral("flmc"), name);
}

void Tfmsbxxbj::pickCategory()
{
    if (const auto category = PickCategory(this))
        categoryPicked(*category);
}

void Tfmsbxxbj::categoryPicked(const QSqlRecord &category)
{
    // Saves what the user has typed into the row first; the form->load(row) below would otherwise
    // overwrite it with older values.
    form->store(row);
    row.setValue(QStringLiteral("lbid"), category.value(QStringLiteral("id")));
    const QString code = category.value(QStringLiteral("fldm")).toString();
    const QString number = NextAssetNumber(code);
    // The number shown now and the drawn one come from separate calls. The lambda copies the code
    // because it may run after this method has ended, and it takes the date of the moment it runs.
    if (!number.isEmpty())
        proposeNumber(number, [code] { return NextAssetNumber(code, QDate::currentDate(), CodeUse::Draw); });
    form->load(row);
    // Loading the row does not supply the category name, so it is looked up again from the new
    // lbid.
    afterLoad();
}

void Tfmsbxxbj::pickField(const QString &field)
{
    if (field == QLatin1String("sccj")) {
        if (const auto organisation = PickOrganisation(1, this))
            form->setText(field, organisation->value(QStringLiteral("mc")).toString());
        return;
    }
    // A cancelled pick returns no value and leaves the field as it was.
    if (const auto value = PickListValue(listOfField(field), this))
        form->setText(field, *value);
}

std::optional<SaveProblem> Tfmsbxxbj::check()
{
    // The check may report lbid, a column without a field in this form. The problem is moved to
    // flmc, the field where the user sees and picks the category.
    auto problem = CheckAsset(row, form->text(QStringLiteral("flmc")));
    if (problem && problem->field == QLatin1String("lbid"))
        problem->field = QStringLiteral("flmc");
    return problem;
}

void ViewAsset(int assetId, QWidget *parent)
{
    Tfmsbxxbj editor(parent);
    editor.RecordId = assetId;
    editor.EditMode = 1;
    editor.btnSave->setEnabled(false);
    editor.exec();
}

// --- the three record editors ----------------------------------------------------------------

AssetRecordEditor::AssetRecordEditor(RecordKind kind, QWidget *parent)
    : RecordDialog(KindInfo(kind).table, KindInfo(kind).editorCaption, recordFields(kind), parent)
    , kind_(kind)
{
    setObjectName(QStringLiteral("fm%1bj").arg(KindInfo(kind).table));
    connect(form, &RecordForm::buttonClicked, this, [this](const QString &field) {
        if (field == QLatin1String("asset_bh"))
            viewAsset();
        else
            pickField(field);
    });
}

void AssetRecordEditor::prepareNew()
{
    row.setValue(KindInfo(kind_).dateColumn, NowText());
    // Captures the kind by value, so the lambda does not depend on this dialog when it draws the
    // number.
    proposeNumber(NextRecordNumber(kind_), [kind = kind_] { return NextRecordNumber(kind, QDate::currentDate(), CodeUse::Draw); });
    // Without an asset sbid stays unset, afterLoad finds nothing and the header remains blank.
    if (AssetId > 0)
        row.setValue(QStringLiteral("sbid"), AssetId);
}

void AssetRecordEditor::afterLoad()
{
    QSqlQuery query(dm->ADOC);
    const bool found = dm->OpenQuery(query, QStringLiteral("select bh, mc, xh, gg from sbxx where id=?"), {row.value(QStringLiteral("sbid"))})
                       && query.next();
    // The order must match the columns of the select above: value 0 is bh and goes to asset_bh,
    // value 3 is gg and goes to asset_gg.
    const char *const fields[] = {"asset_bh", "asset_mc", "asset_xh", "asset_gg"};
    for (int i = 0; i < 4; ++i)
        form->setText(QLatin1String(fields[i]), found ? query.value(i).toString() : QString());
}

void AssetRecordEditor::viewAsset()
{
    const int assetId = row.value(QStringLiteral("sbid")).toInt();
    // An id alone is not enough: if sbid points to an asset that no longer exists, afterLoad has
    // left the number blank and there is nothing to open.
    if (assetId <= 0 || IsBlank(form->text(QStringLiteral("asset_bh")))) {
        ShowInfo(QStringLiteral("没有数据可提供操作！"));
        return;
    }
    ViewAsset(assetId, this);
}

void AssetRecordEditor::pickField(const QString &field)
{
    if (field == QLatin1String("whry") || field == QLatin1String("jcr")) {
        if (const auto value = PickListValue(QStringLiteral("人员"), this))
            form->setText(field, *value);
        return;
    }
    // The number selects the organisations on offer: 2 for sending, 3 for repair. The asset editor
    // asks for manufacturers with 1.
    const int unitKind = kind_ == RecordKind::Sending ? 2 : 3;
    const auto organisation = PickOrganisation(unitKind, this);
    if (!organisation)
        return;
    // Copies one column of the picked organisation into a form field, so a single pick fills the
    // unit and its contact details together.
    const auto take = [&](const char *to, const char *from) {
        form->setText(QLatin1String(to), organisation->value(QLatin1String(from)).toString());
    };
    if (kind_ == RecordKind::Sending) {
        take("sjdw", "mc");
        take("dz", "dz");
    } else {
        take("wxdw", "mc");
        take("wxry", "lxr");
    }
    take("lxr", "lxr");
    take("lxdh", "lxdh");
}

std::optional<SaveProblem> AssetRecordEditor::check()
{
    // Passes the asset number as the header shows it, which is blank when no asset was found for
    // sbid.
    return CheckRecord(kind_, row, form->text(QStringLiteral("asset_bh")));
}

namespace {
std::unique_ptr<AssetRecordEditor> makeEditor(RecordKind kind, QWidget *parent)
{
    switch (kind) {
    case RecordKind::Maintenance:
        return std::make_unique<Tfmsbwhbj>(parent);
    case RecordKind::Sending:
        return std::make_unique<Tfmsbsjbj>(parent);
    case RecordKind::Repair:
        // Repair shares the final return, so every path yields an editor and callers need no null
        // test.
        break;
    }
    return std::make_unique<Tfmsbwxbj>(parent);
}
} // namespace

bool OpenRecordEditor(RecordKind kind, int recordId, bool viewOnly, QWidget *parent)
{
    auto editor = makeEditor(kind, parent);
    editor->RecordId = recordId;
    editor->EditMode = 1;
    editor->btnSave->setEnabled(!viewOnly);
    return editor->exec() == QDialog::Accepted;
}

bool NewRecord(RecordKind kind, int assetId, QWidget *parent)
{
    auto editor = makeEditor(kind, parent);
    editor->EditMode = 0;
    // Has to be set before exec(), since prepareNew reads it to tie the record to its asset.
    editor->AssetId = assetId;
    return editor->exec() == QDialog::Accepted;
}
