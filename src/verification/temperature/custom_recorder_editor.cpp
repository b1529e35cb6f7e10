/*
 * Sets up and runs the error test of a multi-channel process recorder: the configuration gives the
 * fields, tables, certificate rules and derivation on saving, and the page class works the grid
 * over r_temp. SetPoints and RunRecorderChannel change r_temp and then draw it through RenderGrid,
 * while ComputeErrors and FillBlankCells write to the grid alone. readGrids carries the grid back
 * into r_temp, so it has to run before a redraw if such grid changes are to last. The stroke
 * behind a row's error travels with the row, as a data role in the grid and as ismaxcol in the
 * table, and the certificate export picks its reading by it.
 */
#include "custom_recorder_editor.h"

#include "custom_indicator_editor.h"
#include "custom_indicator_grids.h"
#include "numtext.h"
#include "publicfun.h"
#include "report_fields.h"
#include "verification_editor.h"
#include "xlsx_template.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The bzbbh text that selects the as-left readings (grid columns 5 and 6, w31 and w41). Whatever
// else the field holds selects the as-found ones in 3 and 4. The derivation compares with the same
// literal on its own, so the two have to change together.
const QString kRecorderAsLeft = QStringLiteral("调整后");
const QString kRecorderModuleMessage = QStringLiteral("请退出本界面，重新选择通道后继续！");
constexpr int kRecorderColumns = 12;
// Grid column of wc. The certificate rule compares a binding's grid column with it, so moving the
// column means changing this constant and the title drawn in RenderGrid.
constexpr int kRecorderErrorColumn = 10;
// The reading column that gave a row's error rides on column 0 of the row.
constexpr int kRecorderColumnRole = Qt::UserRole + 2;

// In grid order: entry k is drawn in column 3 + k, so w11 and w21 are the as-found up and down
// readings and w31 and w41 the as-left ones. RenderGrid and readGrids both rely on this order.
const QStringList kRecorderReadings{QStringLiteral("w11"), QStringLiteral("w21"), QStringLiteral("w31"),
                                    QStringLiteral("w41")};

// Column 0 is merged over each group of five rows: the label of a row is its group's.
QString recorderLabel(const QTableWidget *grid, int row)
{
    // Integer division finds the first row of the group: with two title rows, row 9 gives 2 + 7 /
    // 5 * 5 = 7.
    const int top = Tfmcusjlybj::kTitleRows + (row - Tfmcusjlybj::kTitleRows) / 5 * 5;
    // Only a merge that reaches down to this row hides its own cell. In a last group of fewer than
    // five rows nothing is merged, the span of the top row is 1, and each row gives its own label.
    return GridText(grid, grid->rowSpan(top, 0) > row - top ? top : row, 0);
}

// The certificate rule of the grid: a row shows the reading of the stroke that gave its error
// where the template binds the upward one, and an error beside a "-" reading is "-". The
// comparisons are with the template column of the binding, as stored templates expect.
bool recorderCertificateCells(const ReportBinding &binding, const QTableWidget *grid, const QString &fileName,
                              QList<ExportCell> *cells)
{
    // The rule covers the point grid in certificate templates only; a false return leaves the cell
    // list untouched.
    if (grid->objectName() != QLatin1String("advs1") || !fileName.contains(QStringLiteral("证书")))
        return false;
    bool ok = false;
    // Two column numbers are in play: g is the grid column the binding names, c the sheet column
    // its cell stands in. They need not be equal, and the tests below use one or the other on
    // purpose.
    const int g = binding.detail.toInt(&ok);
    int c = 0, r = 0;
    if (!ok || g < 0 || g >= grid->columnCount() || !reportfields::ParseBindingCell(binding.cell, &c, &r))
        return false;
    // Counts the rows put out, not the grid rows, so a skipped row leaves no gap on the sheet.
    int index = 0;
    for (int row = Tfmcusjlybj::kTitleRows; row < grid->rowCount(); ++row) {
        if (IsBlank(GridText(grid, row, 1)))
            continue; // the empty row of a record without points takes no sheet row
        // Grid column of the reading that gave the error, 3 to 6, or -1 while the row has none; -1
        // matches neither of the two stroke cases, so such a row goes through the plain ones.
        const int m = Tfmcusjlybj::ErrorColumnOf(grid, row);
        QString text;
        // Example with sheet column 3 bound to grid column 3: when m is 3 the upward stroke gave
        // the error and its reading is shown; when m is 4 the downward one did, and grid column 4
        // is shown in the same sheet cell. The limit to 4 and 6 keeps the shift to downward
        // columns. These cases come first, so they win over the error column rule.
        if (c == m)
            text = GridText(grid, row, g);
        else if (m == c + 1 && (m == 4 || m == 6))
            text = GridText(grid, row, g + 1);
        else if (g == kRecorderErrorColumn)
            text = c >= 1 && GridText(grid, row, c - 1).trimmed() == QLatin1String("-") ? QStringLiteral("-")
                                                                                        : GridText(grid, row, g);
        else
            text = g == 0 ? recorderLabel(grid, row) : GridText(grid, row, g);
        *cells << ExportCell{index++, 0, text};
    }
    return true;
}

// Past the ten point rows a template draws, the filled sheet gives each further row thin
// borders over columns A to J and merges column A over each group of five rows.
void recorderExtraRows(const ReportBinding &, const QTableWidget *grid, XlsxTemplate &book, int firstRow)
{
    if (grid->objectName() != QLatin1String("advs1"))
        return;
    // Number of point rows the template already has borders and merges for; it must agree with the
    // template sheets.
    constexpr int kDrawnRows = 10;
    const int points = grid->rowCount() - Tfmcusjlybj::kTitleRows;
    if (points <= kDrawnRows)
        return;
    for (int k = kDrawnRows; k < points; ++k) {
        for (int c = 0; c < 10; ++c)
            book.setCellBorders(c, firstRow + k);
        // k counts points from 0, so with 20 points column A is merged at k = 10 and k = 15. The
        // rectangle is given as column, row, width and height.
        if (k % 5 == 0)
            book.mergeCells(QRect(0, firstRow + k, 1, 5));
    }
}

} // namespace

// Builds the whole description of this edition: tables, defaults, fields, export hooks and
// derivation. The field lists are put together first, because the page's constructor later looks
// up bzbclfw and bzbbh in them by column name.
VerificationConfig CustomRecorderConfig()
{
    VerificationConfig config;
    config.listName = QStringLiteral("Tfmcusjly");
    config.listCaption = QStringLiteral("工业过程测量记录仪-定制版");
    config.editorName = QStringLiteral("fmcusjlybj");
    config.editorCaption = QStringLiteral("工业过程测量记录仪-定制版");
    config.djlx = QStringLiteral("工业过程定制版");
    config.detailTables = {
        {QStringLiteral("szwd_sub1"), QStringLiteral("r_temp"),
         {"jdd", "bz", "dlz", "w11", "w21", "w31", "w41", "tz1", "tz2", "xz1", "wc", "tzz", "ismaxcol", "xz2", "w12",
          "w22", "w32", "w42", "bzz"}},
        {QStringLiteral("szwd_sub2"), QStringLiteral("r_temp1"),
         {"sdd", "qhz1", "qhz2", "wc", "sjmaxz1", "sjmaxz2", "yxwc", "bz"}},
        {QStringLiteral("szwd_sub3"), QStringLiteral("r_temp3"),
         {"xsz", "dlz", "zhd1", "zhd2", "zhd3", "zhd4", "bzd11", "bzd12", "bzd21", "bzd22", "bzd31", "bzd32", "bzd41",
          "bzd42", "wc1", "wc2", "wc3", "wc4", "fa1", "fa2", "fb1", "fb2"}},
    };
    // Comes before the assignments that follow, so the defaults, verdict items and export hooks
    // set here replace whatever the common edition put in those members.
    ApplyCustomEdition(config);
    const QString insulated = QStringLiteral(">20MΩ");
    config.defaults = {{QStringLiteral("lcdw"), QStringLiteral("℃")}, {QStringLiteral("xmlx"), QStringLiteral("检定证书")},
                       {QStringLiteral("jdff"), QStringLiteral("否")},  {QStringLiteral("wg"), QStringLiteral("好")},
                       {QStringLiteral("dsjszpy"), insulated},        {QStringLiteral("jydz"), insulated},
                       {QStringLiteral("zdyxwc"), insulated},         {QStringLiteral("fbl"), QStringLiteral("/")},
                       {QStringLiteral("scz0"), QStringLiteral("/")}, {QStringLiteral("scz1"), QStringLiteral("/")}};
    config.verdictItems = {QStringLiteral("符合要求"), QStringLiteral("不符合要求"), QStringLiteral("合格"),
                           QStringLiteral("不合格")};
    config.exportRules.gridCells = recorderCertificateCells;
    config.exportRules.decorateGrid = recorderExtraRows;

    using K = FieldKind;
    using P = FieldPage;
    // scz8 is the number format: the derivation works its figures with it, so its items are format
    // patterns and not free text.
    const QList<EditorField> basic{
        IndicatorField("fdh"),
        IndicatorField("bcfs"),
        ModuleField("lmd", "RzDBEdit11", QStringLiteral("炉子"), 115, K::Edit, P::Basic),
        ModuleField("scz8", "RzDBComboBox13", QStringLiteral("计算精度"), 181, K::Combo, P::Basic,
                    {QStringLiteral("0"), QStringLiteral("0.0"), QStringLiteral("0.00"), QStringLiteral("0.000")}),
        IndicatorField("ezhi"),
    };
    // scz0 to scz3 and sjzdwc are figures worked by the computation in the custom indicator
    // edition, but plain fields filled in by the operator here. The recorder's derivation writes
    // only dlz, wc, tzz and ismaxcol of r_temp and leaves these alone.
    const QList<EditorField> conclusion{
        ModuleField("dsjszpy", "RzDBEdit29", QStringLiteral("输入→外壳"), 147, K::Edit, P::Conclusion),
        ModuleField("zdyxwc", "RzDBEdit9", QStringLiteral("外壳→电源"), 114, K::Edit, P::Conclusion),
        ModuleField("fbl", "RzDBEdit10", QStringLiteral("输出→外壳"), 113, K::Edit, P::Conclusion),
        ModuleField("scz0", "RzDBEdit1", QStringLiteral("输出→电源"), 560, K::Edit, P::Conclusion),
        ModuleField("scz1", "RzDBEdit24", QStringLiteral("输入→输出"), 561, K::Edit, P::Conclusion),
        ModuleField("tszd10", "RzDBComboBox10", QStringLiteral("时间校准"), 478, K::Combo, P::Conclusion,
                    {QStringLiteral("好"), QStringLiteral("不好"), QStringLiteral("符合要求"), QStringLiteral("不符合要求")}),
        ModuleField("bhgxm", "RzDBEdit41", QStringLiteral("走纸速度"), 292, K::Edit, P::Conclusion),
        ModuleField("tszd7", "RzDBEdit53", QStringLiteral("稳定性"), 479, K::Edit, P::Conclusion),
        ModuleField("tszd8", "RzDBComboBox12", QStringLiteral("记录质量"), 480, K::Combo, P::Conclusion,
                    {QStringLiteral("好"), QStringLiteral("不好"), QStringLiteral("符合要求"), QStringLiteral("不符合要求")}),
        ModuleField("tszd9", "RzDBEdit54", QStringLiteral("重复性"), 481, K::Edit, P::Conclusion),
        ModuleField("sjzdwc", "RzDBEdit27", QStringLiteral("灵敏度要求"), 470, K::Edit, P::Conclusion),
        ModuleField("scz2", "RzDBEdit6", QStringLiteral("灵敏度"), 563, K::Edit, P::Conclusion),
        ModuleField("jiezhi", "RzDBComboBox7", QStringLiteral("灵敏度是否\n符合要求"), 471, K::Combo, P::Conclusion,
                    {QStringLiteral("是"), QStringLiteral("否")}),
        ModuleField("scz3", "RzDBEdit52", QStringLiteral("限制说明"), 564, K::Edit, P::Conclusion),
        ModuleField("xszbdl", "RzDBEdit28", QStringLiteral("调节检查"), 146, K::Edit, P::Conclusion),
        ModuleField("sbbh", "RzDBButtonEdit6", QStringLiteral("签发员"), 106, K::ButtonEdit, P::Conclusion),
    };
    // The common fields are taken as a copy and adapted by column name: jddj only gets another
    // object name, while bzbclfw and bzbbh are replaced as a whole.
    QList<EditorField> common = CustomEditionCommonFields();
    for (EditorField &f : common) {
        if (f.column == QLatin1String("jddj")) {
            f.objectName = QStringLiteral("RzDBEdit16");
        } else if (f.column == QLatin1String("bzbclfw")) {
            // Page None, because the constructor of the test page builds this control itself in
            // the button bar, from the label, tag and items given here. The items 1 to 16 bound
            // the number of channels that can be picked.
            f = ModuleField("bzbclfw", "RzDBComboBox8", QStringLiteral("通道数"), 131, K::Combo, P::None);
            for (int n = 1; n <= 16; ++n)
                f.items << QString::number(n);
        } else if (f.column == QLatin1String("bzbbh")) {
            // Also built in the button bar. Its second item is the constant the page compares
            // with, so the choice and the column selection cannot drift apart.
            f = ModuleField("bzbbh", "RzDBComboBox11", QStringLiteral("是否调整"), 123, K::Combo, P::None,
                            {QStringLiteral("调整前"), kRecorderAsLeft});
        }
    }
    config.fields = WithModuleFields(common, basic, {}) + conclusion;
    // What the fields hold: the numbers and the values picked from a list are checked by 保存.
    MarkFields(config, FieldHolds::Number, {"ezhi", "jddj"});
    MarkFields(config, FieldHolds::Listed, {"scz8"});
    UseIndicatorPart<Tfmcusjlybj>(config);
    // The required accuracy, the error, the verdict and the stroke that gave the error.
    SetComputedColumns(config, QStringLiteral("r_temp"), {"dlz", "wc", "tzz", "ismaxcol"}, QStringLiteral("误差计算"),
                       QStringLiteral("advs1"));
    // Every figure its buttons derive, as the record about to be stored gives them.
    config.derive = [](const derivation::StoredRecord &record) {
        // With ezhi blank or no number there is no correction, and only the required accuracies
        // are derived; the errors, verdicts and strokes are then left out of the figures.
        return customrecorder::DeriveFigures(
            record, custom::QuietCorrection(record.field(QStringLiteral("fdh")), record.field(QStringLiteral("ezhi"))));
    };
    return config;
}

// Builds the single test page and extends its button bar. The object name given to the base is the
// one of() searches for.
Tfmcusjlybj::Tfmcusjlybj(VerificationEditor &editor)
    : IndicatorTestPages(editor, QStringLiteral("customRecorderPage"))
{
    QWidget *page = addMethodPage(0, QStringLiteral("详细检定"), QStringLiteral("误差计算"), QStringLiteral("advs1"));
    // A standard or reading typed as no number, 调整前 (columns 3, 4) or 调整后 (5, 6), is
    // refused by a save at its cell, as the computation refuses it: stored, it would be printed
    // as typed and lost to every error.
    editor.addNumberGrid(gridOf(0), VerificationEditor::NumberDescription([this] {
                             // 3 and 5 are the upward columns of the two reading pairs, each with
                             // its downward column to the right. The grid is read when the
                             // description is asked for, so rows drawn later are covered.
                             return customrecorder::RowNumberCells(GridCells(gridOf(0)), kTitleRows, {3, 5});
                         }));
    // Relies on addMethodPage putting the button bar first in a vertical page layout. The casts
    // are unchecked, so a change of that layout has to be followed here.
    auto *bar = static_cast<QHBoxLayout *>(static_cast<QVBoxLayout *>(page->layout())->itemAt(0)->layout());
    fill_ = new QPushButton(QStringLiteral("空行补'-'"), page);
    // Keeps Enter in a dialog from pressing this button, which would fill the grid unasked.
    fill_->setAutoDefault(false);
    bar->insertWidget(3, fill_);
    connect(fill_, &QPushButton::clicked, this, &Tfmcusjlybj::FillBlankCells);
    channels_ = new QMenu(page);
    // A button with a menu opens it when pressed, so a run starts from a channel's item. setMenu
    // does not take ownership; the page, as parent, deletes the menu. RenderGrid fills it.
    buttonOf(0, Run)->setMenu(channels_);
    // The fill button took place 3, so the two label and box pairs go to places 4 to 7 in order.
    int at = 4;
    for (const char *column : {"bzbclfw", "bzbbh"}) {
        // Used without a null check: both columns have to stay in the configuration's fields.
        const EditorField *field = FindField(editor.config(), QLatin1String(column));
        auto *label = new QLabel(field->label, page);
        label->setProperty(reportfields::kTagProperty, field->tag);
        auto *box = new QComboBox(page);
        box->addItems(field->items);
        // Blank until the record gives a value: a stored blank is not the first item.
        box->setCurrentIndex(-1);
        editor.bindControl(*field, box);
        bar->insertWidget(at++, label);
        bar->insertWidget(at++, box);
    }
    placeUnitBeside(QStringLiteral("ezhi"), QStringLiteral("mV(Ω)"));
    connectFields();
    // textEdited is sent for typing only, not for setText, so a value placed in the field by code
    // does not rewrite the flag.
    if (auto *e = qobject_cast<QLineEdit *>(editor.control(QStringLiteral("ezhi"))))
        connect(e, &QLineEdit::textEdited, this, &Tfmcusjlybj::SetCorrectionFlag);
}

// Finds the page part among the editor's direct children by its object name; null when the editor
// has none.
Tfmcusjlybj *Tfmcusjlybj::of(VerificationEditor &editor)
{
    return editor.findChild<Tfmcusjlybj *>(QStringLiteral("customRecorderPage"), Qt::FindDirectChildrenOnly);
}

// Works jdff out of the text of ezhi, so the flag follows each change the operator types.
void Tfmcusjlybj::SetCorrectionFlag()
{
    editor().setFieldText(QStringLiteral("jdff"), CorrectionFlag(text("ezhi")));
}

// Gives the grid column (3 to 6) of the reading behind the row's error. A row with no such data,
// or with 0, gives -1, so callers have one value to test for "no error yet".
int Tfmcusjlybj::ErrorColumnOf(const QTableWidget *grid, int row)
{
    bool ok = false;
    const int column = GridData(grid, row, 0, kRecorderColumnRole).toInt(&ok);
    return ok && column > 0 ? column : -1;
}

// Replaces the points of all channels. Both refusals come before the table is cleared, so a
// missing channel count or a cancelled proposal keeps the points and readings there are.
void Tfmcusjlybj::SetPoints()
{
    bool ok = false;
    const int channels = text("bzbclfw").trimmed().toInt(&ok);
    if (IsBlank(text("bzbclfw")) || !ok || channels < 1) {
        showRefusal(indicator::Outcome::fieldFailure(QStringLiteral("请先选择通道数！"), QStringLiteral("bzbclfw")));
        return;
    }
    QStringList points;
    if (!proposePoints(false, &points, nullptr))
        return;
    MemoryTable &table = *editor().memoryTable(QStringLiteral("r_temp"));
    // The new rows get a point and a label only; readings, errors and verdicts of the former
    // points go with the old rows.
    table.clearRows();
    for (const customrecorder::PointRow &row : customrecorder::PointRows(channels, points, ValueFormat())) {
        const int r = table.appendRow();
        table.setValue(r, QStringLiteral("jdd"), row.jdd);
        table.setValue(r, QStringLiteral("bz"), row.bz);
    }
    RenderGrid();
}

// Draws the grid from r_temp and rebuilds the channel menu. Whatever stands only in the grid is
// replaced by what the table holds, so readings and errors have to be in the table before this is
// called.
void Tfmcusjlybj::RenderGrid()
{
    const QString format = ValueFormat();
    const MemoryTable &table = *editor().memoryTable(QStringLiteral("r_temp"));
    QTableWidget *grid = gridOf(0);
    const int n = table.rowCount();
    // Without points one empty row is still drawn; readGrids and the certificate rule pass over it
    // because its point is blank.
    ResetGrid(grid, kRecorderColumns, n > 0 ? kTitleRows + n : kTitleRows + 1, kTitleRows);
    SetGridTitle(grid, 0, 0, QStringLiteral("\r   限制说明\rLimitation"), 2);
    SetGridTitle(grid, 0, 1, QStringLiteral("   标准\rSimulated Input"), 2);
    SetGridTitle(grid, 0, 2, QStringLiteral("要求精度\rRequired Accuracy"), 2);
    SetGridTitle(grid, 0, 3, QStringLiteral("   调整前As Found"), 1, 2);
    SetGridTitle(grid, 0, 5, QStringLiteral("   调整后As Left"), 1, 2);
    for (int c : {3, 5}) {
        SetGridTitle(grid, 1, c, QStringLiteral("上行程显示值\rUp Reading"));
        SetGridTitle(grid, 1, c + 1, QStringLiteral("下行程显示值\rUp Reading"));
    }
    SetGridTitle(grid, 0, 7, QStringLiteral("   补偿Offset"), 1, 2);
    SetGridTitle(grid, 1, 7, QStringLiteral("调整前As Found"));
    SetGridTitle(grid, 1, 8, QStringLiteral("调整后As Left"));
    SetGridTitle(grid, 0, 9, QStringLiteral("\r  分辨力\rResolution"), 2);
    SetGridTitle(grid, 0, 10, QStringLiteral("\r   误差\r  Error"), 2);
    SetGridTitle(grid, 0, 11, QStringLiteral("是否通过Cal pass Fail"), 2);
    const auto number = [&format](const QString &t) { return gridtexts::ShownValue(format, t); };
    for (int i = 0; i < n; ++i) {
        const int r = kTitleRows + i;
        const auto v = [&](const char *column) { return table.value(i, QLatin1String(column)); };
        SetGridText(grid, r, 0, v("bz"));
        bool ok = false;
        // ismaxcol is 0 or blank while the row has no error; then no role is set and ErrorColumnOf
        // answers -1.
        const int column = v("ismaxcol").trimmed().toInt(&ok);
        if (ok && column > 0)
            GridItem(grid, r, 0)->setData(kRecorderColumnRole, column);
        SetGridText(grid, r, 1, number(v("jdd")), true);
        double point = 0;
        // The required accuracy follows the point as drawn; a stored record shows the one it holds.
        const bool derived = ParseDecimal(v("jdd").trimmed(), &point) && !(gridtexts::DrawingAsStored() && !IsBlank(v("dlz")));
        SetGridText(grid, r, 2, derived ? custom::RequiredAccuracyText(point, format) : v("dlz"));
        for (int k = 0; k < 4; ++k)
            SetGridText(grid, r, 3 + k, number(table.value(i, kRecorderReadings[k])));
        SetGridText(grid, r, 7, number(v("tz1")));
        SetGridText(grid, r, 8, number(v("tz2")));
        SetGridText(grid, r, 9, v("xz1"));
        SetGridText(grid, r, kRecorderErrorColumn, number(v("wc")));
        SetGridText(grid, r, 11, v("tzz"));
        // With two title rows, r % 5 == 1 is the fifth row of a group: at r = 6 rows 2 to 6 are
        // merged. Merging at the last row of a group means an incomplete one stays unmerged, which
        // recorderLabel and FillBlankCells allow for.
        if (r % 5 == 1)
            grid->setSpan(r - 4, 0, 5, 1);
    }
    // The channel menu: one item a channel of the chosen count.
    channels_->clear();
    bool ok = false;
    int count = text("bzbclfw").trimmed().toInt(&ok);
    // A blank or unusable count still leaves one item, so the run button's menu is not empty.
    if (!ok || count < 1)
        count = 1;
    // c is captured by value; each item has to keep its own channel number after the loop has
    // ended.
    for (int c = 1; c <= count; ++c)
        channels_->addAction(QStringLiteral("通道%1").arg(c), this, [this, c] { RunRecorderChannel(c); });
}

// Takes every row below the titles, blank ones too, so entry i is grid row kTitleRows + i;
// ComputeErrors places its results by that. up is the upward column, 3 or 5, with the downward one
// beside it; row and column go along so that a refusal can point at its cell.
QList<customrecorder::RowCells> Tfmcusjlybj::rowCells(int up) const
{
    const QTableWidget *grid = gridOf(0);
    QList<customrecorder::RowCells> cells;
    for (int r = kTitleRows; r < grid->rowCount(); ++r)
        cells << customrecorder::RowCells{GridText(grid, r, customrecorder::kPointColumn), GridText(grid, r, up),
                                          GridText(grid, r, up + 1), r, up};
    return cells;
}

// Rebuilds r_temp from the grid, dropping rows whose point is blank. The rows start from nothing,
// so a column newly drawn in the grid has to be read here as well or its values are lost.
bool Tfmcusjlybj::readGrids()
{
    QTableWidget *grid = gridOf(0);
    MemoryTable &table = *editor().memoryTable(QStringLiteral("r_temp"));
    table.clearRows();
    for (int r = kTitleRows; r < grid->rowCount(); ++r) {
        if (IsBlank(GridText(grid, r, 1)))
            continue;
        const int row = table.appendRow();
        const int column = ErrorColumnOf(grid, r);
        // The stroke lives in the role of column 0, not in a visible text, so it has to be fetched
        // apart; "0" is stored for a row without an error, as the derivation writes it.
        table.setValue(row, QStringLiteral("ismaxcol"), column > 0 ? QString::number(column) : QStringLiteral("0"));
        // The label is written to each row of the group, although the grid shows it once in the
        // merged cell.
        table.setValue(row, QStringLiteral("bz"), recorderLabel(grid, r));
        table.setValue(row, QStringLiteral("jdd"), GridText(grid, r, 1));
        table.setValue(row, QStringLiteral("dlz"), GridText(grid, r, 2));
        for (int k = 0; k < 4; ++k)
            table.setValue(row, kRecorderReadings[k], GridText(grid, r, 3 + k));
        table.setValue(row, QStringLiteral("tz1"), GridText(grid, r, 7));
        table.setValue(row, QStringLiteral("tz2"), GridText(grid, r, 8));
        table.setValue(row, QStringLiteral("xz1"), GridText(grid, r, 9));
        table.setValue(row, QStringLiteral("wc"), GridText(grid, r, kRecorderErrorColumn));
        table.setValue(row, QStringLiteral("tzz"), GridText(grid, r, 11));
    }
    return true;
}

// Runs the calibrator over the points of one channel and stores the readings in the pair of
// columns bzbbh names. The points are taken from r_temp, not from the grid cells.
void Tfmcusjlybj::RunRecorderChannel(int channel)
{
    MemoryTable &table = *editor().memoryTable(QStringLiteral("r_temp"));
    if (!checkBeforeRun(table.rowCount(), false, kRecorderModuleMessage))
        return;
    // Has to be chosen before a run, because it decides which fields the steps write to; a default
    // could overwrite the other set of readings.
    const QString adjusted = text("bzbbh").trimmed();
    if (adjusted.isEmpty()) {
        showRefusal(indicator::Outcome::fieldFailure(QStringLiteral("请选择是否调整!"), QStringLiteral("bzbbh")));
        return;
    }
    QList<customrecorder::PointRow> rows;
    for (int r = 0; r < table.rowCount(); ++r)
        rows << customrecorder::PointRow{table.value(r, QStringLiteral("jdd")), table.value(r, QStringLiteral("bz"))};
    const QString format = ValueFormat();
    // Each step carries the table row and the field its reading belongs to, so one channel's
    // readings land in its own rows.
    const QList<indicator::RunStep> steps =
        customrecorder::ChannelSteps(rows, channel, adjusted == kRecorderAsLeft, format);
    // A channel added after the points were set has no rows: no run, and no other row changes.
    if (steps.isEmpty()) {
        showRefusal(indicator::Outcome::failure(QStringLiteral("第%1通道没有检定点，请重新设定检定点！").arg(channel)));
        return;
    }
    QStringList readings;
    // Looks up what the table holds now for a step's target, so the run starts from the readings
    // already there.
    const auto held = [&table](const PlannedStep &s) { return table.value(s.row, s.field); };
    if (!runCalibrator(RunStepTable(WithHeldReadings(steps, held)), {false, false, false, int(steps.size())},
                       &readings))
        return;
    // readings runs parallel to steps. value(i) gives an empty text when there are fewer readings
    // than steps, where an index would be out of range. Nothing is written unless the run was
    // accepted.
    for (int i = 0; i < steps.size(); ++i)
        table.setValue(steps[i].row, steps[i].field, readings.value(i));
    // The readings handed back beside those the record kept, each as held.
    const gridtexts::DrawnAsStored asStored;
    RenderGrid();
}

// Works the errors from the cells as they stand in the grid, typed changes included, and writes
// the results back to the grid only. A refusal leaves the earlier results in place.
void Tfmcusjlybj::ComputeErrors()
{
    double e = 0;
    if (!readCorrection(&e))
        return;
    QTableWidget *grid = gridOf(0);
    // The same choice as in the derivation: 5 for the as-left pair, otherwise 3, also when bzbbh
    // is blank. The two must agree, or a save would derive other errors than the button shows.
    const int up = text("bzbbh").trimmed() == kRecorderAsLeft ? 5 : 3;
    const QList<customrecorder::RowCells> cells = rowCells(up);
    ShowWait(QStringLiteral("正在计算误差，请稍后...."));
    QList<customrecorder::RowResult> results;
    const indicator::Outcome outcome =
        customrecorder::ComputeRows(cells, indicator::Correction(indicator::SensorOf(text("fdh")), e), ValueFormat(),
                                    &results);
    // The wait notice goes before any refusal is shown, and on failure as well as success, since
    // it stands ahead of the return.
    HideWait();
    if (!showRefusal(outcome, grid)) // an empty message: the table lookup has spoken
        return;
    for (int i = 0; i < results.size(); ++i) {
        const customrecorder::RowResult &result = results.at(i);
        // An entry without an error has nothing to show; its row keeps its cells, and the index
        // still moves on with the grid row.
        if (result.error.isEmpty())
            continue;
        const int r = kTitleRows + i;
        SetGridText(grid, r, 2, result.required);
        SetGridText(grid, r, kRecorderErrorColumn, result.error);
        SetGridText(grid, r, 11, result.verdict);
        // Example: with the as-left readings and the larger error on the downward stroke, up is 5
        // and the column kept is 6.
        GridItem(grid, r, 0)->setData(kRecorderColumnRole, result.upColumn ? up : up + 1);
    }
}

// Puts "-" in each blank cell below the titles, over all columns, and leaves cells with text as
// they are.
void Tfmcusjlybj::FillBlankCells()
{
    QTableWidget *grid = gridOf(0);
    for (int r = kTitleRows; r < grid->rowCount(); ++r)
        for (int c = 0; c < kRecorderColumns; ++c) {
            const int top = kTitleRows + (r - kTitleRows) / 5 * 5;
            // A cell covered by the merge is blank but not visible, and the group's label counts
            // for it. For row 4 the top is 2 and a span of 5 exceeds 4 - 2, so it is passed over;
            // in an unmerged last group the span is 1 and the cell is filled.
            if (c == 0 && top != r && grid->rowSpan(top, 0) > r - top)
                continue; // inside the label's merged block
            if (!IsBlank(GridText(grid, r, c)))
                continue;
            GridItem(grid, r, c)->setText(QStringLiteral("-"));
        }
}
