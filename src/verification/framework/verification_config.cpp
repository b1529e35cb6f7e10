/*
 * Supplies the parts from which a module's VerificationConfig is put together: the shared fields
 * and list columns, and functions that mark fields and reading tables in place. The marks find
 * their targets by column name or memory name, so config.fields and config.detailTables must be
 * filled before they are applied. Field marks go through MarkEach, which insists that the column
 * exists; table marks pass over an unknown memory name silently. FindField, QuantityFormOf and
 * SameListedItem only read, and serve lookups on the finished configuration.
 */
#include "verification_config.h"

#include "publicfun.h"

// The order matters: WithModuleFields inserts a module's own fields after "lc" and after "ctzh",
// so both must stay in the list. Each entry fills the leading members of EditorField in their
// declared order; the others keep their defaults, which makes every field Text except the two
// range limits set at the end.
QList<EditorField> CommonEditorFields()
{
    using K = FieldKind;
    using P = FieldPage;
    // Only xmlx gets its choices here. The other two combos, jdff and jdjl, start with an empty
    // list.
    const QStringList taskKinds{QStringLiteral("检定证书"), QStringLiteral("校准证书"), QStringLiteral("检测证书")};
    // Component names and Tags are those the stored report bindings of every verification
    // editor refer to; they must not change.
    QList<EditorField> fields{
        {"jlbh", "RzDBEdit51", "记录编号", 666, K::Edit, P::Title, {}},
        {"xmlx", "RzDBComboBox5", "任务类型", 501, K::Combo, P::Basic, taskKinds},
        {"cjd", "RzDBCheckBox1", "检定", 511, K::Check, P::Basic, {}},
        {"cjz", "RzDBCheckBox2", "校准", 512, K::Check, P::Basic, {}},
        {"cjc", "RzDBCheckBox3", "检测", 513, K::Check, P::Basic, {}},
        {"zsbh", "RzDBEdit3", "证书编号", 101, K::Edit, P::Basic, {}},
        {"gllb", "RzDBEdit1", "管理类别", 102, K::Edit, P::Basic, {}},
        {"wtdw", "RzDBEdit4", "委托单位", 103, K::ButtonEdit, P::Basic, {}},
        {"wtdwdz", "RzDBEdit5", "单位地址", 104, K::Edit, P::Basic, {}},
        {"sbmc", "RzDBButtonEdit2", "被测设备\n名称", 105, K::ButtonEdit, P::Basic, {}},
        {"sbbh", "RzDBEdit6", "出厂编号", 106, K::Edit, P::Basic, {}},
        {"xhgg", "RzDBEdit7", "型号规格", 107, K::Edit, P::Basic, {}},
        {"zzcj", "RzDBEdit8", "制造厂家", 108, K::ButtonEdit, P::Basic, {}},
        {"nbbh", "RzDBEdit50", "内部编号", 226, K::Edit, P::Basic, {}},
        {"lc0", "RzDBEdit18", "量程下限", 110, K::Edit, P::Basic, {}},
        {"lc1", "RzDBEdit19", "量程上限", 111, K::Edit, P::Basic, {}},
        {"lcdw", "RzDBEdit20", "单位", 112, K::Edit, P::Basic, {}},
        {"lc", "RzDBEdit43", "量  程", 191, K::Edit, P::Basic, {}},
        {"jddj", "RzDBEdit41", "精度等级", 166, K::Edit, P::Basic, {}},
        {"jdff", "RzDBComboBox4", "检定方法", 167, K::Combo, P::Basic, {}},
        {"jddd", "RzDBEdit40", "检定地点", 117, K::ButtonEdit, P::Basic, {}},
        {"yjwj", "RzDBEdit25", "依据文件", 128, K::ButtonEdit, P::Basic, {}},
        {"bzbmc", "RzDBButtonEdit1", "标准设备", 120, K::ButtonEdit, P::Basic, {}},
        {"bzbgg", "RzDBEdit15", "标准表\n型号规格", 121, K::Edit, P::Basic, {}},
        {"bzbbh", "RzDBEdit23", "标准表编号", 123, K::Edit, P::Basic, {}},
        {"bzbclfw", "RzDBEdit16", "标准表\n量程范围", 131, K::Edit, P::Basic, {}},
        {"bzbclbqdd", "RzDBEdit17", "标准表\n不确定度", 124, K::Edit, P::Basic, {}},
        {"bzbclbzzsbh", "RzDBEdit21", "标准表\n证书编号", 125, K::Edit, P::Basic, {}},
        {"bzbyxq", "RzDBEdit22", "标准表\n有效期", 257, K::Edit, P::Basic, {}},
        {"hjwd", "RzDBEdit12", "环境温度", 140, K::Edit, P::Conclusion, {}},
        {"hjsd", "RzDBEdit13", "相对湿度", 141, K::Edit, P::Conclusion, {}},
        {"qtyq", "RzDBEdit24", "其它环境要求", 142, K::Edit, P::Conclusion, {}},
        {"wg", "RzDBEdit26", "外观", 143, K::Edit, P::Conclusion, {}},
        {"cwtz", "RzDBCheckBox4", "无调整", 521, K::Check, P::Conclusion, {}},
        {"ctzq", "RzDBCheckBox5", "调整前", 522, K::Check, P::Conclusion, {}},
        {"ctzh", "RzDBCheckBox6", "调整后", 523, K::Check, P::Conclusion, {}},
        {"yxwc", "RzDBEdit42", "允许误差", 129, K::Edit, P::Conclusion, {}},
        {"jydz", "RzDBEdit38", "绝缘电阻", 148, K::Edit, P::Conclusion, {}},
        {"jyqd", "RzDBEdit39", "绝缘强度", 149, K::Edit, P::Conclusion, {}},
        {"jdrq", "RzDBDateTimePicker1", "检定日期", 152, K::Date, P::Conclusion, {}},
        {"jsrq", "RzDBDateTimePicker2", "有效期至", 156, K::Date, P::Conclusion, {}},
        {"jdry", "RzDBButtonEdit3", "检定员", 150, K::ButtonEdit, P::Conclusion, {}},
        {"fhry", "RzDBButtonEdit4", "复核员", 153, K::ButtonEdit, P::Conclusion, {}},
        {"jdjl", "RzDBComboBox1", "校准结论", 151, K::Combo, P::Conclusion, {}},
        {"bz", "RzDBMemo1", "备注说明", 154, K::Memo, P::Conclusion, {}},
        {"bhgxm", "RzDBMemo2", "不合格项", 292, K::Memo, P::Conclusion, {}},
    };
    // The range limits are numbers in every module.
    for (EditorField &field : fields)
        if (field.column == QLatin1String("lc0") || field.column == QLatin1String("lc1"))
            field.holds = FieldHolds::Number;
    return fields;
}

QList<ListColumn> DefaultListColumns()
{
    // Columns that share a heading before the "|" stand next to each other: sbmc to zzcj under
    // one, cjd to cjc under another. Keep them adjacent when adding a column.
    return {
        {"jdrq", "检定/校准/检测日期"}, {"wtdw", "委托方"},        {"zsbh", "证书编号"},
        {"sbmc", "被检设备|名称"},      {"xhgg", "被检设备|型号"}, {"sbbh", "被检设备|编号"},
        {"zzcj", "被检设备|制造厂家"},  {"jdff", "检定方法"},      {"cjd", "类型|检定"},
        {"cjz", "类型|校准"},           {"cjc", "类型|检测"},      {"jdjl", "检定结论"},
    };
}

// The pointer leads into config.fields, so it is good only until that list is changed or the
// configuration goes away. When a column occurs twice, the first entry is returned.
const EditorField *FindField(const VerificationConfig &config, const QString &column)
{
    for (const EditorField &field : config.fields) {
        if (field.column == column)
            return &field;
    }
    return nullptr;
}

namespace {

// Applies mark to every field whose column is listed, duplicates included. The loop takes the
// fields by reference from the non-const list, so Qt detaches it first and a list that shared its
// data, such as the common fields, is not altered.
void MarkEach(VerificationConfig &config, std::initializer_list<const char *> columns,
              const std::function<void(EditorField &)> &mark)
{
    for (const char *column : columns) {
        bool found = false;
        for (EditorField &field : config.fields) {
            if (field.column == QLatin1String(column)) {
                mark(field);
                found = true;
            }
        }
        // The check vanishes in a release build, where an unknown column is simply passed over.
        Q_ASSERT_X(found, "MarkFields", column);
    }
}

} // namespace

void MarkFields(VerificationConfig &config, FieldHolds holds, std::initializer_list<const char *> columns)
{
    // Replaces the earlier kind, so the last call for a column wins, also over the Number that
    // CommonEditorFields gives lc0 and lc1. The quantity form is not touched.
    MarkEach(config, columns, [holds](EditorField &field) { field.holds = holds; });
}

void MarkQuantity(VerificationConfig &config, const char *column, const gridtexts::QuantityForm &form, bool rangeUnit)
{
    // The three members belong together: QuantityFormOf builds the form from quantity and
    // rangeUnit, so a field turned into a Quantity through MarkFields alone would have no units of
    // its own.
    MarkEach(config, {column}, [&](EditorField &field) {
        field.holds = FieldHolds::Quantity;
        field.quantity = form;
        field.rangeUnit = rangeUnit;
    });
}

void NameReadingRow(VerificationConfig &config, const QString &test, const QString &reading,
                    std::initializer_list<const char *> columns)
{
    // The number is the column's place in the list, counted from 1, so the columns must be given
    // in reading order. They go to MarkEach one at a time so that each name gets its own n.
    int n = 0;
    for (const char *column : columns) {
        ++n;
        MarkEach(config, {column}, [&](EditorField &field) {
            field.name = QStringLiteral("%1的第%2个%3").arg(test).arg(n).arg(reading);
        });
    }
}

gridtexts::QuantityForm QuantityFormOf(const EditorField &field, const QString &rangeUnit)
{
    // Works on a copy, so the record's unit never enters the configuration. With a range unit of "
    // MPa " the result gains "MPa"; with a blank one it has only the field's own units.
    gridtexts::QuantityForm form = field.quantity;
    if (field.rangeUnit && !IsBlank(rangeUnit))
        form.units << rangeUnit.trimmed();
    return form;
}

void MarkResults(VerificationConfig &config, std::initializer_list<const char *> columns)
{
    // Independent of holds, so a column may be given to MarkFields and to this function in either
    // order.
    MarkEach(config, columns, [](EditorField &field) { field.result = true; });
}

// Overwrites these settings whatever they were, so a module that departs from one of them must set
// its own value after this call. verdictGate is not among them and keeps its value.
void UsePressureFamilyForms(VerificationConfig &config)
{
    // Both lists start with three columns by default; emptied, they leave only the fixed ones to
    // be exchanged with the catalogue.
    config.deviceTypeExtras.clear();
    config.deviceTypePicked.clear();
    config.validUntilFollowsDate = false;
    config.composeRangeText = true;
    config.rangeTextForm = RangeTextForm::BracketedOnUnit;
    config.verdictClassColumn = QStringLiteral("sfsj");
    // Takes the place of the default suffix " 级", so the class mark is not added to the text of
    // sfsj.
    config.verdictClassSuffix = QStringLiteral(" ");
    config.verdictsFollowClass = true;
    config.blankMarkClearRows = 10;
}

namespace {

// The table of a memory name computed by `computation` on the grid `gridName`, marked by `mark`.
template <typename Mark>
void SetComputed(VerificationConfig &config, const QString &memoryName, const QString &computation,
                 const QString &gridName, Mark mark)
{
    // Every table with the memory name is marked. The caption and the grid are set along with the
    // results, so a second call for the same table replaces both, while result columns and result
    // rows set by different calls stand side by side.
    for (DetailTable &table : config.detailTables) {
        if (table.memoryName != memoryName)
            continue;
        mark(table);
        table.computation = computation;
        table.gridName = gridName;
    }
}

} // namespace

void SetComputedColumns(VerificationConfig &config, const QString &memoryName, const QStringList &results,
                        const QString &computation, const QString &gridName)
{
    // Leaves groupRows alone; at its default 0 a save compares each row by itself.
    SetComputed(config, memoryName, computation, gridName, [&](DetailTable &table) { table.resultColumns = results; });
}

// Replaces the list and does not add to it, so all derived fields of a table go into one call. It
// does not depend on the table having been marked as computed.
void SetDerivedFields(VerificationConfig &config, const QString &memoryName, const QStringList &fields)
{
    for (DetailTable &table : config.detailTables)
        if (table.memoryName == memoryName)
            table.derivedFields = fields;
}

void SetComputedRows(VerificationConfig &config, const QString &memoryName, int groupRows, const QList<int> &resultRows,
                     const QString &computation, const QString &gridName)
{
    // resultRows are positions inside one group, not rows of the whole table. Nothing here checks
    // them against groupRows, so the caller keeps them within it.
    SetComputed(config, memoryName, computation, gridName, [&](DetailTable &table) {
        table.groupRows = groupRows;
        table.resultRows = resultRows;
    });
}

QString SameListedItem(const QStringList &items, const QString &value)
{
    // An exact match goes first; otherwise an earlier item that differs only in blanks or the
    // class mark could be chosen over the value itself.
    if (items.contains(value))
        return value;
    // Blanks go first so that a mark followed by one is still at the end: "1.6(1.5) 级 " becomes
    // "1.6(1.5)级" and then "1.6(1.5)". Only one trailing mark is cut.
    const auto bare = [](QString text) {
        text.remove(u' ');
        if (text.endsWith(QStringLiteral("级")))
            text.chop(1);
        return text;
    };
    const QString wanted = bare(value);
    // A value of nothing but blanks or the mark would otherwise match a blank item of the list.
    if (wanted.isEmpty())
        return value;
    // The first item in list order wins. Without a match the value comes back unchanged, so a
    // caller cannot take the result as proof that the list offers it.
    for (const QString &item : items)
        if (bare(item) == wanted)
            return item;
    return value;
}
