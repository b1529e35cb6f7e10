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

const QString kPointsTable = QStringLiteral("szwd_sublljspt");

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
    void prepareNew() override
    {
        for (const auto &[column, text] : setUp_.fields)
            editor_->setFieldText(column, text);
        MemoryTable *companions = editor_->memoryTable(kPointsTable);
        for (const QStringList &row : setUp_.companions)
            companions->appendRow(row);
        if (TestPages *pages = TestPages::of(*editor_))
            pages->reload();
        if (!setUp_.composition.isEmpty())
            if (auto *gas = editor_->findChild<QTableWidget *>(QStringLiteral("gasGrid")); gas)
                for (int i = 0; i < setUp_.composition.size(); ++i)
                    typeCell(gas, 1, i + 1, setUp_.composition.at(i));
        QCoreApplication::processEvents();
    }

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
            || !(GridItem(grid, row, column)->flags() & Qt::ItemIsEditable))
            return;
        const QString text = nearby(random_, GridText(grid, row, column));
        for (const QString &stage : {QString(), text}) {
            const oracle::Stored before = workOf(*editor_);
            typeCell(grid, row, column, stage);
            QCoreApplication::processEvents();
            noteTyped(before);
        }
        trace(QStringLiteral("advs1(%1,%2) := ").arg(row).arg(column) + text);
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
        QString typed;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<flow::Tfmptybbj *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            QLineEdit *target = field == 0 ? dialog->lc0 : field == 1 ? dialog->lc1 : field == 2 ? dialog->s0 : dialog->s1;
            static const QStringList ranges{"0", "1", "1.6", "2.5", "4", "10", "20", "100", "150", "200", "1000"};
            typed = ranges.at(random_.bounded(int(ranges.size())));
            target->selectAll();
            QTest::keyClick(target, Qt::Key_Delete);
            typeText(target, typed);
            QTest::mouseClick(save ? dialog->saveButton : dialog->cancelButton, Qt::LeftButton);
        });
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
        if (boxes.isEmpty())
            return;
        QComboBox *box = boxes.at(random_.bounded(int(boxes.size())));
        box->setCurrentIndex(random_.bounded(box->count()));
        QCoreApplication::processEvents();
        trace(box->objectName() + QStringLiteral(" picked ") + box->currentText());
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
        int row = 0;
        for (int s = 0; s < setUps.size(); ++s)
            for (const quint32 seed : walkSeeds())
                if (qktest::inPart(row++))
                    QTest::newRow(qPrintable(QStringLiteral("%1 seed %2").arg(setUps.at(s).name).arg(seed))) << s << seed;
    }
    void walk()
    {
        QFETCH(int, setUp);
        QFETCH(quint32, seed);
        TestEnv env;
        RegisterModules();
        // The module as the menu opens it.
        std::optional<VerificationConfig> config;
        QString action;
        for (const ModuleAction &a : ModuleActions()) {
            if (!a.window || a.rule != OpenRule::Single)
                continue;
            if (auto found = ListConfigOf(QString::fromLatin1(a.name)); found && found->djlx == QStringLiteral("流量积算仪"))
                config = found, action = QString::fromLatin1(a.name);
        }
        QVERIFY2(config, "the menu opens a flow totalizer");
        const std::optional<oracle::Entry> entry = oracle::Find(config->djlx);
        QVERIFY(entry);
        TotalizerWalker(action, *config, SetUps().at(setUp), *entry, seed, env.seam).run();
    }
};

QK_TEST(TestTotalizerWalk)
#include "test_totalizer_walk.moc"
