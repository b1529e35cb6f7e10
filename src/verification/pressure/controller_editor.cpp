/*
 * Describes the pressure controller module as a VerificationConfig and supplies its test page and
 * set-point dialog. All measurements of a record sit in one row of the memory table q_sub.
 * RenderGrid lays that row out as a grid and ReadGrid takes the grid's texts back into it. Between
 * those two the grid widget holds the current state: a pressure run and the error computation both
 * change the grid and leave the row alone. Set points go the other way, into the row first and
 * then onto the grid, so SetPoints has to save the grid before it redraws.
 */
#include "controller_editor.h"

#include "auto_pressure_run.h"
#include "instrument_pages.h"
#include "module_pages.h"
#include "record_store.h"
#include "verification_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace pressure;

namespace {

// Passed both to the family configuration and to the page base class, so the two work on the same
// instrument type.
const QString kControllerType = QStringLiteral("压力控制器");
constexpr int kControllerTitleRows = 2;

// The result fields under the grid, in the order they stand: result, value, allowance.
const char *const kControllerResults[] = {"sz6", "scz0", "fbl", "sz7", "scz1", "sz5", "zdyxwc", "scz3", "lmd"};

} // namespace

// Builds the column names of the detail row: f0 and f1, then twelve names for each of four
// settings. Setting 1 gives sx11 to sx13, xx11 to xx13, then sv1, xv1, sf1, xf1, sl1 and sd1, so
// the list has 2 + 4 * 12 = 50 names. YlkzqConfig builds its computed columns and column groups
// from the same patterns, so a renamed column has to change there too.
QStringList ControllerColumns()
{
    QStringList columns{QStringLiteral("f0"), QStringLiteral("f1")};
    for (int i = 1; i <= 4; ++i) {
        for (int k = 1; k <= 3; ++k)
            columns << QStringLiteral("sx%1%2").arg(i).arg(k);
        for (int k = 1; k <= 3; ++k)
            columns << QStringLiteral("xx%1%2").arg(i).arg(k);
        for (const char *prefix : {"sv", "xv", "sf", "xf", "sl", "sd"})
            columns << QLatin1String(prefix) + QString::number(i);
    }
    return columns;
}

// Starts from the instrument family's configuration and adapts it. Members extended with << keep
// what the family put there, while those assigned with = replace it. The order matters in places:
// the column groups at the end are stored in the detail table that is assigned near the start.
VerificationConfig YlkzqConfig()
{
    VerificationConfig config = InstrumentFamilyConfig(kControllerType);
    config.listName = QStringLiteral("Tfmylkzq");
    config.listCaption = QStringLiteral("压力控制器检定");
    config.editorName = QStringLiteral("Tfmylkzqbj");
    config.editorCaption = QStringLiteral("压力控制器检定");
    config.defaults << qMakePair(QStringLiteral("jydz"), QVariant(QStringLiteral(">50MΩ")));
    // One row per record, loaded by the record's own id: a copy starts without switching values.
    DetailTable switching{QStringLiteral("szwd_subylkzq"), QStringLiteral("q_sub"), ControllerColumns()};
    switching.ownRowsOnly = true;
    switching.singleRowInPlace = true;
    config.detailTables = {switching};
    config.deleteOrder = {QStringLiteral("szwd_subylkzq")};
    config.blankMarkClearRows = 7;

    using K = FieldKind;
    using P = FieldPage;
    const QStringList adjustable{QStringLiteral("可调"), QStringLiteral("不可调")};
    const QList<EditorField> basic{
        ModuleField("sfsj", "RzDBComboBox6", QStringLiteral("准确度\n等级"), 170, K::Combo, P::Basic, ControllerClasses()),
        ModuleField("jddj", "RzDBComboBox9", QStringLiteral("设定点"), 301, K::Combo, P::Basic, adjustable),
        ModuleField("sz0", "RzDBComboBox2", QStringLiteral("切换差"), 171, K::Combo, P::Basic, adjustable),
        ModuleField("xh1", "RzDBComboBox13", QStringLiteral("精度"), 172, K::Combo, P::Basic,
                    {QStringLiteral("0"), QStringLiteral("0.0"), QStringLiteral("0.00"), QStringLiteral("0.000"),
                     QStringLiteral("0.0000")}),
        ModuleField("scz2", "RzDBComboBox12", QStringLiteral("分辨力"), 302, K::Combo, P::Basic,
                    {QStringLiteral("0.0"), QStringLiteral("0.00"), QStringLiteral("0.000"), QStringLiteral("0.0000"),
                     QStringLiteral("0.00000"), QStringLiteral("0.000000")}),
        ModuleField("ljrlwd1", "RzDBEdit59", QStringLiteral("设定点(值)\n范围"), 303, K::Edit, P::Basic),
    };
    // The conclusion fields and the basic ones above are merged into the family's own fields,
    // whereas the P::None fields further down are appended and get their widgets from addPageField
    // in the Tfmylkzqbj constructor.
    const QList<EditorField> conclusion{
        ModuleField("scz9", "RzDBEdit35", QStringLiteral("密封性"), 304, K::Edit, P::Conclusion),
        ModuleField("bd0", "RzDBComboBox8", QStringLiteral("检定使用介质"), 182, K::Combo, P::Conclusion,
                    {QStringLiteral("空气"), QStringLiteral("氮气"), QStringLiteral("变压器油"), QStringLiteral("药用甘油"),
                     QStringLiteral("乙二醇混合液"), QStringLiteral("水")}),
    };
    config.fields = WithModuleFields(config.fields, basic, conclusion);
    // On the test page, created there.
    config.fields << ModuleField("scz4", "RzDBEdit9", QStringLiteral("设定点1"), 305, K::Edit, P::None)
                  << ModuleField("scz5", "RzDBEdit32", QStringLiteral("设定点2"), 306, K::Edit, P::None)
                  << ModuleField("sz6", "RzDBEdit20", QStringLiteral("设定点偏差结果"), 175, K::Edit, P::None)
                  << ModuleField("scz0", "RzDBEdit31", QStringLiteral("设定点偏差值"), 174, K::Edit, P::None)
                  << ModuleField("fbl", "RzDBEdit10", QStringLiteral("设定点偏差允许"), 307, K::Edit, P::None)
                  << ModuleField("sz7", "RzDBEdit30", QStringLiteral("重复性误差结果"), 177, K::Edit, P::None)
                  << ModuleField("scz1", "RzDBEdit33", QStringLiteral("重复性误差值"), 176, K::Edit, P::None)
                  << ModuleField("sz5", "RzDBEdit54", QStringLiteral("重复性误差允许"), 308, K::Edit, P::None)
                  << ModuleField("zdyxwc", "RzDBComboBox11", QStringLiteral("切换差结果"), 309, K::Combo, P::None,
                                 {QStringLiteral("合格"), QStringLiteral("不合格"), QStringLiteral(" ")})
                  << ModuleField("scz3", "RzDBEdit34", QStringLiteral("切换差"), 180, K::Edit, P::None)
                  << ModuleField("lmd", "RzDBEdit11", QStringLiteral("切换差允许"), 310, K::Edit, P::None);

    // What the fields hold: the numbers and the values picked from a list are checked by 保存.
    MarkFields(config, FieldHolds::Number, {"scz0", "scz1", "scz3", "sz5"});
    MarkFields(config, FieldHolds::Listed, {"sfsj", "xh1", "scz2"});
    // Its results: what its buttons write, and what its tests without a computation give.
    MarkResults(config, {"fbl", "sz5", "lmd", "scz0", "sz6", "scz1", "sz7", "scz3", "zdyxwc"});
    UseTestPages<Tfmylkzqbj>(config);
    // The means, repeatabilities, set-point deviations and switching differentials of the grid,
    // compared setting by setting: a setting not measured yet has none. The deviations come
    // from the means of settings 1 and 3 (sl1 and sl3 of setting 1, sl2 and sl4 of setting 3).
    QStringList results;
    // Gives 6 * 4 = 24 names ordered by prefix: sv1 to sv4, then xv1 to xv4 and so on.
    // ControllerColumns has the same names ordered by setting.
    for (const char *prefix : {"sv", "xv", "sf", "xf", "sl", "sd"})
        for (int i = 1; i <= 4; ++i)
            results << QLatin1String(prefix) + QString::number(i);
    SetComputedColumns(config, QStringLiteral("q_sub"), results, QStringLiteral("误差计算"), QStringLiteral("advs4"));
    // The allowance, largest values, verdicts and failed items of the points.
    SetDerivedFields(config, QStringLiteral("q_sub"),
                     {QStringLiteral("bhgxm"), QStringLiteral("fbl"), QStringLiteral("lmd"), QStringLiteral("scz0"),
                      QStringLiteral("scz1"), QStringLiteral("scz3"), QStringLiteral("sz5"), QStringLiteral("sz6"),
                      QStringLiteral("sz7")});
    // One group of columns for each setting, holding its set value, switching values and figures.
    // Odd settings use f0 and even ones f1, so each of these two stands in two groups. Settings 1
    // and 3 have 14 columns and settings 2 and 4 have 12. That is 52 entries, which cover the 50
    // columns once f0 and f1 are counted a single time.
    QList<QStringList> settings;
    for (int i = 1; i <= 4; ++i) {
        QStringList setting{i % 2 == 1 ? QStringLiteral("f0") : QStringLiteral("f1")};
        for (int k = 1; k <= 3; ++k)
            setting << QStringLiteral("sx%1%2").arg(i).arg(k) << QStringLiteral("xx%1%2").arg(i).arg(k);
        for (const char *prefix : {"sv", "xv", "sf", "xf", "sd"})
            setting << QLatin1String(prefix) + QString::number(i);
        // The number in an sl name is not its setting: sl3 belongs to setting 1 and sl2 to setting
        // 3, which is why sl is left out of the prefix loop above.
        if (i == 1)
            setting << QStringLiteral("sl1") << QStringLiteral("sl3");
        if (i == 3)
            setting << QStringLiteral("sl2") << QStringLiteral("sl4");
        settings << setting;
    }
    // Set through the list because detailTables holds a copy of the local switching table; a
    // change to that local would no longer reach the configuration.
    config.detailTables.first().columnGroups = settings;
    // Every figure "误差计算" writes follows from the resolution, class, range, set value 1 and
    // the switching values.
    config.derive = DeriveController;
    return config;
}

// --- the set-point dialog ---------------------------------------------------------------------------

Tfmjlckzqbj::Tfmjlckzqbj(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfmjlckzqbj"));
    setWindowTitle(QStringLiteral("检定点编辑"));
    auto *layout = new QVBoxLayout(this);
    auto *range = new QHBoxLayout;
    elc0 = new QLineEdit(this);
    elc1 = new QLineEdit(this);
    elcdw = new QLineEdit(this);
    // The range is for reading only. The caller fills these three boxes before the dialog is
    // shown, and the set values are computed from the first two.
    for (QLineEdit *edit : {elc0, elc1, elcdw})
        edit->setReadOnly(true);
    elc0->setObjectName(QStringLiteral("elc0"));
    elc1->setObjectName(QStringLiteral("elc1"));
    elcdw->setObjectName(QStringLiteral("elcdw"));
    range->addWidget(new QLabel(QStringLiteral("量    程"), this));
    range->addWidget(elc0);
    range->addWidget(new QLabel(QStringLiteral("～"), this));
    range->addWidget(elc1);
    range->addWidget(elcdw);
    layout->addLayout(range);

    auto *points = new QGridLayout;
    // The starting share is set before any signal is connected, so building the dialog computes
    // nothing; the first computation waits for showEvent, when the range texts are there.
    const auto percentEdit = [this](const char *name, double value) {
        auto *edit = new QDoubleSpinBox(this);
        edit->setObjectName(QLatin1String(name));
        edit->setDecimals(1);
        edit->setRange(0, 100);
        edit->setValue(value);
        return edit;
    };
    // This local lambda creates a box and hides the member valueEdit(int), which PercentToSetValue
    // uses to look one up.
    const auto valueEdit = [this](const char *name) {
        auto *edit = new QDoubleSpinBox(this);
        edit->setObjectName(QLatin1String(name));
        edit->setDecimals(3);
        edit->setRange(-1e12, 1e12);
        return edit;
    };
    RzCheckBox1 = new QCheckBox(QStringLiteral("设定点1"), this);
    RzCheckBox1->setObjectName(QStringLiteral("RzCheckBox1"));
    RzCheckBox1->setChecked(true);
    // Set point 1 is compulsory, so its box stays ticked and disabled, and SetPoints asks for the
    // state of RzCheckBox2 only.
    RzCheckBox1->setEnabled(false);
    RzCheckBox2 = new QCheckBox(QStringLiteral("设定点2"), this);
    RzCheckBox2->setObjectName(QStringLiteral("RzCheckBox2"));
    RzCheckBox2->setChecked(true);
    RzNumericEdit1 = percentEdit("RzNumericEdit1", 10);
    RzNumericEdit2 = percentEdit("RzNumericEdit2", 90);
    RzNumericEdit3 = valueEdit("RzNumericEdit3");
    RzNumericEdit4 = valueEdit("RzNumericEdit4");
    const QList<std::tuple<QCheckBox *, QDoubleSpinBox *, QDoubleSpinBox *>> rows{
        {RzCheckBox1, RzNumericEdit1, RzNumericEdit3}, {RzCheckBox2, RzNumericEdit2, RzNumericEdit4}};
    // Both rows are wired alike. The lambdas capture point by value because they run long after
    // the loop has ended.
    for (int point = 0; point < 2; ++point) {
        const auto [box, share, value] = rows.at(point);
        points->addWidget(box, point, 0);
        points->addWidget(new QLabel(QStringLiteral("量程比例"), this), point, 1);
        points->addWidget(share, point, 2);
        points->addWidget(new QLabel(QStringLiteral("%＝"), this), point, 3);
        points->addWidget(value, point, 4);
        connect(share, &QDoubleSpinBox::valueChanged, this, [this, point] { PercentToSetValue(point); });
        // A value typed by hand is the set value until its share changes.
        connect(value, &QDoubleSpinBox::valueChanged, this, [this, point](double typed) {
            // A change made by PercentToSetValue also arrives here, already rounded to the box's
            // three decimals. The flag keeps it from replacing the exact value in values_.
            if (!computing_)
                values_[point] = typed;
        });
    }
    layout->addLayout(points);

    auto *buttons = new QHBoxLayout;
    save_ = new QPushButton(QStringLiteral("保存"), this);
    auto *cancel = new QPushButton(QStringLiteral("不保存"), this);
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in a number box
    // would press one of them and close the dialog in the middle of an entry.
    save_->setAutoDefault(false);
    cancel->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(save_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(save_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Fills both set values from their shares before the dialog appears. This cannot happen in the
// constructor, because the caller sets the range texts after it.
void Tfmjlckzqbj::showEvent(QShowEvent *event)
{
    PercentToSetValue(0);
    PercentToSetValue(1);
    QDialog::showEvent(event);
}

// Computes the set value of point 0 or 1 from its share of the range, into values_ and the value
// box. When the point is not ticked, or the range and share give no value, the previous value
// stays in both.
void Tfmjlckzqbj::PercentToSetValue(int point)
{
    const bool ticked = (point == 0 ? RzCheckBox1 : RzCheckBox2)->isChecked();
    if (!ticked)
        return;
    const double share = (point == 0 ? RzNumericEdit1 : RzNumericEdit2)->value();
    // The namespace is needed: inside the class the plain name finds this member function instead
    // of the calculation.
    const std::optional<double> value = pressure::PercentToSetValue(elc0->text(), elc1->text(), share);
    if (!value)
        return;
    // setValue emits valueChanged at once, so the flag must be up around it. A computed 0.00125
    // shows as 0.001 in the box while values_ keeps 0.00125; without the flag the handler would
    // store 0.001.
    computing_ = true;
    values_[point] = *value;
    valueEdit(point)->setValue(*value);
    computing_ = false;
}

// --- the editor's part ----------------------------------------------------------------------------

Tfmylkzqbj::Tfmylkzqbj(VerificationEditor &editor)
    : InstrumentPages(editor, QStringLiteral("ylkzqTestPages"), kControllerType, QStringLiteral("误差计算"))
{
    // The cast relies on the base class having given the page a vertical layout; the set values go
    // in at position 1 and the results at the end.
    auto *pageLayout = static_cast<QVBoxLayout *>(page()->layout());
    // The set values above the grid: written by the set-point dialog only.
    auto *setValues = new QWidget(page());
    auto *setValueFields = new QGridLayout(setValues);
    setValueFields->setContentsMargins(0, 0, 0, 0);
    int at = 0;
    // Both columns are declared as K::Edit in YlkzqConfig, which the cast to QLineEdit depends on.
    // Changing their kind there would make this cast invalid.
    for (const char *column : {"scz4", "scz5"})
        static_cast<QLineEdit *>(addPageField(column, setValueFields, 0, at++))->setReadOnly(true);
    setValueFields->setColumnStretch(4, 1);
    pageLayout->insertWidget(1, setValues);

    auto *results = new QWidget(page());
    auto *resultFields = new QGridLayout(results);
    resultFields->setContentsMargins(0, 0, 0, 0);
    at = 0;
    // Three fields to a row in the order of kControllerResults, so each row shows one result, its
    // value and its allowance. Entry 5, sz5, lands in row 1, column 2, and entry 6, zdyxwc, starts
    // row 2.
    for (const char *column : kControllerResults) {
        addPageField(column, resultFields, at / 3, at % 3);
        ++at;
    }
    pageLayout->addWidget(results);

    // The switching values are typed along a row.
    MoveRightOnEnter(grid());
    // The cells the computation reads as numbers, refused by a save at their place as it refuses them.
    editor.addNumberGrid(grid(), ControllerNumberCells());
    placeBeside(QStringLiteral("lc"), new QLabel(QStringLiteral("量程  15% - 95%"), &editor));
    BindFromFieldListOnly(editor, {QStringLiteral("jdff"), QStringLiteral("sfsj"), QStringLiteral("lcdw"), QStringLiteral("jlbh")});
}

// Finds the pages of an editor by object name among its direct children, or gives nullptr when it
// has none. The name must match the one the constructor hands to the base class.
Tfmylkzqbj *Tfmylkzqbj::of(VerificationEditor &editor)
{
    return editor.findChild<Tfmylkzqbj *>(QStringLiteral("ylkzqTestPages"), Qt::FindDirectChildrenOnly);
}

// Draws the whole grid again from row 0 of q_sub, or from an empty map when the record has no row
// yet. Whatever was typed and not yet taken by ReadGrid is lost, so a caller that wants to keep it
// calls ReadGrid first.
void Tfmylkzqbj::RenderGrid()
{
    const MemoryTable &stored = *editor().memoryTable(QStringLiteral("q_sub"));
    QMap<QString, QString> row;
    if (stored.rowCount() > 0)
        for (const QString &column : stored.columns())
            row.insert(column, stored.value(0, column));
    const Grid cells = ControllerGrid(row);
    QTableWidget *g = grid();
    // The grid is reset before titles, spans and texts are set, so a redraw does not build on the
    // previous drawing.
    ResetGrid(g, kControllerColumns, kControllerRows, kControllerTitleRows);
    // Titles and their spans: the header, the labels of column 0, the sub-header of row 12.
    SetGridTitle(g, 0, 0, cells[0][0], 2, 1);
    SetGridTitle(g, 0, 1, cells[0][1], 1, 2);
    SetGridTitle(g, 0, 3, cells[0][3], 1, 2);
    SetGridTitle(g, kControllerUpperRow, 0, cells[kControllerUpperRow][0], 3, 1);
    SetGridTitle(g, kControllerLowerRow, 0, cells[kControllerLowerRow][0], 3, 1);
    for (int r : {kControllerUpperMeanRow, kControllerUpperRepeatRow, kControllerLowerMeanRow, kControllerLowerRepeatRow,
                  kControllerDifferentialRow})
        SetGridTitle(g, r, 0, cells[r][0]);
    SetGridTitle(g, 12, 0, cells[12][0], 2, 1);
    SetGridTitle(g, 12, 1, cells[12][1], 1, 2);
    SetGridTitle(g, 12, 3, cells[12][3], 1, 2);
    // Column 0 is left out because it holds only titles, and row 12 is skipped below because it is
    // a sub-header in the middle of the values.
    for (int c = 1; c < kControllerColumns; ++c) {
        // The set values change through the set-point dialog only.
        SetGridText(g, kControllerSetValueRow, c, cells[kControllerSetValueRow][c], true);
        for (int r = kControllerUpperRow; r < kControllerRows; ++r)
            if (r != 12)
                SetGridText(g, r, c, cells[r][c]);
    }
}

// Copies the grid's texts into row 0 of q_sub and returns true in every case. It does not judge
// the texts; the number cells were registered with the editor in the constructor.
bool Tfmylkzqbj::ReadGrid()
{
    MemoryTable &stored = *editor().memoryTable(QStringLiteral("q_sub"));
    // The first save of a record without set points creates its row.
    if (stored.rowCount() == 0)
        stored.appendRow();
    const QMap<QString, QString> fields = ControllerRowFields(GridCells(grid()));
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        stored.setValue(0, it.key(), it.value());
    return true;
}

// Lets the operator choose the set points, then puts them into the detail row, the fields scz4 and
// scz5 and the grid. A failed check stops it before the dialog opens, and leaving the dialog
// without saving changes nothing.
void Tfmylkzqbj::SetPoints()
{
    const QString scz2 = text("scz2");
    const Outcome checked = CheckControllerPointSetting(text("lc0"), text("lc1"), text("lcdw"), scz2);
    if (!checked.ok) {
        showRefusal(checked);
        return;
    }
    Tfmjlckzqbj dialog(&editor());
    dialog.elc0->setText(text("lc0"));
    dialog.elc1->setText(text("lc1"));
    dialog.elcdw->setText(text("lcdw"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The resolution text checked above also goes into forming the set-point texts. Set value 2 is
    // passed even when its box is not ticked, with the tick beside it to tell whether it counts.
    const ControllerSetPoints points =
        ControllerSetPointTexts(scz2, dialog.setValue(0), dialog.RzCheckBox2->isChecked(), dialog.setValue(1));
    // The grid is drawn again from the row: the switching values typed or run since it was
    // last written go into the row first, so new set values never cost a reading.
    ReadGrid();
    // ReadGrid has just made sure that row 0 exists, so f0 and f1 can be written to it. They have
    // to be there before RenderGrid, which takes the set values from this row.
    MemoryTable &stored = *editor().memoryTable(QStringLiteral("q_sub"));
    stored.setValue(0, QStringLiteral("f0"), points.f0);
    stored.setValue(0, QStringLiteral("f1"), points.f1);
    editor().setFieldText(QStringLiteral("scz4"), points.scz4);
    editor().setFieldText(QStringLiteral("scz5"), points.scz5);
    RenderGrid();
}

// Runs the automatic pressure cycle on the grid as it stands. Submitted readings are written into
// the grid's cells by RunAutomaticPressure, and a closed window leaves the grid unchanged, so only
// a refusal needs handling here. The errors are not computed and the detail row is not updated at
// this point.
void Tfmylkzqbj::RunProcess()
{
    AutoRunInput input;
    input.config = ControllerRunConfig();
    // Without set point 2 its columns have no pressure to apply and are not walked.
    input.layout = ControllerRunLayout(!GridText(grid(), kControllerSetValueRow, 2).trimmed().isEmpty());
    input.cycleCount = kControllerRepetitions;
    const AutoRunResult result = RunAutomaticPressure(&editor(), grid(), input);
    if (result.end == AutoRunEnd::Refused)
        showRefusal(result.refusal);
}

// Computes the errors on a copy of the grid's texts. A refusal returns before anything is written,
// so the grid and the result fields keep their earlier contents together; on success both are
// updated.
void Tfmylkzqbj::ComputeErrors()
{
    const ControllerFields fields = ControllerFieldsFrom(fieldText());
    Grid cells = GridCells(grid());
    ControllerResult result;
    const Outcome outcome = ComputeControllerErrors(fields, &cells, &result);
    if (!outcome.ok) {
        showRefusal(outcome, grid());
        return;
    }
    WriteGridCells(grid(), cells);
    // Nine of these columns are the result fields under the grid; the tenth, bhgxm, has no box
    // there and is written to the editor's field along with them.
    const QList<QPair<const char *, QString>> written{
        {"fbl", result.fbl},   {"sz5", result.sz5}, {"lmd", result.lmd},       {"scz0", result.scz0},
        {"sz6", result.sz6},   {"scz1", result.scz1}, {"sz7", result.sz7},     {"scz3", result.scz3},
        {"zdyxwc", result.zdyxwc}, {"bhgxm", result.bhgxm},
    };
    for (const auto &[column, value] : written)
        editor().setFieldText(QLatin1String(column), value);
}
