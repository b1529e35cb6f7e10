/*
 * Builds the six-tab density dialog and moves values between its fields and the table, IF97 and
 * AGA 8 calculations. Each build function creates a page and connects its buttons or edits; the
 * matching query reads the inputs through read(), calls the calculation and writes result fields
 * found by object name. The first show loads the settings and the superheated tables, so
 * superheated queries need the dialog to have been shown. The lists mol_ and zl_ follow the row
 * order of kRowNames. Their fractions leave through compositionTexts() or, on cancel, through the
 * settings.
 */
#include "density_query_window.h"

#include "dblink.h"
#include "grid_texts.h"
#include "numtext.h"
#include "publicfun.h"
#include "tool_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The standard atmosphere, which the first show puts into both atmosphere fields; it turns a gauge
// pressure into an absolute one unless the user types another.
constexpr double kAtmosphere = 0.101325; // MPa
const QString kBadNumber = QStringLiteral("请输入正确的数据！");
// These texts fill the pressure-type boxes and are compared with the current choice to detect
// gauge pressure, so both uses must share them.
const QString kAbsolute = QStringLiteral("绝压");
const QString kGauge = QStringLiteral("表压");

// Grid rows are filled left to right: caption, field, unit.
struct FormGrid {
    // The page becomes the parent of the labels; the grid itself has to be handed to a widget or
    // an outer layout by the caller.
    QWidget *page;
    QGridLayout *grid;
    // The next free row, which callers also use after the last add to place a note or a button.
    int row = 0;
    // The field keeps its caption, by which a refusal names it.
    void add(const QString &caption, QWidget *field, const QString &unit = QString(), int column = 0)
    {
        if (field->accessibleName().isEmpty())
            field->setAccessibleName(caption);
        grid->addWidget(new QLabel(caption, page), row, column);
        grid->addWidget(field, row, column + 1);
        if (!unit.isEmpty())
            grid->addWidget(new QLabel(unit, page), row, column + 2);
        ++row;
    }
};

// Sets the value before the caller connects any signal, so building a page starts no query.
NumericEdit *input(QWidget *parent, const QString &name, const QString &mask, double value = 0)
{
    auto *e = new NumericEdit(mask, parent);
    e->setObjectName(name);
    e->setValue(value);
    return e;
}

// The object name is how the queries reach the field later: they call setText directly on what
// findChild returns, so a name changed here must change there too.
QLineEdit *output(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    return e;
}

QPushButton *button(QWidget *parent, const QString &caption, const QString &name)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // In a dialog push buttons are auto-default unless told otherwise, and Enter in an edit would
    // then click one.
    b->setAutoDefault(false);
    return b;
}

} // namespace

Tfmgrzqzh::Tfmgrzqzh(QWidget *parent)
    : QDialog(parent)
{
    QVBoxLayout *layout = SetupToolDialog(this, QStringLiteral("fmgrzqzh"), QStringLiteral("密度查询"));
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("RzPageControl1"));
    tabs_->addTab(buildWater(), QStringLiteral("水"));
    tabs_->addTab(buildSaturated(), QStringLiteral("饱和蒸汽"));
    tabs_->addTab(buildSuperheated(), QStringLiteral("过热蒸汽"));
    tabs_->addTab(buildGas(), QStringLiteral("气体"));
    tabs_->addTab(buildOil(), QStringLiteral("油"));
    // AGA 8 has to stay the last tab, since setComposition and showEvent select it by count() - 1.
    tabs_->addTab(buildAga8(), QStringLiteral("AGA8-92DC"));
    layout->addWidget(tabs_);
    auto *row = new QHBoxLayout;
    row->addStretch();
    save_ = button(this, QStringLiteral("保存"), QStringLiteral("btSave"));
    // Stays hidden until setComposition supplies a composition to hand back.
    save_->setVisible(false);
    auto *cancel = button(this, QStringLiteral("取消"), QStringLiteral("btCancel"));
    row->addWidget(save_);
    row->addWidget(cancel);
    layout->addLayout(row);
    // Saving closes with accept and leaves the texts for the caller to fetch; cancelling writes
    // them to the settings file first and then rejects.
    connect(save_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &Tfmgrzqzh::cancelAndStore);
}

// ---- opening, closing --------------------------------------------------------------------------

void Tfmgrzqzh::setComposition(const QStringList &fractions)
{
    // Tells the first show to keep these fractions instead of loading the stored ones.
    composition_ = true;
    for (int i = 0; i < densityquery::kRows; ++i) {
        // A list shorter than 17 or a blank entry gives 0, so no row keeps an earlier value.
        const QString text = fractions.value(i).trimmed();
        mol_[i]->setText(text.isEmpty() ? QStringLiteral("0") : text);
    }
    save_->setVisible(true);
    tabs_->setCurrentIndex(tabs_->count() - 1);
}

// Texts as typed, in row order and without a number check; in per cent mode they are per cent
// values, as nothing is converted.
QStringList Tfmgrzqzh::compositionTexts() const
{
    QStringList texts;
    for (NumericEdit *e : mol_)
        texts << e->text();
    return texts;
}

void Tfmgrzqzh::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show event can come more than once in the life of the dialog; loading again would
    // overwrite what the user has typed.
    if (shown_)
        return;
    shown_ = true;
    const densityquery::StoredComposition stored = densityquery::LoadComposition(dm->RzReg);
    // Temperature and pressure come from the settings in either case, as setComposition carries
    // fractions only.
    if (!composition_)
        for (int i = 0; i < densityquery::kRows; ++i)
            mol_[i]->setText(stored.fractions.value(i));
    agaT_->setText(stored.temperature);
    agaP_->setText(stored.pressure);
    temperatures_ = densityquery::TemperatureDigits(*dm);
    // Read once and kept for all superheated queries; a failed read leaves an empty table, and the
    // dialog still opens for the other tabs.
    densityTable_ = densityquery::ReadPressureTable(*dm, QStringLiteral("grzqmd")).value_or(densityquery::PressureTable{});
    propertyTable_ = densityquery::ReadPressureTable(*dm, QStringLiteral("grzqmdnew")).value_or(densityquery::PressureTable{});
    satAtm_->setValue(kAtmosphere);
    shAtm_->setValue(kAtmosphere);
    tabs_->setCurrentIndex(tabs_->count() - 1);
    // setText emits textChanged only when the text differs, so the sums are filled here for edits
    // that already held the loaded text.
    updateSums();
}

void Tfmgrzqzh::cancelAndStore()
{
    densityquery::StoredComposition c;
    // The texts are stored unchecked, so an unfinished composition comes back at the next opening.
    c.fractions = compositionTexts();
    c.temperature = agaT_->text();
    c.pressure = agaP_->text();
    if (!densityquery::SaveComposition(dm->RzReg, c))
        ShowInfo(QStringLiteral("设置文件写入失败，本次的组分未能保存！"));
    reject();
}

void Tfmgrzqzh::showIf97(const QString &prefix, const tmd &w)
{
    const QString six = QStringLiteral("0.000000");
    // The prefix completes these names: water and IfDensity give waterIfDensity, sh gives
    // shIfDensity. Both pages must therefore carry all five fields.
    const QList<QPair<const char *, QString>> fields = {
        {"IfDensity", FormatFloat(six, w.Density)},   {"IfEnthalpy", FormatFloat(six, w.Enthalpy)},
        {"IfEnergy", FormatFloat(six, w.InternalEnergy)}, {"IfEntropy", FormatFloat(six, w.Entropy)},
        {"IfRegion", w.RegionName},
    };
    for (const auto &[name, text] : fields)
        findChild<QLineEdit *>(prefix + QLatin1String(name))->setText(text);
}

bool Tfmgrzqzh::read(NumericEdit *edit, double *value)
{
    // Callers join several reads with ||, so the first bad field stops the query and the user sees
    // one message at a time.
    if (edit->readValue(value))
        return true;
    // A text typed as no number is named by the field's caption and quoted after the message.
    ShowInfo(edit->text().trimmed().isEmpty()
                 ? kBadNumber
                 : kBadNumber + gridtexts::FieldNotANumberMessage(edit->accessibleName(), edit->text()));
    edit->setFocus();
    return false;
}

// ---- water -----------------------------------------------------------------------------------

QWidget *Tfmgrzqzh::buildWater()
{
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    FormGrid f{page, new QGridLayout};
    waterClass_ = new QComboBox(page);
    waterClass_->setObjectName(QStringLiteral("waterClass"));
    waterClass_->addItems({QStringLiteral("0.6   (<=1.0) "), QStringLiteral("1.6   (<=2.5) ")});
    // No entry is chosen at first, so the user has to pick a pressure; QueryWater refuses the
    // index -1. The index is passed on as the pressure class, so 0.6 must stay first and 1.6
    // second.
    waterClass_->setCurrentIndex(-1);
    waterT_ = input(page, QStringLiteral("waterT"), QStringLiteral("0.00"), 1);
    waterT_->setRange(1, 150);
    f.add(QStringLiteral("压力 MPa"), waterClass_, kAbsolute);
    f.add(QStringLiteral("温度 ℃"), waterT_, QStringLiteral("（1.0～150.0）"));
    v->addLayout(f.grid);
    auto *results = new QGridLayout;
    results->addWidget(new QLabel(QStringLiteral("查表算法"), page), 0, 1);
    results->addWidget(new QLabel(QStringLiteral("IAPWS IF 1997"), page), 0, 2);
    const QList<std::tuple<QString, QString, QString>> rows = {
        {QStringLiteral("密度 kg/m³"), QStringLiteral("waterDensity"), QStringLiteral("waterIfDensity")},
        {QStringLiteral("比焓 kJ/kg"), QStringLiteral("waterEnthalpy"), QStringLiteral("waterIfEnthalpy")},
        {QStringLiteral("热力学能 kJ/kg"), QString(), QStringLiteral("waterIfEnergy")},
        {QStringLiteral("比熵 kJ/(kg·K)"), QString(), QStringLiteral("waterIfEntropy")},
        {QStringLiteral("区间"), QString(), QStringLiteral("waterIfRegion")},
    };
    int r = 1;
    for (const auto &[caption, table, if97] : rows) {
        results->addWidget(new QLabel(caption, page), r, 0);
        // An empty name marks a quantity that the table does not supply, so its middle cell is
        // left out.
        if (!table.isEmpty())
            results->addWidget(output(page, table), r, 1);
        results->addWidget(output(page, if97), r, 2);
        ++r;
    }
    v->addLayout(results);
    auto *query = button(page, QStringLiteral("查  询"), QStringLiteral("btWater"));
    v->addWidget(query, 0, Qt::AlignRight);
    connect(query, &QPushButton::clicked, this, &Tfmgrzqzh::QueryWater);
    return page;
}

void Tfmgrzqzh::QueryWater()
{
    if (waterClass_->currentIndex() < 0) {
        ShowInfo(QStringLiteral("请先选择压力！"));
        return;
    }
    double t = 0;
    if (!read(waterT_, &t))
        return;
    // The same limits as setRange on the edit and the caption beside it; the three change
    // together.
    if (t < 1 || t > 150) {
        ShowInfo(QStringLiteral("温度范围（1～150）！"));
        return;
    }
    const densityquery::WaterResult r = densityquery::QueryWater(*dm, waterClass_->currentIndex(), t);
    // IF97 does not depend on the table, so it is shown before the test for a found row.
    showIf97(QStringLiteral("water"), r.if97);
    if (!r.found)
        return;
    findChild<QLineEdit *>(QStringLiteral("waterDensity"))->setText(FormatFloat(QStringLiteral("0.0000"), r.density));
    findChild<QLineEdit *>(QStringLiteral("waterEnthalpy"))->setText(FormatFloat(QStringLiteral("0.0000"), r.enthalpy));
}

// ---- saturated steam ---------------------------------------------------------------------------

QWidget *Tfmgrzqzh::buildSaturated()
{
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    FormGrid f{page, new QGridLayout};
    satT_ = input(page, QStringLiteral("satT"), QStringLiteral("0.00"), 100);
    satT_->setRange(20, 300);
    satAtm_ = input(page, QStringLiteral("satAtm"), QStringLiteral("0.000000"));
    satKind_ = new QComboBox(page);
    satKind_->setObjectName(QStringLiteral("satKind"));
    satKind_->addItems({kAbsolute, kGauge});
    satP_ = input(page, QStringLiteral("satP"), QStringLiteral("0.000000"));
    satP_->setRange(0, 8.58);
    f.add(QStringLiteral("温度 ℃"), satT_, QStringLiteral("（1.0～230.0）"));
    f.add(QStringLiteral("大气压 MPa"), satAtm_);
    f.add(QStringLiteral("压力类型"), satKind_);
    f.add(QStringLiteral("压力 MPa"), satP_, QStringLiteral("（.000657～2.796792）"));
    f.add(QStringLiteral("密度 kg/m³"), output(page, QStringLiteral("satDensity")));
    f.add(QStringLiteral("比容 m³/kg"), output(page, QStringLiteral("satVolume")));
    f.add(QStringLiteral("比焓 kJ/kg"), output(page, QStringLiteral("satEnthalpy")));
    f.add(QStringLiteral("等熵指数"), output(page, QStringLiteral("satExponent")));
    f.add(QStringLiteral("黏度 10⁻⁶ Pa·s"), output(page, QStringLiteral("satViscosity")));
    v->addLayout(f.grid);
    // saturatedMode_ records which edit the user is in: 1 for temperature, 2 for pressure.
    // Entering an edit makes it the source and runs the query at once.
    connect(satT_, &NumericEdit::entered, this, [this] {
        saturatedMode_ = 1;
        QuerySaturated(true);
    });
    connect(satP_, &NumericEdit::entered, this, [this] {
        saturatedMode_ = 2;
        QuerySaturated(false);
    });
    // QuerySaturated writes the other edit, which emits textChanged in its turn. The mode test
    // stops that echo; without it the temperature query would start a pressure query, which would
    // rewrite the temperature being typed.
    connect(satT_, &QLineEdit::textChanged, this, [this] {
        if (saturatedMode_ == 1)
            QuerySaturated(true);
    });
    connect(satP_, &QLineEdit::textChanged, this, [this] {
        if (saturatedMode_ == 2)
            QuerySaturated(false);
    });
    return page;
}

void Tfmgrzqzh::QuerySaturated(bool byTemperature)
{
    double x = 0;
    if (!read(byTemperature ? satT_ : satP_, &x))
        return;
    const bool gauge = satKind_->currentText() == kGauge;
    // The atmosphere is read only for gauge pressure, so a bad entry there does not block an
    // absolute query.
    double atm = 0;
    if (gauge && !read(satAtm_, &atm))
        return;
    std::optional<densityquery::SaturatedSteam> s;
    if (byTemperature) {
        s = densityquery::SaturatedByTemperature(*dm, x);
        // The table is in absolute pressure: 0.601325 MPa found with the atmosphere at 0.101325
        // shows as 0.5 gauge, and the other branch adds the same amount before the lookup.
        if (s)
            satP_->setValue(gauge ? s->p - atm : s->p);
    } else {
        s = densityquery::SaturatedByPressure(*dm, gauge ? x + atm : x);
        if (s)
            satT_->setValue(s->t);
    }
    if (!s)
        return;
    const auto show = [this](const char *name, const char *mask, double v) {
        findChild<QLineEdit *>(QLatin1String(name))->setText(FormatFloat(QLatin1String(mask), v));
    };
    show("satDensity", "0.000000", s->density);
    show("satVolume", "0.000000", s->volume);
    show("satEnthalpy", "0.0000", s->enthalpy);
    show("satExponent", "0.0000", s->exponent);
    show("satViscosity", "0.00000", s->viscosity);
}

// ---- superheated steam -------------------------------------------------------------------------

QWidget *Tfmgrzqzh::buildSuperheated()
{
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    FormGrid f{page, new QGridLayout};
    shT_ = input(page, QStringLiteral("shT"), QStringLiteral("0.00"));
    shT_->setRange(150, 1500);
    shAtm_ = input(page, QStringLiteral("shAtm"), QStringLiteral("0.000000"));
    shKind_ = new QComboBox(page);
    shKind_->setObjectName(QStringLiteral("shKind"));
    shKind_->addItems({kAbsolute, kGauge});
    shP_ = input(page, QStringLiteral("shP"), QStringLiteral("0.000000"));
    shP_->setRange(0, 100);
    f.add(QStringLiteral("温度 ℃"), shT_, QStringLiteral("（150.0～590.0）"));
    f.add(QStringLiteral("大气压 MPa"), shAtm_);
    f.add(QStringLiteral("压力类型"), shKind_);
    f.add(QStringLiteral("压力 MPa"), shP_, QStringLiteral("（0.1～21.5）"));
    v->addLayout(f.grid);
    auto *columns = new QHBoxLayout;
    auto *ifBox = new QGroupBox(QStringLiteral("IAPWS IF 1997"), page);
    FormGrid fi{ifBox, new QGridLayout(ifBox)};
    fi.add(QStringLiteral("密度 kg/m³"), output(ifBox, QStringLiteral("shIfDensity")));
    fi.add(QStringLiteral("比焓 kJ/kg"), output(ifBox, QStringLiteral("shIfEnthalpy")));
    fi.add(QStringLiteral("热力学能 kJ/kg"), output(ifBox, QStringLiteral("shIfEnergy")));
    fi.add(QStringLiteral("比熵 kJ/(kg·K)"), output(ifBox, QStringLiteral("shIfEntropy")));
    fi.add(QStringLiteral("区间"), output(ifBox, QStringLiteral("shIfRegion")));
    auto *tableBox = new QGroupBox(QStringLiteral("以下查表适用压力（0.1～16MPa）"), page);
    FormGrid ft{tableBox, new QGridLayout(tableBox)};
    ft.add(QStringLiteral("密度 kg/m³"), output(tableBox, QStringLiteral("shDensity")));
    ft.add(QStringLiteral("比容 m³/kg"), output(tableBox, QStringLiteral("shVolume")));
    // These five names are sh followed by the entries of kPropertyPrefixes; QuerySuperheated
    // builds them that way, so they must agree.
    ft.add(QStringLiteral("比焓 kJ/kg"), output(tableBox, QStringLiteral("shbh")));
    ft.add(QStringLiteral("比熵 kJ/(kg·K)"), output(tableBox, QStringLiteral("shbs")));
    ft.add(QStringLiteral("声速 m/s"), output(tableBox, QStringLiteral("shss")));
    ft.add(QStringLiteral("等熵指数"), output(tableBox, QStringLiteral("shds")));
    ft.add(QStringLiteral("黏度 10⁻⁶ Pa·s"), output(tableBox, QStringLiteral("shnd")));
    // By now row stands after the last field, which puts the note below it, across the caption and
    // field columns.
    ft.grid->addWidget(new QLabel(QStringLiteral("全部为空，则可能是饱和蒸汽或超出表中范围"), tableBox), ft.row, 0, 1, 2);
    columns->addWidget(ifBox);
    columns->addWidget(tableBox);
    v->addLayout(columns);
    auto *query = button(page, QStringLiteral("查  询"), QStringLiteral("btSuperheated"));
    v->addWidget(query, 0, Qt::AlignRight);
    connect(query, &QPushButton::clicked, this, &Tfmgrzqzh::QuerySuperheated);
    return page;
}

void Tfmgrzqzh::QuerySuperheated()
{
    double t = 0, p = 0, atm = 0;
    if (!read(shT_, &t) || !read(shP_, &p) || !read(shAtm_, &atm))
        return;
    // P is absolute and goes to IF97 and the table lookup; the typed p goes along as well because
    // the table limits are tested against it. A gauge value of 0.5 with 0.101325 gives 0.601325.
    const double P = shKind_->currentText() == kGauge ? p + atm : p;
    const tmd w = WaterSteamProperties(P, t);
    const auto show = [this](const QString &name, const QString &text) { findChild<QLineEdit *>(name)->setText(text); };
    const QString six = QStringLiteral("0.000000");
    showIf97(QStringLiteral("sh"), w);
    // One mask per property in the order of kPropertyPrefixes, so the same index picks the name,
    // the mask and the value.
    static const QStringList masks = {QStringLiteral("0.0000"), QStringLiteral("0.0000"), QStringLiteral("0.00"),
                                      QStringLiteral("0.0000"), QStringLiteral("0.000")};
    // The table fields start empty: a state the tables do not hold shows no number (a 0 would
    // read as a density), nor the figures of an earlier state.
    show(QStringLiteral("shDensity"), QString());
    show(QStringLiteral("shVolume"), QString());
    for (int i = 0; i < densityquery::kPropertyPrefixes.size(); ++i)
        show(QStringLiteral("sh") + densityquery::kPropertyPrefixes[i], QString());
    const densityquery::SuperheatedResult r =
        densityquery::QuerySuperheated(densityTable_, propertyTable_, temperatures_, P, t, p);
    // Outside the table limits the IF97 figures stand alone and no message is shown.
    if (!r.tableRan)
        return;
    // The test for a value above 0 also guards the reciprocal that gives the volume.
    if (r.density && *r.density > 0) {
        show(QStringLiteral("shDensity"), FormatFloat(QStringLiteral("0.0000"), *r.density));
        show(QStringLiteral("shVolume"), FormatFloat(six, 1.0 / *r.density));
    }
    bool anyProperty = false;
    for (int i = 0; i < densityquery::kPropertyPrefixes.size(); ++i)
        if (const auto &v = r.properties[size_t(i)]) {
            show(QStringLiteral("sh") + densityquery::kPropertyPrefixes[i], FormatFloat(masks[i], *v));
            anyProperty = true;
        }
    // A blank cell has its own message and takes precedence, even when some figures were shown.
    // The general one appears only if neither a density nor a property was found, so a state held
    // by one of the two tables passes quietly.
    if (!r.message.isEmpty())
        ShowInfo(r.message);
    else if (!(r.density && *r.density > 0) && !anyProperty)
        ShowInfo(densityquery::NotInSteamTablesMessage(P, t));
}

// ---- gases -------------------------------------------------------------------------------------

QWidget *Tfmgrzqzh::buildGas()
{
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    v->addWidget(new QLabel(QStringLiteral("一个标准大气压，分别0℃（左）和20℃（右）标况密度(Kg/立方米)"), page));
    const auto &rows = densityquery::ReferenceGasDensities();
    auto *table = new QTableWidget(int(rows.size()), 3, page);
    table->setObjectName(QStringLiteral("gasTable"));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->setHorizontalHeaderLabels({QStringLiteral("气体"), QStringLiteral("0℃"), QStringLiteral("20℃")});
    for (int r = 0; r < rows.size(); ++r) {
        table->setItem(r, 0, new QTableWidgetItem(rows[r].name));
        table->setItem(r, 1, new QTableWidgetItem(rows[r].at0));
        table->setItem(r, 2, new QTableWidgetItem(rows[r].at20));
    }
    table->setMinimumHeight(200);
    v->addWidget(table);
    auto *calcs = new QHBoxLayout;
    // Shows a fixed standard condition. It gets no object name because nothing reads or writes it
    // later.
    const auto standardField = [](QWidget *parent, const QString &text) {
        auto *e = new QLineEdit(text, parent);
        e->setReadOnly(true);
        return e;
    };
    auto *general = new QGroupBox(QStringLiteral("一般气体"), page);
    FormGrid g{general, new QGridLayout(general)};
    ggRho_ = input(general, QStringLiteral("ggRho"), QStringLiteral("0.0000"));
    ggT_ = input(general, QStringLiteral("ggT"), QStringLiteral("0.00"));
    ggT_->setRange(1, 150);
    ggP_ = input(general, QStringLiteral("ggP"), QStringLiteral("0.000000"));
    g.add(QStringLiteral("标况密度"), ggRho_, QStringLiteral("kg/m³"));
    g.add(QStringLiteral("标况温度"), standardField(general, QStringLiteral("20")), QStringLiteral("℃"));
    g.add(QStringLiteral("标况压力"), standardField(general, QStringLiteral("0.101325")), QStringLiteral("MPa"));
    g.add(QStringLiteral("工况温度"), ggT_, QStringLiteral("℃"));
    g.add(QStringLiteral("工况压力"), ggP_, QStringLiteral("MPa 绝压"));
    g.add(QStringLiteral("工况密度"), output(general, QStringLiteral("ggDensity")), QStringLiteral("kg/m³"));
    auto *ggQuery = button(general, QStringLiteral("查  询"), QStringLiteral("btGeneralGas"));
    g.grid->addWidget(ggQuery, g.row, 1);
    auto *natural = new QGroupBox(QStringLiteral("天然气"), page);
    FormGrid n{natural, new QGridLayout(natural)};
    ngRho_ = input(natural, QStringLiteral("ngRho"), QStringLiteral("0.0000"));
    ngZn_ = input(natural, QStringLiteral("ngZn"), QStringLiteral("0.000000"));
    ngZf_ = input(natural, QStringLiteral("ngZf"), QStringLiteral("0.000000"));
    ngT_ = input(natural, QStringLiteral("ngT"), QStringLiteral("0.00"));
    ngT_->setRange(1, 150);
    ngP_ = input(natural, QStringLiteral("ngP"), QStringLiteral("0.000000"));
    n.add(QStringLiteral("标况密度"), ngRho_, QStringLiteral("kg/m³"));
    n.add(QStringLiteral("标况温度"), standardField(natural, QStringLiteral("20")), QStringLiteral("℃"));
    n.add(QStringLiteral("标况压力"), standardField(natural, QStringLiteral("0.101325")), QStringLiteral("MPa"));
    n.add(QStringLiteral("标况压缩系数"), ngZn_);
    n.add(QStringLiteral("流动压缩系数"), ngZf_);
    n.add(QStringLiteral("工况温度"), ngT_, QStringLiteral("℃"));
    n.add(QStringLiteral("工况压力"), ngP_, QStringLiteral("MPa 绝压"));
    n.add(QStringLiteral("工况密度"), output(natural, QStringLiteral("ngDensity")), QStringLiteral("kg/m³"));
    auto *ngQuery = button(natural, QStringLiteral("查  询"), QStringLiteral("btNaturalGas"));
    n.grid->addWidget(ngQuery, n.row, 1);
    calcs->addWidget(general);
    calcs->addWidget(natural);
    v->addLayout(calcs);
    connect(ggQuery, &QPushButton::clicked, this, &Tfmgrzqzh::QueryGeneralGas);
    connect(ngQuery, &QPushButton::clicked, this, &Tfmgrzqzh::QueryNaturalGas);
    return page;
}

void Tfmgrzqzh::QueryGeneralGas()
{
    double rho = 0, t = 0, p = 0;
    if (!read(ggRho_, &rho) || !read(ggT_, &t) || !read(ggP_, &p))
        return;
    // Temperature precedes pressure in this call; all three arguments are plain doubles, so a swap
    // would compile unnoticed.
    findChild<QLineEdit *>(QStringLiteral("ggDensity"))
        ->setText(FormatFloat(QStringLiteral("0.0000"), densityquery::GeneralGasDensity(rho, t, p)));
}

void Tfmgrzqzh::QueryNaturalGas()
{
    double rho = 0, zn = 0, zf = 0, t = 0, p = 0;
    if (!read(ngRho_, &rho) || !read(ngZn_, &zn) || !read(ngZf_, &zf) || !read(ngT_, &t) || !read(ngP_, &p))
        return;
    const auto d = densityquery::NaturalGasWorkingDensity(rho, zn, zf, t, p);
    // An untouched flowing compressibility is 0, which would be a divisor; the calculation answers
    // with an empty value and the user is asked to fill it in.
    if (!d) {
        ShowInfo(QStringLiteral("请输入天然气在流动状态下的压缩系数！"));
        return;
    }
    findChild<QLineEdit *>(QStringLiteral("ngDensity"))->setText(FormatFloat(QStringLiteral("0.0000"), *d));
}

// ---- crude oil ---------------------------------------------------------------------------------

QWidget *Tfmgrzqzh::buildOil()
{
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    auto *box = new QGroupBox(QStringLiteral("原油密度换算"), page);
    FormGrid f{box, new QGridLayout(box)};
    // Starts at the lower limit of its range rather than at 0, which lies outside it.
    oilRho_ = input(box, QStringLiteral("oilRho"), QStringLiteral("0.0000"), 0.69);
    oilRho_->setRange(0.69, 1);
    oilT_ = input(box, QStringLiteral("oilT"), QStringLiteral("0.00"));
    oilT_->setRange(0, 80);
    f.add(QStringLiteral("原油 在T 温度下的测得的密度"), oilRho_, QStringLiteral("t/m³"));
    f.add(QStringLiteral("T"), oilT_, QStringLiteral("℃"));
    f.add(QStringLiteral("20℃密度"), output(box, QStringLiteral("oil20")), QStringLiteral("t/m³"));
    f.add(QStringLiteral("50℃密度"), output(box, QStringLiteral("oil50")), QStringLiteral("t/m³"));
    v->addWidget(box);
    auto *query = button(page, QStringLiteral("查  询"), QStringLiteral("btOil"));
    v->addWidget(query, 0, Qt::AlignRight);
    v->addStretch();
    connect(query, &QPushButton::clicked, this, &Tfmgrzqzh::QueryOil);
    return page;
}

void Tfmgrzqzh::QueryOil()
{
    double rho = 0, t = 0;
    if (!read(oilRho_, &rho) || !read(oilT_, &t))
        return;
    const densityquery::OilResult r = densityquery::QueryOil(*dm, rho, t);
    // A message means that no 20 ℃ factor was found; at20 is then still its default 0 and must not
    // be shown as a density.
    if (!r.message.isEmpty()) {
        ShowInfo(r.message);
        return;
    }
    findChild<QLineEdit *>(QStringLiteral("oil20"))->setText(FormatFloat(QStringLiteral("0.0000"), r.at20));
    if (r.at50)
        findChild<QLineEdit *>(QStringLiteral("oil50"))->setText(FormatFloat(QStringLiteral("0.0000"), *r.at50));
}

// ---- AGA 8 -------------------------------------------------------------------------------------

QWidget *Tfmgrzqzh::buildAga8()
{
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    auto *modes = new QHBoxLayout;
    amounts_ = new QRadioButton(QStringLiteral("物质的量"), page);
    amounts_->setObjectName(QStringLiteral("rbAmounts"));
    fractions_ = new QRadioButton(QStringLiteral("摩尔分数"), page);
    fractions_->setObjectName(QStringLiteral("rbFractions"));
    // Fractions are the starting mode. The choice is made before the toggled signal is connected,
    // which works because the per cent box is visible by default.
    fractions_->setChecked(true);
    percent_ = new QCheckBox(QStringLiteral("百分比输入"), page);
    percent_->setObjectName(QStringLiteral("cbPercent"));
    modes->addWidget(amounts_);
    modes->addWidget(fractions_);
    modes->addWidget(percent_);
    modes->addStretch();
    modes->addWidget(new QLabel(QStringLiteral("可输入摩尔质量或摩尔分数进行计算"), page));
    v->addLayout(modes);
    // The per cent box applies to fractions alone and hides in the amounts mode. It keeps its tick
    // while hidden, so ComputeAga8 tests both.
    connect(fractions_, &QRadioButton::toggled, percent_, &QWidget::setVisible);

    // The components stand in two columns side by side, so the window fits a 768-pixel-high
    // screen; the sums close the right-hand column.
    constexpr int kLeftRows = (densityquery::kRows + 1) / 2;
    auto *columns = new QHBoxLayout;
    QGridLayout *grids[2] = {new QGridLayout, new QGridLayout};
    const QString six = QStringLiteral("0.000000");
    for (QGridLayout *grid : grids) {
        grid->addWidget(new QLabel(QStringLiteral("物质的量"), page), 0, 2, Qt::AlignCenter);
        grid->addWidget(new QLabel(QStringLiteral("摩尔分数"), page), 0, 3, Qt::AlignCenter);
        columns->addLayout(grid);
    }
    columns->insertSpacing(1, 16);
    for (int i = 0; i < densityquery::kRows; ++i) {
        const auto &row = densityquery::kRowNames[size_t(i)];
        QGridLayout *grid = grids[i < kLeftRows ? 0 : 1];
        // Row 0 holds the headings. With 9 rows on the left, component index 8 lands in left row 9
        // and index 9 in right row 1.
        const int r = (i < kLeftRows ? i : i - kLeftRows) + 1;
        grid->addWidget(new QLabel(QString::fromUtf8(row.formula), page), r, 0);
        grid->addWidget(new QLabel(QString::fromUtf8(row.name), page), r, 1);
        zl_ << input(page, QStringLiteral("zl%1").arg(i + 1), six);
        mol_ << input(page, QStringLiteral("mol%1").arg(i + 1), six);
        // Set here because these edits do not pass through FormGrid; read() quotes this name when
        // the text is no number.
        zl_.last()->setAccessibleName(QString::fromUtf8(row.name) + QStringLiteral("物质的量"));
        mol_.last()->setAccessibleName(QString::fromUtf8(row.name) + QStringLiteral("摩尔分数"));
        grid->addWidget(zl_.last(), r, 2);
        grid->addWidget(mol_.last(), r, 3);
        for (NumericEdit *e : {zl_.last(), mol_.last()}) {
            // Connected after input() has set the start value: amountSum_ and fractionSum_ are not
            // created until this loop has ended, and updateSums writes to both.
            connect(e, &QLineEdit::textChanged, this, &Tfmgrzqzh::updateSums);
            e->installEventFilter(this);
        }
    }
    amountSum_ = output(page, QStringLiteral("amountSum"));
    fractionSum_ = output(page, QStringLiteral("fractionSum"));
    // 17 - 9 + 1 = 9, the row just under the eight components on the right.
    const int sumRow = densityquery::kRows - kLeftRows + 1;
    grids[1]->addWidget(new QLabel(QStringLiteral("合计"), page), sumRow, 1);
    grids[1]->addWidget(amountSum_, sumRow, 2);
    grids[1]->addWidget(fractionSum_, sumRow, 3);
    v->addLayout(columns);

    FormGrid f{page, new QGridLayout};
    agaP_ = input(page, densityquery::kPressureKey, six);
    agaT_ = input(page, densityquery::kTemperatureKey, QStringLiteral("0.000"));
    agaP_->installEventFilter(this);
    agaT_->installEventFilter(this);
    f.add(QStringLiteral("绝压 MPa"), agaP_);
    f.add(QStringLiteral("温度  ℃"), agaT_);
    f.add(QStringLiteral("压缩因子 (Z)"), output(page, QStringLiteral("agaZ")));
    f.add(QStringLiteral("摩尔密度(ρm)"), output(page, QStringLiteral("agaMolarDensity")), QStringLiteral("kmol/m³"));
    f.add(QStringLiteral("密度 (ρ)"), output(page, QStringLiteral("agaDensity")), QStringLiteral("kg/m³"));
    v->addLayout(f.grid);
    v->addStretch();
    compute_ = button(page, QStringLiteral("计算"), QStringLiteral("btAga8"));
    compute_->installEventFilter(this);
    v->addWidget(compute_, 0, Qt::AlignRight);
    connect(compute_, &QPushButton::clicked, this, &Tfmgrzqzh::ComputeAga8);
    return page;
}

void Tfmgrzqzh::updateSums()
{
    double amounts = 0, fractions = 0;
    for (int i = 0; i < densityquery::kRows; ++i) {
        // value() is used instead of read(), so a half-typed number raises no message while the
        // user is typing. Both columns are summed on each change, whichever edit sent it.
        amounts += zl_[i]->value();
        fractions += mol_[i]->value();
    }
    amountSum_->setText(FormatFloat(QStringLiteral("0.000000"), amounts));
    fractionSum_->setText(FormatFloat(QStringLiteral("0.000000"), fractions));
}

void Tfmgrzqzh::ComputeAga8()
{
    std::array<double, densityquery::kRows> rows{};
    // Per cent counts only in fraction mode: fractions made from amounts are on the scale of 1,
    // even if the hidden box is still ticked.
    const bool percent = fractions_->isChecked() && percent_->isChecked();
    // Amounts are turned into fractions, written to the fraction edits and then read back below
    // like typed ones, so both modes share the same checks. Every amount is read before any
    // fraction is written; a bad entry leaves the old fractions in place.
    if (amounts_->isChecked()) {
        std::array<double, densityquery::kRows> amount{};
        double sum = 0;
        for (int i = 0; i < densityquery::kRows; ++i) {
            if (!read(zl_[i], &amount[size_t(i)]))
                return;
            sum += amount[size_t(i)];
        }
        // Also true when positive and negative amounts cancel out; the division below needs a sum
        // other than 0.
        if (sum == 0) {
            // No amounts, no fractions to compute from.
            ShowInfo(QStringLiteral("无法计算，气样组分摩尔分数合计必须为 1 。"));
            return;
        }
        // Amounts of 3 and 1 give fractions of 0.75 and 0.25.
        for (int i = 0; i < densityquery::kRows; ++i)
            mol_[i]->setValue(amount[size_t(i)] / sum);
    }
    for (int i = 0; i < densityquery::kRows; ++i)
        if (!read(mol_[i], &rows[size_t(i)]))
            return;
    // Fractions from amounts sum to 1 by construction; a negative amount still gives a negative
    // fraction, which the check refuses.
    if (const QString fault = densityquery::CompositionFault(rows, percent); !fault.isEmpty()) {
        ShowInfo(fault);
        return;
    }
    double p = 0, t = 0;
    if (!read(agaP_, &p) || !read(agaT_, &t))
        return;
    // An untouched pressure of 0 ends here with a prompt of its own and does not reach the state
    // calculation.
    if (p < 0.001) {
        ShowInfo(QStringLiteral("请输入绝压！"));
        return;
    }
    // The calculation takes kelvin, hence 273.15 on the Celsius entry; InRange below needs the
    // same sum.
    const aga8::GasState s = NaturalGasState(densityquery::CompositionFromRows(rows, percent), t + 273.15, p, 17);
    if (!s.solved) {
        // Zeros would read as a result: the fields stay empty and the user is told why.
        for (const char *name : {"agaZ", "agaMolarDensity", "agaDensity"})
            findChild<QLineEdit *>(QLatin1String(name))->clear();
        // solved does not tell why it is false; asking InRange separates a state outside the
        // limits from one without a density.
        ShowInfo(QString::fromUtf8(aga8::InRange(t + 273.15, p) ? densityquery::kAga8NotConverged
                                                                : densityquery::kAga8OutOfRange));
        return;
    }
    const QString six = QStringLiteral("0.000000");
    findChild<QLineEdit *>(QStringLiteral("agaZ"))->setText(FormatFloat(six, s.Z));
    findChild<QLineEdit *>(QStringLiteral("agaMolarDensity"))->setText(FormatFloat(six, s.molarDensity));
    findChild<QLineEdit *>(QStringLiteral("agaDensity"))->setText(FormatFloat(six, s.density));
}

bool Tfmgrzqzh::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested before the cast below, since QKeyEvent is right for key events alone.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return QDialog::eventFilter(watched, event);
    // The Up/Down chain: fractions of rows 1-14, the pressure, the temperature. Rows 15-17 and
    // the amount edits move as the row they stand in for.
    QList<QWidget *> chain;
    for (int i = 0; i < 14; ++i)
        chain << mol_[i];
    chain << agaP_ << agaT_;
    int place = -1;
    // From the compute button Up goes to the temperature and is consumed; Down returns false, so
    // the button handles it itself.
    if (watched == compute_) {
        if (key == Qt::Key_Up)
            agaT_->setFocus();
        return key == Qt::Key_Up;
    }
    // Rows 15 to 17 have indexes 14 to 16 and map to places 11 to 13. Up from row 15 thus goes
    // from place 11 to place 10, the fraction of row 11. An amount edit has the place of its
    // fraction, so an arrow moves into the fraction column.
    if (watched == agaP_)
        place = 14;
    else if (watched == agaT_)
        place = 15;
    else
        for (int i = 0; i < densityquery::kRows; ++i)
            if (watched == mol_[i] || watched == zl_[i])
                place = i < 14 ? i : i - 3;
    if (place < 0)
        return QDialog::eventFilter(watched, event);
    // At either end the focus stays where it is, yet the key is still consumed: Down on the
    // temperature gives 16, which is outside the chain of 16 widgets.
    const int next = place + (key == Qt::Key_Up ? -1 : 1);
    if (next >= 0 && next < chain.size())
        chain[next]->setFocus();
    return true;
}
