// The flow totalizer walked as a technician works it, with its companions in the list: the
// points set (1.参数设定), the standard values derived (数据推算: 重新计算 or 保留密度), cells of the
// points typed (a pressure, a temperature, a signal, a density of the operator's own, the shown
// values), a companion's range changed through 修改, the units and the heat algorithm picked, the
// accumulated, compensation and output groups set up and derived, and everything the class walk
// does (typing fields and readings, the error computations, 保存 obeying what it names, 修改).
// After every save the record as stored is held against the module's oracle: every standard
// value, error and largest error is what the stored companions, points and fields give.
// The seed is printed with every failure; QK_WALK_SEEDS and QK_WALK_STEPS run more by hand.
#include "action_registry.h"
#include "flow_dialogs.h"
#include "modules.h"
#include "test_env.h"
#include "test_registry.h"
#include "walker.h"

#include <QTimer>
#include <QToolButton>

namespace {

const QString kCompanionTable = QStringLiteral("szwd_sublljspt");

// A companion row in the columns of the companion table: name, range, unit, signal range and
// unit, channel, the calibrator's signal and the role.
QStringList Companion(const QString &role, const QString &lc0, const QString &lc1, const QString &unit,
                      const QString &s0, const QString &s1, const QString &signalUnit, const QString &channel,
                      const QString &signal)
{
    return {QStringLiteral("仪表"), lc0, lc1, unit, QString(), QString(), s0, s1, signalUnit, QString(), QString(),
            channel, signal, role};
}

// A totalizer as a technician meets one: its basic fields and its companions.
struct SetUp {
    QString name;
    QList<std::pair<QString, QString>> fields;
    QList<QStringList> companions;
    QStringList composition; // the gas's seventeen shares, in the grid's order
};

QList<SetUp> SetUps()
{
    const auto flowHz = Companion(QStringLiteral("流量输入"), "0", "100", "t/h", "0", "1000", "Hz", "1", QStringLiteral("Hz 方波"));
    const auto flowMa = Companion(QStringLiteral("流量输入"), "0", "100", "t/h", "4", "20", "mA", "1", QStringLiteral("mA无源"));
    const auto pressure = [](const char *high) {
        return Companion(QStringLiteral("压力补偿"), "0", QLatin1String(high), "MPa", "4", "20", "mA", "3",
                         QStringLiteral("mA无源"));
    };
    const auto pt100 = [](const QString &role, const char *high) {
        return Companion(role, "0", QLatin1String(high), QStringLiteral("℃"), "100", "175.86", QStringLiteral("Ω"), "2",
                         QStringLiteral("热电阻 Pt100"));
    };
    const auto linearTemperature = Companion(QStringLiteral("温度补偿"), "0", "400", QStringLiteral("℃"), "4", "20", "mA",
                                             "2", QStringLiteral("mA无源"));
    QStringList gas(17, QStringLiteral("0"));
    gas[1] = QStringLiteral("2.5"); // N2
    gas[4] = QStringLiteral("96"); // CH4
    gas[5] = QStringLiteral("1.5"); // C2H6
    return {
        {QStringLiteral("水 温压补偿 涡街"),
         {{"xxhqcc", "常规"}, {"fbl", "涡街/超声波"}, {"jiezhi", "水"}, {"fdh", "温压补偿"}, {"ybxs", "1000"},
          {"jddj", "0.2"}, {"ezhi", "t/h"}},
         {flowHz, pressure("1.6"), pt100(QStringLiteral("温度补偿"), "200")},
         {}},
        {QStringLiteral("过热蒸汽 温压补偿 节流"),
         {{"xxhqcc", "常规"}, {"fbl", "节流"}, {"jiezhi", "过热蒸汽"}, {"fdh", "温压补偿"}, {"ybxs", "12.5"},
          {"jdff", "40"}, {"jddj", "0.5"}, {"ezhi", "t/h"}},
         {flowMa, pressure("4"), linearTemperature},
         {}},
        {QStringLiteral("热能积算 电磁 比焓"),
         {{"xxhqcc", "热能积算"}, {"fbl", "电磁"}, {"bd1", "比焓"}, {"jyy", "1.0"}, {"jddj", "0.5"}, {"ezhi", "t/h"},
          {"xxhqc", "GJ/h"}},
         {flowMa, pt100(QStringLiteral("温度补偿(供温)"), "150"), pt100(QStringLiteral("温度补偿(回温)"), "150")},
         {}},
        {QStringLiteral("天然气 温压补偿 涡街"),
         {{"xxhqcc", "常规"}, {"fbl", "涡街/超声波"}, {"jiezhi", "天然气"}, {"fdh", "温压补偿"}, {"ybxs", "1000"},
          {"bd0", "0.998"}, {"jddj", "1.0"}, {"ezhi", "kg/h"}},
         {flowHz, pressure("1.6"), pt100(QStringLiteral("温度补偿"), "100")},
         gas},
        {QStringLiteral("饱和蒸汽 压力补偿 涡街"),
         {{"xxhqcc", "常规"}, {"fbl", "涡街/超声波"}, {"jiezhi", "饱和蒸汽"}, {"fdh", "压力补偿"}, {"ybxs", "1000"},
          {"jddj", "0.5"}, {"ezhi", "t/h"}},
         {flowHz, pressure("1.6")},
         {}},
    };
}

// The basic fields, the companions and the gas typed as the technician starts the record.
void Prepare(VerificationEditor &editor, const SetUp &setUp)
{
    for (const auto &[column, text] : setUp.fields)
        editor.setFieldText(column, text);
    MemoryTable *companions = editor.memoryTable(kCompanionTable);
    companions->clearRows();
    for (const QStringList &row : setUp.companions)
        companions->appendRow(row);
    if (TestPages *pages = TestPages::of(editor))
        pages->reload();
    if (!setUp.composition.isEmpty())
        if (auto *gas = editor.findChild<QTableWidget *>(QStringLiteral("gasGrid")); gas)
            for (int i = 0; i < setUp.composition.size(); ++i)
                typeCell(gas, 1, i + 1, setUp.composition.at(i));
    QCoreApplication::processEvents();
}

// Once the companion dialog is open: one of its ranges (0 lc0, 1 lc1, 2 the signal's low end, 3 its
// high end) typed over, then 保存 or 不保存.
void TypeIntoCompanionDialogWhenOpen(int field, const QString &text, bool save)
{
    QTimer::singleShot(0, [=] {
        auto *dialog = qobject_cast<flow::Tfmptybbj *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        QLineEdit *target = field == 0 ? dialog->lc0 : field == 1 ? dialog->lc1 : field == 2 ? dialog->s0 : dialog->s1;
        target->selectAll();
        QTest::keyClick(target, Qt::Key_Delete);
        typeText(target, text);
        QTest::mouseClick(save ? dialog->saveButton : dialog->cancelButton, Qt::LeftButton);
    });
}

// The flow totalizer's configuration as the menu opens it, and its action.
std::optional<VerificationConfig> TotalizerFromMenu(QString *action)
{
    for (const ModuleAction &a : ModuleActions()) {
        if (!a.window || a.rule != OpenRule::Single)
            continue;
        if (auto found = ListConfigOf(QString::fromLatin1(a.name)); found && found->djlx == QStringLiteral("流量积算仪")) {
            *action = QString::fromLatin1(a.name);
            return found;
        }
    }
    return std::nullopt;
}

class TotalizerWalker : public Walker {
public:
    TotalizerWalker(const QString &action, const VerificationConfig &config, const SetUp &setUp,
                    const oracle::Entry &entry, quint32 seed, RecordingSeam &seam)
        : Walker(action, config, setUp.name, entry, seed, seam), setUp_(setUp)
    {
    }

protected:
    int moduleSteps() const override { return 8; }

    // The basic fields and the companions typed as the technician starts the record.
    void prepareNew() override { Prepare(*editor_, setUp_); }

    void moduleStep(int kind) override
    {
        switch (kind) {
        case 0:
            press(named({QStringLiteral("advs1Points")}));
            break;
        case 1:
            deriveInstant();
            break;
        case 2:
        case 3:
            typePointCell();
            break;
        case 4:
            changeCompanion();
            break;
        case 5:
            press(named({QStringLiteral("advs2Points"), QStringLiteral("advs3Points"), QStringLiteral("advs2Derive"),
                         QStringLiteral("advs3Derive")}));
            break;
        case 6:
            press(named({QStringLiteral("advs41"), QStringLiteral("advs52")}));
            break;
        default:
            pickUnit();
            break;
        }
    }

private:
    QList<QAbstractButton *> named(const QStringList &names) const
    {
        QList<QAbstractButton *> out;
        for (const QString &name : names)
            if (auto *button = editor_->findChild<QAbstractButton *>(name); button && shownOnPage(*editor_, button))
                out << button;
        return out;
    }

    // 数据推算 opened, one of its shown ways picked.
    void deriveInstant()
    {
        auto *tool = editor_->findChild<QToolButton *>(QStringLiteral("advs1Derive"));
        if (!tool || !tool->menu())
            return;
        QMetaObject::invokeMethod(tool->menu(), "aboutToShow");
        QList<QAction *> ways;
        for (QAction *action : tool->menu()->actions())
            if (action->isVisible())
                ways << action;
        if (ways.isEmpty())
            return;
        QAction *way = ways.at(random_.bounded(int(ways.size())));
        seam_.infos.clear();
        way->trigger();
        QCoreApplication::processEvents();
        trace(way->text() + u' ' + seam_.infos.join(u'|'));
        forgetOverwritten();
    }

    // A point's flow signal, pressure, temperature, density or shown value typed over.
    void typePointCell()
    {
        auto *grid = editor_->findChild<QTableWidget *>(QStringLiteral("advs1"));
        if (!grid || grid->rowCount() <= 3)
            return;
        static const int columns[] = {0, 1, 3, 5, 7, 10, 13};
        const int row = 3 + int(random_.bounded(grid->rowCount() - 3));
        const int column = columns[random_.bounded(int(std::size(columns)))];
        if (grid->isColumnHidden(column) || grid->columnWidth(column) == 0
            || !(GridItem(grid, row, column)->flags() & Qt::ItemIsEditable) || coveredBySpan(grid, row, column))
            return;
        typeNear(grid, row, column);
    }

    // A companion's range or signal range changed through 修改 (now and then cancelled).
    void changeCompanion()
    {
        auto *list = editor_->findChild<QTableWidget *>(QStringLiteral("DBGridEh3"));
        QPushButton *change = nullptr;
        for (QPushButton *button : editor_->findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("修改") && list && button->parentWidget() == list->parentWidget())
                change = button;
        if (!list || !change || list->rowCount() == 0)
            return;
        list->selectRow(int(random_.bounded(list->rowCount())));
        const int field = int(random_.bounded(4));
        const bool save = random_.bounded(5) != 0;
        static const QStringList ranges{"0", "1", "1.6", "2.5", "4", "10", "20", "100", "150", "200", "1000"};
        const QString typed = ranges.at(random_.bounded(int(ranges.size())));
        TypeIntoCompanionDialogWhenOpen(field, typed, save);
        const oracle::Stored before = workOf(*editor_);
        change->click();
        QCoreApplication::processEvents();
        noteTyped(before);
        trace(QStringLiteral("companion %1 field %2 := %3%4").arg(list->currentRow()).arg(field).arg(typed, save ? "" : " (cancelled)"));
    }

    // The flow unit, the heat unit or the heat algorithm picked.
    void pickUnit()
    {
        QList<QComboBox *> boxes;
        for (const char *column : {"ezhi", "xxhqc", "bd1"})
            if (auto *box = qobject_cast<QComboBox *>(editor_->control(QLatin1String(column)));
                box && box->isEnabled() && box->count() > 1)
                boxes << box;
        pickFrom(boxes);
    }

    const SetUp setUp_;
};

} // namespace

class TestTotalizerWalk : public QObject {
    Q_OBJECT
private slots:
    void init() { ActionRegistry::instance().clear(); }
    void cleanup() { ActionRegistry::instance().clear(); }
    void walk_data()
    {
        QTest::addColumn<int>("setUp");
        QTest::addColumn<quint32>("seed");
        const QList<SetUp> setUps = SetUps();
        // Beside the class walk's seeds, two whose walks change companions and points after the
        // standard values were derived (a derivation that left the standard flows out fails there).
        QList<quint32> seeds = walkSeeds();
        if (qEnvironmentVariableIsEmpty("QK_WALK_SEEDS"))
            seeds << 10u << 12u;
        int row = 0;
        for (int s = 0; s < setUps.size(); ++s)
            for (const quint32 seed : std::as_const(seeds))
                if (qktest::inPart(row++))
                    QTest::newRow(qPrintable(QStringLiteral("%1 seed %2").arg(setUps.at(s).name).arg(seed))) << s << seed;
    }
    void walk()
    {
        QFETCH(int, setUp);
        QFETCH(quint32, seed);
        TestEnv env;
        RegisterModules();
        QString action;
        const std::optional<VerificationConfig> config = TotalizerFromMenu(&action);
        QVERIFY2(config, "the menu opens a flow totalizer");
        const std::optional<oracle::Entry> entry = oracle::Find(config->djlx);
        QVERIFY(entry);
        TotalizerWalker(action, *config, SetUps().at(setUp), *entry, seed, env.seam).run();
    }

    // An input of the standard values changed after the points were set and the values derived:
    // 保存 names what to press, and obeying stores what the oracle gives for the new inputs.
    void inputChangedAfterDerivation_data()
    {
        QTest::addColumn<int>("setUp");
        QTest::addColumn<QString>("change"); // a field "column=text", or "companion row,field=text"
        // Shared among the class's ctest entries as the walks are.
        int row = 0;
        const auto add = [&row](const char *name, int setUp, const char *change) {
            if (qktest::inPart(row++))
                QTest::newRow(name) << setUp << QString::fromUtf8(change);
        };
        add("pressure companion's range", 0, "companion 1,1=2.5");
        add("temperature companion's range", 1, "companion 2,1=500");
        add("flow input's signal range", 1, "companion 0,3=16");
        add("atmospheric pressure", 1, "zdyxwc=0.095");
        add("meter factor", 0, "ybxs=1200");
        add("class", 0, "jddj=0.5");
        add("working pressure of a heat totalizer", 2, "jyy=1.6");
        add("gas shares", 3, "gas 6=1.0");
    }
    void inputChangedAfterDerivation()
    {
        QFETCH(int, setUp);
        QFETCH(QString, change);
        TestEnv env;
        RegisterModules();
        QString action;
        const std::optional<VerificationConfig> config = TotalizerFromMenu(&action);
        QVERIFY(config);
        const std::optional<oracle::Entry> entry = oracle::Find(config->djlx);
        QVERIFY(entry);
        DialogAnswerer answerer(nullptr, true);
        VerificationEditor editor(*config);
        editor.show();
        Prepare(editor, SetUps().at(setUp));
        editor.findChild<QAbstractButton *>(QStringLiteral("advs1Points"))->click();
        pressButton(editor.findChild<QToolButton *>(QStringLiteral("advs1Derive")));
        QCoreApplication::processEvents();
        // The third flow point's signals, density and standard flow, and the allowance.
        const auto standards = [](const oracle::Stored &record) {
            QStringList out;
            for (const char *column : {"bc1", "wd1", "md", "bzz"})
                out << record.cell(QStringLiteral("szwd_sublljs1"), 2, QLatin1String(column));
            return out << record.field(QStringLiteral("yxwc"));
        };
        const QStringList derived = standards(workOf(editor));
        QVERIFY2(!derived.at(3).isEmpty(), "the standard values derived");
        // The change, as the operator makes it.
        const QString what = change.section(u'=', 0, 0), text = change.section(u'=', 1);
        if (what.startsWith(QLatin1String("companion "))) {
            const int row = what.section(u' ', 1).section(u',', 0, 0).toInt();
            const int field = what.section(u',', 1).toInt();
            auto *list = editor.findChild<QTableWidget *>(QStringLiteral("DBGridEh3"));
            list->selectRow(row);
            TypeIntoCompanionDialogWhenOpen(field, text, true);
            for (QPushButton *button : editor.findChildren<QPushButton *>())
                if (button->text() == QStringLiteral("修改") && button->parentWidget() == list->parentWidget())
                    button->click();
        } else if (what.startsWith(QLatin1String("gas "))) {
            auto *gas = editor.findChild<QTableWidget *>(QStringLiteral("gasGrid"));
            const int column = what.section(u' ', 1).toInt();
            typeCell(gas, 1, column, text);
            typeCell(gas, 1, 2, QStringLiteral("3.0")); // N2 takes the difference: 100 % still
        } else {
            typeOver(editor, qobject_cast<QLineEdit *>(editor.control(what)), text);
        }
        QCoreApplication::processEvents();
        // 保存 refuses, naming 数据推算; obeyed, the record is stored.
        env.seam.infos.clear();
        editor.saveButton()->click();
        QCoreApplication::processEvents();
        QVERIFY2(editor.isVisible(), "a standard value its inputs no longer give was saved");
        QVERIFY2(env.seam.infos.join(u'|').contains(QStringLiteral("数据推算")), qPrintable(env.seam.infos.join(u'|')));
        QString failure;
        QVERIFY2(saveObeying(editor, env.seam, answerer, {}, {}, nullptr, &failure), qPrintable(failure));
        const oracle::Stored stored = oracle::ReadStored(newestRecord(), entry->tables);
        QStringList wrong;
        for (const oracle::Expected &figure : entry->figures(stored))
            if (!oracle::SameFigure(textAt(stored, figure), figure.value)
                && !(figure.blankStands && textAt(stored, figure).trimmed().isEmpty()))
                wrong << placeKey(figure) + u' ' + textAt(stored, figure) + QStringLiteral(" ≠ ") + figure.value;
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
        QVERIFY2(standards(stored) != derived, "the standard values follow the change");
    }
};

QK_TEST(TestTotalizerWalk)
#include "test_totalizer_walk.moc"
