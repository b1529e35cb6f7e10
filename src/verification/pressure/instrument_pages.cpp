#include "instrument_pages.h"

#include "publicfun.h"
#include "report_fields.h"
#include "verification_editor.h"
#include "yljd_editor.h"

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
    // The sensor module knows no ordinary gauge, the controller module no sensor.
    if ((module == QStringLiteral("压力传感器") && jdff == QStringLiteral("普通压力表"))
        || (module == QStringLiteral("压力控制器") && jdff == QStringLiteral("压力传感器")))
        return QString();
    static const std::pair<const char16_t *, const char16_t *> bases[] = {
        {u"压力传感器", u"《JJG 860-2015 压力传感器（静态）》"},
        {u"普通压力表", u"《JJG 52-2013 弹性元件式一般压力表、压力真空表和真空表》"},
        {u"精密压力表", u"《JJG 49-2013 弹性元件式精密压力表和真空表》"},
        {u"压力变送器", u"《JJG 882-2015 压力变送器检定规程》"},
        {u"压力控制器", u"《JJG 544-2011 压力控制器检定规程》"},
        {u"数字压力计", u"《JJG 875-2019 数字压力计》"},
    };
    for (const auto &[type, basis] : bases)
        if (jdff == QString::fromUtf16(type))
            return QString::fromUtf16(basis);
    return QString();
}

QList<EditorField> InstrumentCommonFields()
{
    QList<EditorField> fields = PressureCommonFields();
    fields.removeIf([](const EditorField &f) { return f.column == QLatin1String("jddj"); });
    return fields;
}

VerificationConfig InstrumentFamilyConfig(const QString &deviceType)
{
    VerificationConfig config = PressureFamilyConfig();
    config.djlx = deviceType;
    config.defaults = {{QStringLiteral("jdff"), deviceType}, {QStringLiteral("scz9"), QStringLiteral("合格")}};
    config.rangeTextForm = RangeTextForm::Bracketed;
    config.verdictItems = VerdictItems();
    config.listColumns.removeIf([](const ListColumn &c) { return c.field == QLatin1String("szsg"); });
    config.fields = InstrumentCommonFields();
    for (EditorField &f : config.fields)
        if (f.column == QLatin1String("jdff"))
            f.items = QStringList{deviceType};
    return config;
}

void Refuse(VerificationEditor &editor, const Outcome &outcome, QTableWidget *grid)
{
    ShowInfo(outcome.message);
    if (outcome.firstPage)
        editor.pages()->setCurrentIndex(0);
    if (!outcome.field.isEmpty()) {
        if (QWidget *control = editor.control(outcome.field)) {
            // A field of a test page: that page comes to the front first.
            if (!outcome.firstPage)
                for (QWidget *w = control; w; w = w->parentWidget())
                    if (editor.pages()->indexOf(w) >= 0) {
                        editor.pages()->setCurrentWidget(w);
                        break;
                    }
            control->setFocus();
        }
    }
    if (grid && outcome.row >= 0 && outcome.column >= 0) {
        editor.pages()->setCurrentWidget(grid->parentWidget());
        grid->setCurrentCell(outcome.row, outcome.column);
        grid->setFocus();
    }
}

QLabel *TaggedLabel(const EditorField &field, QWidget *parent)
{
    auto *label = new QLabel(field.label, parent);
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
    fields->addWidget(pressure::TaggedLabel(f, parent), row, pair * 2);
    fields->addWidget(control, row, pair * 2 + 1);
    return control;
}

void InstrumentPages::onComboChange(const char *column, std::function<void()> react)
{
    if (auto *box = qobject_cast<QComboBox *>(editor().control(QLatin1String(column))))
        connect(box, &QComboBox::currentTextChanged, this, [this, react = std::move(react)] {
            if (live_)
                react();
        });
}

void InstrumentPages::bindFromFieldListOnly(std::initializer_list<const char *> columns)
{
    for (const char *column : columns)
        if (QWidget *control = editor().control(QLatin1String(column)))
            control->setProperty(reportfields::kNoControlPickProperty, true);
    for (const char *name : {"RzDBButtonEdit5", "RzDBEdit44", "RzDBEdit45", "RzDBEdit46", "RzDBEdit47", "RzDBEdit48"})
        if (auto *unitField = editor().findChild<QWidget *>(QLatin1String(name)))
            unitField->setProperty(reportfields::kNoControlPickProperty, true);
}
