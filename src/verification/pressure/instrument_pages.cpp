/*
 * Shared base of two instrument editors: it builds their starting configuration and one test page,
 * and keeps the basis text in step with the device type. A change of jdff reaches ApplyMethod
 * through onComboChange, but only while live_ is set, which reload does once loading is over.
 * ApplyMethod then asks InstrumentBasis for the text and writes it to yjwj.
 */
#include "instrument_pages.h"

#include "module_pages.h"
#include "report_fields.h"
#include "transmitter_math.h"
#include "verification_editor.h"
#include "pressure_gauge_editor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace pressure {

QString InstrumentBasis(const QString &module, const QString &jdff)
{
    // The sensor knows its own type and no ordinary gauge; the controller's table is the
    // transmitter's.
    if (module == QStringLiteral("压力传感器")) {
        // Any other type falls through to the transmitter's table; the empty text for the ordinary
        // gauge makes ApplyMethod leave yjwj untouched.
        if (jdff == module)
            return QStringLiteral("《JJG 860-2015 压力传感器（静态）》");
        if (jdff == kOrdinaryGauge)
            return QString();
    }
    return TransmitterBasisOf(jdff);
}

VerificationConfig InstrumentFamilyConfig(const QString &deviceType)
{
    VerificationConfig config = PressureFamilyConfig();
    config.djlx = deviceType;
    config.defaults = {{QStringLiteral("jdff"), deviceType}, {QStringLiteral("scz9"), QStringLiteral("合格")}};
    config.rangeTextForm = RangeTextForm::Bracketed;
    config.verdictItems = VerdictItems();
    config.listColumns.removeIf([](const ListColumn &c) { return c.field == QLatin1String("szsg"); });
    // The maximum-permissible-error field jddj is used for something else, or not at all.
    config.fields = WithoutColumns(PressureCommonFields(), {QStringLiteral("jddj")});
    // This must follow the assignment of config.fields, which would otherwise replace the narrowed
    // list.
    for (EditorField &f : config.fields)
        if (f.column == QLatin1String("jdff"))
            f.items = QStringList{deviceType};
    return config;
}

QLabel *TaggedLabel(const EditorField &field, QWidget *parent)
{
    auto *label = new QLabel(field.label, parent);
    // The tag travels on the label as a property, so the label can be matched to its field without
    // relying on the caption.
    label->setProperty(reportfields::kTagProperty, field.tag);
    return label;
}

} // namespace pressure

// --- the common test-page part ---------------------------------------------------------------------

InstrumentPages::InstrumentPages(VerificationEditor &editor, const QString &name, const QString &module,
                                 const QString &computeCaption)
    : TestPages(editor, name)
    , module_(module)
{
    // The page has to exist before buttonOf(0, ...) can hand out its buttons for naming.
    addMethodPage(0, QStringLiteral("常规检定"), computeCaption, QStringLiteral("advs4"));
    buttonOf(0, Points)->setObjectName(QStringLiteral("RzBitBtn12"));
    buttonOf(0, Run)->setObjectName(QStringLiteral("RzBitBtn3"));
    buttonOf(0, Compute)->setObjectName(QStringLiteral("RzBitBtn13"));
    // The certificate kind follows the task boxes; it is not typed.
    if (auto *kind = qobject_cast<QComboBox *>(editor.control(QStringLiteral("xmlx"))); kind && kind->lineEdit())
        kind->lineEdit()->setReadOnly(true);
    onComboChange("jdff", [this] { ApplyMethod(); });
}

void InstrumentPages::reload()
{
    // Loading fills the combos and so fires their change signals; with live_ still set, a new
    // record or copy would have its loaded yjwj overwritten by ApplyMethod.
    live_ = false;
    TestPages::reload();
    live_ = true;
}

void InstrumentPages::ApplyMethod()
{
    // Only a new record or a copy takes the basis text of its device type.
    if (editor().EditMode != 0)
        return;
    const QString basis = pressure::InstrumentBasis(module_, text("jdff"));
    if (!basis.isEmpty())
        editor().setFieldText(QStringLiteral("yjwj"), basis);
}

QWidget *InstrumentPages::addPageField(const char *column, QGridLayout *fields, int row, int pair)
{
    const EditorField f = *FindField(editor().config(), QLatin1String(column));
    QWidget *parent = fields->parentWidget();
    QWidget *control = nullptr;
    if (f.kind == FieldKind::Combo) {
        auto *box = new QComboBox(parent);
        box->setEditable(true);
        box->addItems(f.items);
        control = box;
    } else {
        control = new QLineEdit(parent);
    }
    editor().bindControl(f, control);
    // Each pair takes two grid columns: pair 1 puts the label in column 2 and the control in
    // column 3.
    fields->addWidget(pressure::TaggedLabel(f, parent), row, pair * 2);
    fields->addWidget(control, row, pair * 2 + 1);
    return control;
}

void InstrumentPages::onComboChange(const char *column, std::function<void()> react)
{
    // The control must already be bound when this is called; if the column has no combo box,
    // nothing is connected and react never runs.
    if (auto *box = qobject_cast<QComboBox *>(editor().control(QLatin1String(column))))
        connect(box, &QComboBox::currentTextChanged, this, [this, react = std::move(react)] {
            // The flag is read when the signal arrives, not when connecting, so reactions
            // registered in a constructor stay silent until the first reload has finished.
            if (live_)
                react();
        });
}
