// Every figure a saved record holds that a computation or 检定点设定 derives (a point's theoretical
// value, an allowance, an error, a largest value, a verdict, the failed items), shown or hidden,
// is what the record's stored fields, points and readings give by the regulation's formulas.
// Walked as the operator meets the modules, from the menu, under every method or device type: a
// seeded random walk of typing fields and cells (numbers finer and coarser than the format,
// blanks, typos), picking from lists, 检定点设定, each computation and 获取, a layout box or count,
// a result typed by hand, 保存 obeying what it names, 修改 and 保存. After every save the record
// is read from the database and held against the module's oracle (tests/oracles, written from
// the formulas, apart from the program's computations): a figure may differ only where the walk
// typed it by hand (or a record opened again holds it) and what the oracle gives for it has not
// changed since. Every refused 保存 names a button to press or a field or cell to correct, and
// doing so lets a later 保存 through.
// The seed is printed with every failure; QK_WALK_SEEDS ("7,8,9") and QK_WALK_STEPS run more by hand.
#include "action_registry.h"
#include "dblink.h"
#include "derivation.h"
#include "grid_items.h"
#include "module_actions.h"
#include "modules.h"
#include "oracle.h"
#include "test_env.h"
#include "test_registry.h"
#include "typed_text.h"
#include "verification_editor.h"
#include "derivation_checks.h"
#include "walk_steps.h"
#include "walker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// The set-ups of a module under one seed: every kSetUpShares-th from `share` on.
constexpr int kSetUpShares = 2;
void walkModule()
{
    QFETCH(QString, action);
    QFETCH(quint32, seed);
    QFETCH(int, share);
    TestEnv env;
    RegisterModules();
    const std::optional<VerificationConfig> config = ListConfigOf(action);
    QVERIFY(config);
    QString skipped;
    const std::optional<oracle::Entry> entry = oracleOrSkip(*config, &skipped);
    if (!entry)
        QSKIP(qPrintable(action + u' ' + skipped));
    const QStringList setUps = SetUpsOf(*config);
    if (share >= setUps.size())
        QSKIP("the module has no more set-ups");
    for (qsizetype k = share; k < setUps.size(); k += kSetUpShares) {
        Walker(action, *config, setUps.at(k), *entry, seed, env.seam).run();
        if (QTest::currentTestFailed())
            return;
    }
}

} // namespace

class TestDerivationWalk : public QObject {
    Q_OBJECT
private slots:
    void init() { ActionRegistry::instance().clear(); }
    void cleanup() { ActionRegistry::instance().clear(); }
    void walk_data()
    {
        // qk_add_split_test gives each ctest entry its share of the rows (qktest::inPart).
        // A row is a share of a module's set-ups under one seed, so that a heavy module's work goes
        // to different entries.
        QTest::addColumn<QString>("action");
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("share");
        TestEnv env;
        RegisterModules();
        int modules = 0, row = 0;
        for (const ModuleAction &a : ModuleActions()) {
            if (!a.window || a.rule != OpenRule::Single || !ListConfigOf(QString::fromLatin1(a.name)))
                continue;
            ++modules;
            for (int share = 0; share < kSetUpShares; ++share)
                for (const quint32 seed : walkSeeds())
                    if (qktest::inPart(row++))
                        QTest::newRow(qPrintable(QStringLiteral("%1 seed %2 share %3")
                                                     .arg(QLatin1String(a.name)).arg(seed).arg(share + 1)))
                            << QString::fromLatin1(a.name) << seed << share;
        }
        ActionRegistry::instance().clear();
        QVERIFY(modules >= 20);
    }
    void walk() { walkModule(); }
};

QK_TEST(TestDerivationWalk)
#include "test_derivation_walk.moc"
