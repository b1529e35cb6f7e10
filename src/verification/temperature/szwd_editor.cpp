/*
 * Configures the digital temperature indicator module and drives its three test pages: nominal
 * value, transition point and set point. SetPoints and RunProcess store rows in the record's
 * memory tables and RenderGrid draws the grids from them; ComputeErrors instead works on the grid
 * cells, and ReadGrid carries the cells back into the tables. The rules come from the indicator
 * namespace, while the code here gathers inputs, shows refusals and places results. ApplyMethod
 * shows either the nominal or the transition page and moves the one allowed-error line onto it.
 * ApplyGraduation keeps the compensation combo hidden or shown, which checkBeforePoints depends
 * on.
 */
#include "szwd_editor.h"

#include "dblink.h"
#include "indicator_grids.h"
#include "numtext.h"
#include "point_dialogs.h"
#include "process_window.h"
#include "publicfun.h"
#include "record_store.h"
#include "reftables.h"
#include "report_fields.h"
#include "tbjb.h"
#include "verification_editor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace indicator;

namespace {

// Must equal the kind SensorOf cuts from a graduation text: "热电偶 K" gives exactly these three
// characters.
const QString kThermocouple = QStringLiteral("热电偶");
// The two method texts serve as list items of jdff, as tab titles and, for this one, as the value
// ApplyMethod compares with. A record holds the text itself, so a changed wording would send
// records with the old one to the nominal page.
const QString kTransitionMethod = QStringLiteral("寻找转换点法");
const QString kNominalMethod = QStringLiteral("标称电量值法");
const QString kSetPointPage = QStringLiteral("位式控制");

EditorField field(const char *column, const char *name, const QString &label, int tag, FieldKind kind,
                  FieldPage page, const QStringList &items = {})
{
    return {QLatin1String(column), QLatin1String(name), label, tag, kind, page, items};
}

} // namespace

VerificationConfig SzwdConfig()
{
    VerificationConfig config;
    config.listName = QStringLiteral("Tfmszwd");
    config.listCaption = QStringLiteral("数字温度指示调节仪");
    config.editorName = QStringLiteral("fmszwdbj");
    config.editorCaption = QStringLiteral("数字温度指示调节仪 ");
    config.djlx = QStringLiteral("数字温度");
    // Pairs each detail table with the memory table the pages work on: r_temp holds the nominal
    // rows, r_temp1 the set points and r_temp3 the transition rows. The same names are used to
    // fetch the tables in SetPoints, RunProcess, RenderGrid and ReadGrid, so a rename has to reach
    // all of them.
    config.detailTables = {
        {QStringLiteral("szwd_sub1"), QStringLiteral("r_temp"),
         {"jdd", "dlz", "xz1", "xz2", "w11", "w12", "w21", "w22", "tzz", "wc"}},
        {QStringLiteral("szwd_sub2"), QStringLiteral("r_temp1"), {"sdd", "qhz1", "qhz2", "wc", "sjmaxz1", "sjmaxz2", "yxwc"}},
        {QStringLiteral("szwd_sub3"), QStringLiteral("r_temp3"),
         {"xsz", "dlz", "zhd1", "zhd2", "zhd3", "zhd4", "bzd11", "bzd12", "bzd21", "bzd22", "bzd31", "bzd32", "bzd41",
          "bzd42", "wc1", "wc2", "wc3", "wc4", "fa1", "fa2", "fb1", "fb2"}},
    };
    config.ensureOutputModule = true;
    config.moduleRole = 1;
    config.defaults = {{QStringLiteral("lcdw"), QStringLiteral("℃")}, {QStringLiteral("jdff"), kNominalMethod}};
    config.graduationFromLink = true;
    config.composeRangeText = true;

    using K = FieldKind;
    using P = FieldPage;
    // Component names and Tags are what stored report bindings refer to.
    const QList<EditorField> basic{
        field("fdh", "RzDBComboBox2", QStringLiteral("分度号"), 109, K::Combo, P::Basic),
        field("bcfs", "RzDBComboBox3", QString(), 0, K::Combo, P::Basic,
              {QStringLiteral("环境温度"), QStringLiteral("0° 恒温"), QStringLiteral("内置或补偿导线")}),
        field("fbl", "RzDBEdit10", QStringLiteral("分辨力"), 113, K::Edit, P::Basic),
        field("zdyxwc", "RzDBEdit9", QStringLiteral("最大允许\n误差系数"), 114, K::Edit, P::Basic),
        field("lmd", "RzDBEdit11", QStringLiteral("灵敏度"), 115, K::Edit, P::Basic),
        field("scz8", "RzDBComboBox13", QStringLiteral("精度"), 181, K::Combo, P::Basic,
              {QStringLiteral("0"), QStringLiteral("0.0"), QStringLiteral("0.00"), QStringLiteral("0.000"),
               QStringLiteral("0.0000")}),
        field("ezhi", "RzDBEdit49", QStringLiteral("修正  e"), 225, K::Edit, P::Basic),
    };
    // The first control of Tag 116 is the sz1 edit: the designer pairs the Tag's labels with it.
    const QList<EditorField> conclusion{
        field("sjzdwc", "RzDBEdit27", QStringLiteral("实际最大误差"), 145, K::Edit, P::Conclusion),
        field("dsjszpy", "RzDBEdit29", QStringLiteral("短时间示值漂移"), 147, K::Edit, P::Conclusion),
        field("sz1", "RzDBEdit30", QStringLiteral("原始记录"), 116, K::Edit, P::Conclusion),
        field("sz2", "RzDBEdit31", QString(), 116, K::Edit, P::Conclusion),
        field("sz3", "RzDBEdit32", QString(), 116, K::Edit, P::Conclusion),
        field("sz4", "RzDBEdit33", QString(), 116, K::Edit, P::Conclusion),
        field("sz5", "RzDBEdit34", QString(), 116, K::Edit, P::Conclusion),
        field("sz6", "RzDBEdit35", QString(), 116, K::Edit, P::Conclusion),
        field("sz0", "RzDBEdit14", QStringLiteral("t0"), 116, K::Edit, P::Conclusion),
        field("xszbdl", "RzDBEdit28", QStringLiteral("显示值波动量"), 146, K::Edit, P::Conclusion),
        field("bd0", "RzDBEdit36", QStringLiteral("原始记录"), 116, K::Edit, P::Conclusion),
        field("bd1", "RzDBEdit37", QString(), 116, K::Edit, P::Conclusion),
    };
    // Each common field is copied so that it can be altered before it is added. The module's own
    // groups are slotted in behind two anchor columns, lc and ctzh; without its anchor in the
    // common list a group would not be added at all.
    for (EditorField f : CommonEditorFields()) {
        if (f.column == QLatin1String("yxwc"))
            f.page = P::None; // on the method pages, created there
        if (f.column == QLatin1String("jdff"))
            f.items = {kTransitionMethod, kNominalMethod};
        config.fields << f;
        if (f.column == QLatin1String("lc"))
            config.fields << basic;
        if (f.column == QLatin1String("ctzh"))
            config.fields << conclusion;
    }
    // The field has no page because the constructor builds its combo beside yxwc, but it must
    // still be listed: FindField gets the combo's items and its binding from here.
    config.fields << field("jiezhi", "RzDBComboBox6", QString(), 0, K::Combo, P::None, {kByClass, kByResolution});

    // The pointer is not kept because the part makes itself a child of the editor, which deletes
    // it; Tfmszwdbj::of finds it again when needed.
    config.addTestPages = [](VerificationEditor &editor) { new Tfmszwdbj(editor); };
    // All three grids are drawn, the one of the method not chosen included, so a later change of
    // jdff only has to switch visibility.
    config.afterLoad = [](VerificationEditor &editor) {
        Tfmszwdbj *part = Tfmszwdbj::of(editor);
        part->ApplyGraduation();
        part->RenderGrid(Tfmszwdbj::Nominal);
        part->RenderGrid(Tfmszwdbj::SetPoint);
        part->RenderGrid(Tfmszwdbj::Transition);
        part->ApplyMethod();
    };
    config.readGrids = [](VerificationEditor &editor) { return Tfmszwdbj::of(editor)->ReadGrid(); };
    return config;
}

// --- the editor's part ----------------------------------------------------------------------

Tfmszwdbj::Tfmszwdbj(VerificationEditor &editor)
    : QObject(&editor), editor_(editor)
{
    // The name is the key Tfmszwdbj::of searches by, so the two strings must stay the same.
    setObjectName(QStringLiteral("szwdTestPages"));
    const VerificationConfig &config = editor.config();

    // One "允许误差" line, moved onto whichever method page is shown.
    allowedErrorLine_ = new QWidget(&editor);
    allowedErrorLine_->setObjectName(QStringLiteral("allowedErrorLine"));
    auto *line = new QHBoxLayout(allowedErrorLine_);
    line->setContentsMargins(0, 0, 0, 0);
    // SzwdConfig took yxwc off the pages, so its label and edit are made by hand here. The label
    // gets the field's Tag as a property, and bindControl ties the edit to the column.
    const EditorField *yxwcField = FindField(config, QStringLiteral("yxwc"));
    auto *yxwcLabel = new QLabel(yxwcField->label, allowedErrorLine_);
    yxwcLabel->setProperty(reportfields::kTagProperty, yxwcField->tag);
    yxwc_ = new QLineEdit(allowedErrorLine_);
    editor.bindControl(*yxwcField, yxwc_);
    allowedErrorButton_ = new QPushButton(QStringLiteral("参数计算"), allowedErrorLine_);
    // In a dialog, Enter pressed in an edit triggers an auto-default button; switching that off
    // keeps Enter from starting a computation.
    allowedErrorButton_->setAutoDefault(false);
    jiezhi_ = new QComboBox(allowedErrorLine_);
    jiezhi_->setEditable(true); // a record may hold no mode yet
    jiezhi_->addItems(FindField(config, QStringLiteral("jiezhi"))->items);
    editor.bindControl(*FindField(config, QStringLiteral("jiezhi")), jiezhi_);
    line->addWidget(yxwcLabel);
    line->addWidget(yxwc_);
    line->addWidget(allowedErrorButton_);
    line->addWidget(jiezhi_);
    line->addStretch();
    connect(allowedErrorButton_, &QPushButton::clicked, this, &Tfmszwdbj::ComputeAllowedError);

    // buildMethodPage fills grids_ for its method, so the grids can be given their object names
    // only after these calls.
    editor.addTestPage(buildMethodPage(Transition, QStringLiteral("数据计算")), kTransitionMethod);
    editor.addTestPage(buildMethodPage(Nominal, QStringLiteral("误差计算")), kNominalMethod);
    editor.addTestPage(buildMethodPage(SetPoint, QStringLiteral("误差计算")), kSetPointPage);
    grids_[Transition]->setObjectName(QStringLiteral("advs3"));
    grids_[Nominal]->setObjectName(QStringLiteral("advs1"));
    grids_[SetPoint]->setObjectName(QStringLiteral("advs2"));

    // The unit of e beside its edit.
    QWidget *e = editor.control(QStringLiteral("ezhi"));
    if (auto *fields = e ? qobject_cast<QGridLayout *>(e->parentWidget()->layout()) : nullptr) {
        // The cell and spans of the edit are read before it is taken out, since the layout no
        // longer knows them afterwards. A holder with the edit and its unit label then goes into
        // the same cell, which leaves the other fields where they were.
        int row = 0, column = 0, rows = 0, columns = 0;
        fields->getItemPosition(fields->indexOf(e), &row, &column, &rows, &columns);
        fields->removeWidget(e);
        auto *holder = new QWidget(e->parentWidget());
        auto *unitLine = new QHBoxLayout(holder);
        unitLine->setContentsMargins(0, 0, 0, 0);
        e->setParent(holder);
        unitLine->addWidget(e, 1);
        unitLine->addWidget(new QLabel(QStringLiteral("mV(Ω)"), holder));
        fields->addWidget(holder, row, column, rows, columns);
    }

    // A control that is missing or is no combo box gives null and is simply not connected. The
    // slots take no text from the signal; they read the field again through text().
    if (auto *graduation = qobject_cast<QComboBox *>(editor.control(QStringLiteral("fdh"))))
        connect(graduation, &QComboBox::currentTextChanged, this, &Tfmszwdbj::ApplyGraduation);
    if (auto *kind = qobject_cast<QComboBox *>(editor.control(QStringLiteral("xmlx"))))
        connect(kind, &QComboBox::currentTextChanged, this, &Tfmszwdbj::ApplyGraduation);
    if (auto *method = qobject_cast<QComboBox *>(editor.control(QStringLiteral("jdff"))))
        connect(method, &QComboBox::currentTextChanged, this, &Tfmszwdbj::ApplyMethod);
}

Tfmszwdbj *Tfmszwdbj::of(VerificationEditor &editor)
{
    return editor.findChild<Tfmszwdbj *>(QStringLiteral("szwdTestPages"), Qt::FindDirectChildrenOnly);
}

QWidget *Tfmszwdbj::buildMethodPage(Method method, const QString &computeCaption)
{
    auto *page = new QWidget(&editor_);
    auto *layout = new QVBoxLayout(page);
    auto *bar = new QHBoxLayout;
    // The captions must stay in the order of Points, Run and Compute, because the loop index is
    // also the index by which the buttons are connected below.
    const QString captions[3] = {QStringLiteral("检定点设定"), QStringLiteral("过程执行"), computeCaption};
    for (int step = 0; step < 3; ++step) {
        auto *button = new QPushButton(captions[step], page);
        button->setAutoDefault(false);
        bar->addWidget(button);
        buttons_[method][step] = button;
    }
    bar->addStretch();
    // The button bar is item 0 of the page's layout and the grid item 1. ApplyMethod inserts the
    // allowed-error line at position 1, between them, and so depends on this order.
    layout->addLayout(bar);
    // The method is captured by value, as the parameter is gone by the time a button is clicked.
    connect(buttons_[method][Points], &QPushButton::clicked, this, [this, method] { SetPoints(method); });
    connect(buttons_[method][Run], &QPushButton::clicked, this, [this, method] { RunProcess(method); });
    connect(buttons_[method][Compute], &QPushButton::clicked, this, [this, method] { ComputeErrors(method); });
    auto *grid = new QTableWidget(page);
    grid->setWordWrap(true);
    layout->addWidget(grid, 1);
    grids_[method] = grid;
    pages_[method] = page;
    return page;
}

QString Tfmszwdbj::text(const char *column) const
{
    return editor_.fieldText(QLatin1String(column));
}

QString Tfmszwdbj::ValueFormat() const
{
    // The namespace must be written out: inside the class the bare name finds this member, which
    // takes no argument.
    return indicator::ValueFormat(text("scz8"));
}

void Tfmszwdbj::showFirstPage()
{
    editor_.pages()->setCurrentIndex(0);
}

void Tfmszwdbj::ApplyGraduation()
{
    const Sensor sensor = SensorOf(text("fdh"));
    editor_.record().setText(QStringLiteral("xh1"), sensor.kind);
    editor_.record().setText(QStringLiteral("xh2"), sensor.code);
    if (QWidget *compensation = editor_.control(QStringLiteral("bcfs")))
        compensation->setHidden(sensor.kind != kThermocouple);
}

void Tfmszwdbj::ApplyMethod()
{
    // Only the exact transition text selects that page; a blank or any other method counts as
    // nominal. The set-point page is not touched and stays available with both.
    const bool transition = text("jdff") == kTransitionMethod;
    QTabWidget *tabs = editor_.pages();
    tabs->setTabVisible(tabs->indexOf(pages_[Transition]), transition);
    tabs->setTabVisible(tabs->indexOf(pages_[Nominal]), !transition);
    grids_[Transition]->setVisible(transition);
    grids_[Nominal]->setVisible(!transition);
    // The allowed-error line belongs to the method page shown.
    auto *layout = static_cast<QVBoxLayout *>(pages_[transition ? Transition : Nominal]->layout());
    // The line is taken out of its present layout before it changes parent. On the first call that
    // parent is still the editor, whose layout does not hold the line, and removeWidget then has
    // nothing to do.
    if (QLayout *previous = allowedErrorLine_->parentWidget()->layout())
        previous->removeWidget(allowedErrorLine_);
    allowedErrorLine_->setParent(pages_[transition ? Transition : Nominal]);
    layout->insertWidget(1, allowedErrorLine_);
    // Setting a new parent hides a widget in Qt, so the line has to be shown again after each
    // move.
    allowedErrorLine_->show();
    showFirstPage();
}

void Tfmszwdbj::ComputeAllowedError()
{
    // The values are given by position and must follow the member order: mode, lower limit, upper
    // limit, resolution, coefficient, class. With a range of 0 to 1000, class 0.5 allows 0.5 ×
    // 0.01 × 1000 = 5; by resolution, a coefficient of 0.5 and a resolution of 1 allow 5 + 1 = 6.
    AllowedErrorInput in{jiezhi_->currentText(), text("lc0"), text("lc1"), text("fbl"), text("zdyxwc"), text("jddj")};
    QString result;
    const Outcome outcome = indicator::ComputeAllowedError(in, &result);
    if (!outcome.ok) {
        ShowInfo(outcome.message);
        // A blank mode is put right in the combo next to the button, so the page stays; the other
        // inputs are typed on the first page.
        if (!IsBlank(in.mode))
            showFirstPage();
        return;
    }
    yxwc_->setText(result);
}

bool Tfmszwdbj::checkBeforePoints()
{
    QString message;
    // Only needed as a target for ParseDecimal: the limits are tested for being numbers, and their
    // values are not used here.
    double value = 0;
    if (IsBlank(text("lc0")) || IsBlank(text("lc1")) || IsBlank(text("lcdw")))
        message = QStringLiteral("请输入正确的量程下限和上限，以及量程单位");
    else if (!ParseDecimal(text("lc0").trimmed(), &value) || !ParseDecimal(text("lc1").trimmed(), &value))
        message = QStringLiteral("量程数据请输入正确的数字！");
    else if (IsBlank(text("fdh")))
        message = QStringLiteral("请选择分度号!");
    else if (!editor_.control(QStringLiteral("bcfs"))->isHidden() && IsBlank(text("bcfs")))
        message = QStringLiteral("请选择补偿方式!");
    // The chain above stops at the first failure, so at most one message is set, and an empty one
    // means that every check passed.
    if (message.isEmpty())
        return true;
    ShowInfo(message);
    showFirstPage();
    return false;
}

bool Tfmszwdbj::referenceValues(const QList<double> &points, QList<double> *values)
{
    // Only a graduation of the shipped reference tables is looked up; the lookup says when
    // there is none, and then no point is set.
    const Sensor sensor = SensorOf(text("fdh"));
    values->clear();
    for (double p : points) {
        // The flag is set anew for each point. After a failure the list is incomplete and must not
        // be used; SetPoints then returns before storing, so the memory table keeps its former
        // rows.
        bool ok = true;
        *values << ReferenceTableValue(sensor.code, sensor.thermocouple, p, &ok);
        if (!ok)
            return false;
    }
    return true;
}

void Tfmszwdbj::SetPoints(Method method)
{
    if (!checkBeforePoints())
        return;
    std::unique_ptr<PointDialog> dialog;
    if (method == SetPoint) {
        dialog = std::make_unique<Tfmwlcbj>(&editor_);
    } else {
        auto jlcbj = std::make_unique<Tfmjlcbj>(&editor_);
        jlcbj->ejdd->setValue(5);
        dialog = std::move(jlcbj);
    }
    // The record's limits and unit go in before ComputePoints, so that the dialog opens with
    // points for this range.
    dialog->elc0->setText(text("lc0"));
    dialog->elc1->setText(text("lc1"));
    dialog->elcdw->setText(text("lcdw"));
    dialog->ComputePoints();
    if (dialog->exec() != QDialog::Accepted)
        return;
    QList<double> points;
    for (int i = 0; i < dialog->PointCount(); ++i)
        points << dialog->Point(i);
    // The points have been copied out, so the dialog can be destroyed before the table lookup,
    // which may show a message of its own.
    dialog.reset();
    const QString format = ValueFormat();
    if (method == SetPoint) {
        QList<SetPointRow> rows;
        // Only the set point is filled in; switching values and errors start out empty. No
        // electrical value is needed on this page, so the reference table is not read.
        for (double p : points)
            rows << SetPointRow{GeneralNumberText(p)};
        StoreSetPointRows(*editor_.memoryTable(QStringLiteral("r_temp1")), rows);
        RenderGrid(SetPoint);
        return;
    }
    QList<double> values;
    if (!referenceValues(points, &values))
        return;
    // The values were looked up beforehand so that a failure could stop everything. The lambda
    // ignores the temperature it is given and hands them out in turn, which is right only as long
    // as the row builders ask once per point, in point order.
    int next = 0;
    const auto reference = [&](double) { return values.value(next++); };
    if (method == Nominal)
        StoreNominalRows(*editor_.memoryTable(QStringLiteral("r_temp")), NominalRows(points, reference, format));
    else
        StoreTransitionRows(*editor_.memoryTable(QStringLiteral("r_temp3")), TransitionRows(points, reference, format));
    RenderGrid(method);
}

bool Tfmszwdbj::checkBeforeRun(Method method, int pointCount)
{
    const TBjb &link = *dm->Link;
    const auto refuse = [](const QString &message) {
        ShowInfo(message);
        return false;
    };
    const auto linkReady = [&] {
        if (IsBlank(link.DeviceId))
            return refuse(QStringLiteral("设备尚未联机，无法继续！"));
        if ((link.ModelCode == QLatin1String("026") || link.ModelCode == QLatin1String("086"))
            && IsBlank(link.OutputModule))
            return refuse(QStringLiteral("请退出本界面，重新选择通道后继续！"));
        return true;
    };
    // The set-point page reports an empty table before it looks at the link, the other two after
    // it. With no points and no device, set point therefore asks for points, while nominal and
    // transition report the device.
    if (method == SetPoint && pointCount == 0)
        return refuse(QStringLiteral("请选择需要检定的量程及检定点！"));
    if (!linkReady())
        return false;
    if (pointCount == 0)
        return refuse(QStringLiteral("请选择需要检定的量程及检定点！"));
    if (IsBlank(text("fdh")))
        return refuse(QStringLiteral("请选择分度号！"));
    return true;
}

bool Tfmszwdbj::runCalibrator(const QList<RunStep> &steps, bool search, bool resume, QStringList *readings)
{
    // The run needs the output type the graduation list carries for the graduation.
    auto *graduation = qobject_cast<QComboBox *>(editor_.control(QStringLiteral("fdh")));
    // The item data of the graduation combo is an index into the link's output types. A graduation
    // text missing from the list gives -1 and is refused together with an index out of range.
    const int item = graduation->findText(text("fdh"));
    const SignalTypeList *types = dm->Link->OutputTypes;
    const int typeIndex = item < 0 ? -1 : graduation->itemData(item).toInt();
    if (!types || typeIndex < 0 || typeIndex >= types->size()) {
        ShowInfo(QStringLiteral("标准表没有该分度号的输出类型，无法继续！"));
        return false;
    }
    if (steps.isEmpty()) {
        ShowInfo(QStringLiteral("没有需要执行的检定步骤！"));
        return false;
    }
    const Sensor sensor = SensorOf(text("fdh"));
    Tfmsc run(&editor_);
    run.SignalType = types->at(typeIndex);
    run.GraduationName = sensor.code;
    // A thermocouple run carries the compensation chosen in the record; any other sensor runs with
    // the fixed two-wire text.
    if (sensor.thermocouple)
        run.Compensation = text("bcfs");
    else
        run.WiringText = QStringLiteral("2 线");
    run.SearchMode = search;
    // Searching and the automatic offset go together here: transition and set-point runs have
    // both, nominal runs neither.
    run.AutoOffset = search;
    run.ResumeFromLast = resume;
    run.ldw->setText(text("lcdw"));
    run.pc->tabBar()->hide();
    run.pc->setCurrentIndex(0);
    for (const RunStep &step : steps)
        run.r_sub << ProcessStep{step.value, step.value, QStringLiteral("0"), step.field, step.stroke};
    run.StepCount = int(steps.size());
    if (run.exec() != QDialog::Accepted)
        return false;
    const QString format = ValueFormat();
    readings->clear();
    // The readings follow the order of the steps, which RunProcess needs to put each one back by
    // index. After a cancelled run the caller's list is left alone.
    for (const ProcessStep &step : run.r_sub)
        *readings << FormatNumberText(format, step.ds);
    return true;
}

void Tfmszwdbj::RunProcess(Method method)
{
    const QString format = ValueFormat();
    QStringList readings;
    if (method == Nominal) {
        MemoryTable &table = *editor_.memoryTable(QStringLiteral("r_temp"));
        QList<NominalRow> rows = NominalRowsOf(table);
        if (!checkBeforeRun(method, int(rows.size())))
            return;
        const QList<RunStep> steps = NominalSteps(rows, format);
        if (!runCalibrator(steps, false, false, &readings))
            return;
        // Reading i belongs to step i: its point is the row index and its field names the cell to
        // fill. Rows are changed in this local copy and stored only after the loop, so a cancelled
        // run leaves the table as it was.
        for (int i = 0; i < steps.size(); ++i)
            *rows[steps[i].point].reading(steps[i].field) = readings.value(i);
        StoreNominalRows(table, rows);
    } else if (method == Transition) {
        MemoryTable &table = *editor_.memoryTable(QStringLiteral("r_temp3"));
        QList<TransitionRow> rows = TransitionRowsOf(table);
        if (!checkBeforeRun(method, int(rows.size())))
            return;
        const QList<RunStep> steps = TransitionSteps(rows, format);
        // Of the three runs, this is the one that asks the window to resume from the last step.
        if (!runCalibrator(steps, true, true, &readings))
            return;
        for (int i = 0; i < steps.size(); ++i)
            *rows[steps[i].point].field(steps[i].field) = readings.value(i);
        StoreTransitionRows(table, rows);
    } else {
        MemoryTable &table = *editor_.memoryTable(QStringLiteral("r_temp1"));
        QList<SetPointRow> rows = SetPointRowsOf(table);
        if (!checkBeforeRun(method, int(rows.size())))
            return;
        const QList<RunStep> steps = SetPointSteps(rows, format);
        if (!runCalibrator(steps, true, false, &readings))
            return;
        for (int i = 0; i < steps.size(); ++i) {
            // The steps call the first switching value "bzd1" while the row keeps it in qhz1; a
            // step with any other field name fills qhz2.
            SetPointRow &row = rows[steps[i].point];
            (steps[i].field == QLatin1String("bzd1") ? row.qhz1 : row.qhz2) = readings.value(i);
        }
        StoreSetPointRows(table, rows);
    }
    RenderGrid(method);
}

bool Tfmszwdbj::correctionOf(std::optional<Correction> *correction)
{
    const QString e = text("ezhi");
    // Blank is refused and not taken as 0, so an uncorrected computation needs a typed 0.
    if (IsBlank(e)) {
        ShowInfo(QStringLiteral("请输入修正 e ！"));
        showFirstPage();
        if (QWidget *edit = editor_.control(QStringLiteral("ezhi")))
            edit->setFocus();
        return false;
    }
    double value = 0;
    if (!ParseDecimal(e.trimmed(), &value)) {
        ShowInfo(QStringLiteral("修正 e 请输入有效的数字！"));
        return false;
    }
    // A correction can only be built from a sensor and a number, hence the optional: it stays
    // empty on both refusals above, and the caller may use it only after true.
    correction->emplace(SensorOf(text("fdh")), value);
    return true;
}

void Tfmszwdbj::ComputeErrors(Method method)
{
    const QString format = ValueFormat();
    if (method == SetPoint) {
        SetPointResult result;
        // The cells are read straight from the grid, so readings typed by hand count without being
        // stored first. This page needs no correction e, which is why it is dealt with before
        // correctionOf.
        const Outcome outcome = ComputeSetPointErrors(SetPointGridCells(grids_[SetPoint]), text("lc0"), text("lc1"),
                                                      text("fbl"), text("zdyxwc"), format, &result);
        if (!outcome.ok) {
            ShowInfo(outcome.message);
            return;
        }
        WriteSetPointResults(grids_[SetPoint], result);
        return;
    }
    std::optional<Correction> correction;
    if (!correctionOf(&correction))
        return;
    // From here to HideWait there must be no return, or the wait notice would stay up; the
    // correction is asked for beforehand for that reason.
    ShowWait(QStringLiteral("正在计算误差，请稍后...."));
    Outcome outcome;
    QString maxError;
    if (method == Nominal) {
        NominalResult result;
        outcome = ComputeNominalErrors(NominalGridCells(grids_[Nominal]), *correction, format, &result);
        // Nominal errors are written all together or not at all: after a refusal the grid keeps
        // the errors it had.
        if (outcome.ok) {
            WriteNominalErrors(grids_[Nominal], result.errors);
            maxError = result.maxError;
        }
    } else {
        TransitionResult result;
        outcome = ComputeTransitionErrors(TransitionGridCells(grids_[Transition]), *correction, format, &result);
        // Written even when the computation stopped: if the third point has a blank input, the
        // results of the first two still appear in the grid.
        WriteTransitionResults(grids_[Transition], result.points);
        maxError = result.maxError;
    }
    // The notice goes away before a refusal is shown, so that the two are not up at the same time.
    HideWait();
    if (!outcome.ok) {
        if (!outcome.message.isEmpty()) // an empty message: the table lookup has spoken
            ShowInfo(outcome.message);
        return;
    }
    // Reached only after a complete computation, so a stopped one leaves the former maximum in the
    // record. The value keeps its sign: of the errors 0.5 and -0.6 the second is the maximum.
    editor_.setFieldText(QStringLiteral("sjzdwc"), maxError);
}

void Tfmszwdbj::RenderGrid(Method method)
{
    // Drawing starts from the memory table, so text typed into the grid but not yet stored by
    // ReadGrid is not part of what is drawn.
    const QString format = ValueFormat();
    switch (method) {
    case Nominal:
        RenderNominalGrid(grids_[method], NominalRowsOf(*editor_.memoryTable(QStringLiteral("r_temp"))), format);
        break;
    case Transition:
        RenderTransitionGrid(grids_[method], TransitionRowsOf(*editor_.memoryTable(QStringLiteral("r_temp3"))), format);
        break;
    case SetPoint:
        RenderSetPointGrid(grids_[method], SetPointRowsOf(*editor_.memoryTable(QStringLiteral("r_temp1"))), format);
        break;
    }
}

bool Tfmszwdbj::ReadGrid()
{
    // All three grids are read whichever method is chosen, so the rows of the hidden page are
    // carried over as well. Nothing is checked or refused at this point, and the result is true in
    // every case.
    StoreNominalRows(*editor_.memoryTable(QStringLiteral("r_temp")), ReadNominalGrid(grids_[Nominal]));
    StoreSetPointRows(*editor_.memoryTable(QStringLiteral("r_temp1")), ReadSetPointGrid(grids_[SetPoint]));
    StoreTransitionRows(*editor_.memoryTable(QStringLiteral("r_temp3")), ReadTransitionGrid(grids_[Transition]));
    return true;
}
