/*
 * Carries out the work the temperature indicator editors' test pages have in common, for a
 * module's derived part to call. Points come first: proposePoints checks range, graduation and
 * compensation, then fills the caller's lists from a point dialog. A run goes through
 * checkBeforeRun and then runCalibrator, which hands the steps to a modal run window and gives
 * back the readings in step order. The record's fields are the shared state: ApplyGraduation
 * derives xh1, xh2 and the hidden state of bcfs from fdh, and checkBeforePoints relies on that
 * hidden state being current.
 */
#include "indicator_pages.h"

#include "dblink.h"
#include "indicator_math.h"
#include "numtext.h"
#include "point_dialogs.h"
#include "process_window.h"
#include "publicfun.h"
#include "calibrator_state.h"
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

EditorField IndicatorField(const char *column)
{
    using K = FieldKind;
    using P = FieldPage;
    static const QList<EditorField> fields{
        ModuleField("fdh", "RzDBComboBox2", QStringLiteral("分度号"), 109, K::Combo, P::Basic),
        ModuleField("bcfs", "RzDBComboBox3", QStringLiteral("补偿方式"), 0, K::Combo, P::Basic,
                    {QStringLiteral("环境温度"), QStringLiteral("0° 恒温"), QStringLiteral("内置或补偿导线")}),
        ModuleField("fbl", "RzDBEdit10", QStringLiteral("分辨力"), 113, K::Edit, P::Basic),
        ModuleField("scz8", "RzDBComboBox13", QStringLiteral("精度"), 181, K::Combo, P::Basic,
                    {QStringLiteral("0"), QStringLiteral("0.0"), QStringLiteral("0.00"), QStringLiteral("0.000"),
                     QStringLiteral("0.0000")}),
        ModuleField("ezhi", "RzDBEdit49", QStringLiteral("修正  e"), 225, K::Edit, P::Basic),
        ModuleField("sjzdwc", "RzDBEdit27", QStringLiteral("实际最大误差"), 145, K::Edit, P::Conclusion),
    };
    for (const EditorField &f : fields)
        if (f.column == QLatin1String(column))
            return f;
    // Asking for a column outside the list is a programming error: a build with asserts stops here
    // and prints the column, one without them goes on and returns a default field.
    Q_ASSERT_X(false, "IndicatorField", column);
    return {};
}

IndicatorTestPages::IndicatorTestPages(VerificationEditor &editor, const QString &name)
    : TestPages(editor, name)
{
}

void IndicatorTestPages::connectFields()
{
    // The cast gives null for a control that is absent or is no combo box, and that connection is
    // then left out.
    if (auto *graduation = qobject_cast<QComboBox *>(editor().control(QStringLiteral("fdh"))))
        connect(graduation, &QComboBox::currentTextChanged, this, &IndicatorTestPages::ApplyGraduation);
    if (auto *kind = qobject_cast<QComboBox *>(editor().control(QStringLiteral("xmlx"))))
        connect(kind, &QComboBox::currentTextChanged, this, &IndicatorTestPages::ApplyGraduation);
    if (auto *method = qobject_cast<QComboBox *>(editor().control(QStringLiteral("jdff"))))
        connect(method, &QComboBox::currentTextChanged, this, [this] { methodChanged(); });
}

QString IndicatorTestPages::ValueFormat() const
{
    return indicator::ValueFormat(text("scz8"));
}

IndicatorTestPages *IndicatorTestPages::of(VerificationEditor &editor)
{
    // No object name is given, so the match is by type alone and a derived part is found whatever
    // name it was built with. The result is null when the editor has no such child.
    return editor.findChild<IndicatorTestPages *>(QString(), Qt::FindDirectChildrenOnly);
}

void IndicatorTestPages::reload()
{
    ApplyGraduation();
    TestPages::reload();
}

void IndicatorTestPages::ApplyGraduation()
{
    const indicator::Sensor sensor = indicator::SensorOf(text("fdh"));
    editor().record().setText(QStringLiteral("xh1"), sensor.kind);
    editor().record().setText(QStringLiteral("xh2"), sensor.code);
    // The hidden flag set here is also read by checkBeforePoints: with "热电阻 Pt100" the combo is
    // hidden, and a blank compensation is then no reason to refuse.
    if (QWidget *compensation = editor().control(QStringLiteral("bcfs")))
        compensation->setHidden(!sensor.thermocouple);
    if (QLabel *caption = editor().label(QStringLiteral("bcfs")))
        caption->setHidden(!sensor.thermocouple);
}

bool IndicatorTestPages::checkBeforePoints()
{
    // Each check names its field on the first page.
    gridtexts::Outcome outcome = gridtexts::CheckRange(text("lc0").trimmed(), text("lc1").trimmed(), text("lcdw"));
    // Each later check runs only while the outcome is still ok, so the first failure is the one
    // shown. isHidden tells whether the combo itself was hidden, not whether it can be seen right
    // now, so the answer stays right while another tab is in front.
    if (outcome.ok && IsBlank(text("fdh")))
        outcome = gridtexts::Outcome::fieldFailure(QStringLiteral("请选择分度号!"), QStringLiteral("fdh"), true);
    else if (outcome.ok && !editor().control(QStringLiteral("bcfs"))->isHidden() && IsBlank(text("bcfs")))
        outcome = gridtexts::Outcome::fieldFailure(QStringLiteral("请选择补偿方式!"), QStringLiteral("bcfs"), true);
    return showRefusal(outcome);
}

bool IndicatorTestPages::proposePoints(bool setPoints, QStringList *texts, QList<double> *values)
{
    if (!checkBeforePoints())
        return false;
    std::unique_ptr<PointDialog> dialog;
    if (setPoints) {
        dialog = std::make_unique<Tfmwlcbj>(&editor());
    } else {
        auto spread = std::make_unique<Tfmjlcbj>(&editor());
        spread->ejdd->setValue(5);
        dialog = std::move(spread);
    }
    dialog->elc0->setText(text("lc0"));
    dialog->elc1->setText(text("lc1"));
    dialog->elcdw->setText(text("lcdw"));
    dialog->ComputePoints();
    if (dialog->exec() != QDialog::Accepted)
        return false;
    // Both lists are appended to and not cleared, so the caller passes empty ones.
    for (int i = 0; i < dialog->PointCount(); ++i) {
        if (texts)
            *texts << dialog->PointText(i);
        if (values)
            *values << dialog->Point(i);
    }
    return true;
}

bool IndicatorTestPages::checkBeforeRun(int pointCount, bool emptyFirst, const QString &moduleMessage)
{
    const TBjb &link = *dm->Link;
    const auto refuse = [](const QString &message) {
        ShowInfo(message);
        return false;
    };
    const QString noPoints = QStringLiteral("请选择需要检定的量程及检定点！");
    // The point count is tested in two places. With no points and no device, emptyFirst decides
    // the message: true asks for points, false reports the missing link.
    if (emptyFirst && pointCount == 0)
        return refuse(noPoints);
    if (IsBlank(link.DeviceId))
        return refuse(QStringLiteral("设备尚未联机，无法继续！"));
    if ((link.ModelCode == QLatin1String("026") || link.ModelCode == QLatin1String("086"))
        && IsBlank(link.OutputModule))
        return refuse(moduleMessage);
    if (pointCount == 0)
        return refuse(noPoints);
    if (IsBlank(text("fdh")))
        return refuse(QStringLiteral("请选择分度号！"));
    return true;
}

bool IndicatorTestPages::readCorrection(double *e)
{
    // A blank is not read as 0; an operator who wants no correction has to type 0. The number is
    // parsed from the trimmed text, while the refusal quotes what was typed.
    const QString typed = text("ezhi");
    if (IsBlank(typed))
        return showRefusal(gridtexts::Outcome::fieldFailure(QStringLiteral("请输入修正 e ！"), QStringLiteral("ezhi"), true));
    if (!ParseDecimal(typed.trimmed(), e))
        return showRefusal(
            gridtexts::Outcome::fieldFailure(gridtexts::NotANumberMessage(QStringLiteral("“修正 e”"), typed),
                                             QStringLiteral("ezhi"), true));
    return true;
}

bool IndicatorTestPages::runCalibrator(const StepTable &steps, const RunOptions &options, QStringList *readings)
{
    // The run needs the output type the graduation list carries for the graduation.
    auto *graduation = qobject_cast<QComboBox *>(editor().control(QStringLiteral("fdh")));
    // The item data of the graduation combo is an index into the link's output types. A text that
    // is not in the list gives -1, which ends in the same refusal as an index beyond the types.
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
    const indicator::Sensor sensor = indicator::SensorOf(text("fdh"));
    Tfmsc run(&editor());
    run.SignalType = types->at(typeIndex);
    run.GraduationName = sensor.code;
    if (sensor.thermocouple)
        run.Compensation = text("bcfs");
    else
        run.WiringText = QStringLiteral("2 线");
    run.SearchMode = options.search;
    run.AutoOffset = options.autoOffset;
    run.ResumeFromLast = options.resume;
    run.ldw->setText(text("lcdw"));
    run.pc->tabBar()->hide();
    run.pc->setCurrentIndex(0);
    run.r_sub = steps;
    run.StepCount = options.stepCount;
    // The window works on r_sub and leaves the readings there. Closing it any other way than by
    // accepting returns before the caller's list is cleared.
    if (run.exec() != QDialog::Accepted)
        return false;
    const QString format = ValueFormat();
    readings->clear();
    // One entry per step in the order of r_sub, so a caller can match readings to steps by index.
    // Under "0.00" a new reading of 205.3 comes back as 205.30, while a kept one keeps its own
    // text.
    for (const ProcessStep &step : run.r_sub)
        *readings << (step.kept ? step.ds : gridtexts::RecordedValue(format, step.ds));
    return true;
}
