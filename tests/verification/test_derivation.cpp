// The editor's rule for a module with a derivation (VerificationConfig::derive), on a small
// module of its own: an allowance worked by "计算" beside the range, points' values set by
// "检定点设定" and errors by "误差计算" on a test page. 保存 compares what the record holds
// with what the derivation gives: a figure that agrees never blocks, whatever was pressed; one
// that differs is refused naming its page and button (the page brought forward, nothing stored),
// unless the operator typed it (or the record was loaded with it) and what the derivation gives
// for it has not changed since.
#include "dblink.h"
#include "numtext.h"
#include "publicfun.h"
#include "record_store.h"
#include "test_env.h"
#include "test_registry.h"
#include "typed_text.h"
#include "verification_editor.h"
#include "verification_hooks.h"
#include "vf_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

namespace {

const QString kPage = QStringLiteral("测试页");
const QString kRows = QStringLiteral("r_temp");

// The toy module's rules. The allowance yxwc is |lc1 − lc0| / 100; a point's value dlz is
// lc0 + jdd; its error wc the reading xz1 less dlz (blank beside no reading); the failed items
// one line per error over the allowance, said even when left blank.
QString allowanceOf(const QString &lc0, const QString &lc1, bool *ok)
{
    double low = 0, high = 0;
    *ok = ParseDecimal(lc0, &low) && ParseDecimal(lc1, &high);
    return *ok ? GeneralNumberText(std::abs(high - low) / 100) : QString();
}

derivation::Figures toyFigures(const derivation::StoredRecord &r)
{
    derivation::Figures out;
    bool ranged = false;
    const QString allowance = allowanceOf(r.field("lc0"), r.field("lc1"), &ranged);
    if (!ranged)
        return out;
    out << derivation::Figure{{{}, -1, "yxwc"}, allowance, "计算", {}};
    double low = 0, limit = allowance.toDouble();
    ParseDecimal(r.field("lc0"), &low);
    QString failed;
    for (int row = 0; row < r.rowCount(kRows); ++row) {
        double point = 0, reading = 0;
        if (!ParseDecimal(r.cell(kRows, row, "jdd"), &point))
            continue;
        const double value = low + point;
        out << derivation::Figure{{kRows, row, "dlz"}, GeneralNumberText(value), "检定点设定", {}};
        const bool read = ParseDecimal(r.cell(kRows, row, "xz1"), &reading);
        const double error = gridtexts::Clean(reading - value);
        out << derivation::Figure{{kRows, row, "wc"}, read ? GeneralNumberText(error) : QString(), "误差计算", {}};
        if (read && CompareDecimal(std::abs(error), limit) > 0)
            failed += QStringLiteral("第%1点超差;").arg(row + 1);
    }
    derivation::Figure items{{{}, -1, "bhgxm"}, failed, "误差计算", {}};
    items.blankStands = false;
    out << items;
    return out;
}

// The toy module: the skeleton's test module with the allowance's button (beside 允许误差, on the
// last page) and a test page whose
// buttons write what the rules give (误差计算 refuses a row without reading, after writing the
// rows before it: the editor puts them back).
VerificationConfig toyConfig()
{
    VerificationConfig config = TestModuleConfig();
    for (EditorField &field : config.fields)
        if (field.column == QLatin1String("yxwc"))
            field.button = QStringLiteral("计算");
    config.derive = toyFigures;
    config.addTestPages = [](VerificationEditor &editor) {
        auto *page = new QWidget(&editor);
        auto *layout = new QVBoxLayout(page);
        auto *points = new QPushButton(QStringLiteral("检定点设定"), page);
        auto *compute = new QPushButton(QStringLiteral("误差计算"), page);
        layout->addWidget(points);
        layout->addWidget(compute);
        editor.addTestPage(page, kPage);
        QObject::connect(editor.fieldButton("yxwc"), &QPushButton::clicked, &editor, [&editor] {
            editor.ComputationStarts(editor.fieldButton("yxwc"));
            bool ok = false;
            const QString allowance = allowanceOf(editor.fieldText("lc0"), editor.fieldText("lc1"), &ok);
            if (ok)
                editor.setFieldText("yxwc", allowance);
            editor.ComputationEnds(!ok);
        });
        QObject::connect(points, &QPushButton::clicked, &editor, [&editor] {
            editor.ButtonStarts();
            MemoryTable *rows = editor.memoryTable(kRows);
            double low = 0;
            ParseDecimal(editor.fieldText("lc0"), &low);
            for (int row = 0; row < rows->rowCount(); ++row) {
                rows->setValue(row, "dlz", GeneralNumberText(low + rows->value(row, "jdd").toDouble()));
                rows->setValue(row, "wc", QString());
            }
            editor.ButtonEnds();
        });
        QObject::connect(compute, &QPushButton::clicked, &editor, [&editor, compute] {
            editor.ComputationStarts(compute);
            MemoryTable *rows = editor.memoryTable(kRows);
            const double limit = editor.fieldText("yxwc").toDouble();
            QString failed;
            bool refused = false;
            for (int row = 0; row < rows->rowCount() && !refused; ++row) {
                double reading = 0;
                if (!ParseDecimal(rows->value(row, "xz1"), &reading)) {
                    ShowInfo(QStringLiteral("第%1点尚未读数！").arg(row + 1));
                    editor.noteRefusal();
                    refused = true;
                    break;
                }
                const double error = gridtexts::Clean(reading - rows->value(row, "dlz").toDouble());
                rows->setValue(row, "wc", GeneralNumberText(error));
                if (CompareDecimal(std::abs(error), limit) > 0)
                    failed += QStringLiteral("第%1点超差;").arg(row + 1);
            }
            if (!refused)
                editor.setFieldText("bhgxm", failed);
            editor.ComputationEnds(refused);
        });
    };
    return config;
}

QPushButton *captioned(VerificationEditor &editor, const QString &caption)
{
    for (QPushButton *b : editor.findChildren<QPushButton *>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

// Typed as the operator types: the field's page forward, the old text replaced key by key.
void typeField(VerificationEditor &editor, const QString &column, const QString &text)
{
    auto *edit = qobject_cast<QLineEdit *>(editor.control(column));
    QVERIFY(edit);
    editor.pages()->setCurrentIndex(editor.pageOf(edit));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
    QCoreApplication::processEvents();
}

// A reading or a result of a row changed in the memory table, as a grid's edit would leave it,
// and the editor's next look at the work (the operator moving on).
void setRowCell(VerificationEditor &editor, int row, const QString &column, const QString &text)
{
    editor.memoryTable(kRows)->setValue(row, column, text);
    QTest::mouseClick(editor.control("wtdw"), Qt::LeftButton);
    QCoreApplication::processEvents();
}

int storedRecords()
{
    return Scalar(QStringLiteral("select count(*) from szwd")).toInt();
}

} // namespace

class TestFigureRules : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<VerificationEditor> editor;

    // A new record of the toy module: range 0..10, two points (1 and 2) read as given, every
    // figure worked by its button, or only the allowance and the points.
    void openWorked(int recordId = 0, int editMode = 0, const QString &second = QStringLiteral("2.5"), bool errors = true)
    {
        editor = std::make_unique<VerificationEditor>(toyConfig());
        editor->RecordId = recordId;
        editor->EditMode = editMode;
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
        if (recordId > 0)
            return;
        typeField(*editor, "lc0", "0");
        typeField(*editor, "lc1", "10");
        MemoryTable *rows = editor->memoryTable(kRows);
        rows->appendRow();
        rows->appendRow();
        rows->setValue(0, "jdd", "1");
        rows->setValue(1, "jdd", "2");
        rows->setValue(0, "xz1", "1.01");
        rows->setValue(1, "xz1", second);
        for (const char *caption : {"计算", "检定点设定", "误差计算"})
            if (errors || QLatin1String(caption) != QLatin1String("误差计算"))
                QTest::mouseClick(captioned(*editor, QString::fromUtf8(caption)), Qt::LeftButton);
        QCOMPARE(editor->fieldText("yxwc"), QString("0.1"));
        if (!errors)
            return;
        QCOMPARE(rows->value(1, "wc"), QString("0.5"));
        QCOMPARE(editor->fieldText("bhgxm"), QString("第2点超差;"));
        QVERIFY2(env->seam.infos.isEmpty(), qPrintable(env->seam.infos.join(u'|')));
    }

    // 保存: true when stored (the editor closed).
    bool save()
    {
        env->seam.infos.clear();
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        return !editor->isVisible();
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        Hooks() = VerificationHooks();
    }
    void cleanup()
    {
        editor.reset();
        env.reset();
    }

    // A figure its inputs no longer give: refused naming the page and the button, that page
    // brought forward with the button focused, nothing stored; pressing it lets the next 保存
    // through.
    void differingFigureNamesItsButton_data()
    {
        QTest::addColumn<QString>("change");  // "field=text" or "row,column=text"
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("press");
        QTest::newRow("the range under the allowance")
            << "lc1=20" << "“结论及其它信息”中的结果与现有的读数或字段不符，请先按“计算”重新计算，再保存！" << "计算";
        QTest::newRow("a point under its value")
            << "0,jdd=3" << "“测试页”中检定点的值与现有的量程或字段不符，请先按“检定点设定”重新设定检定点，再保存！"
            << "检定点设定";
        QTest::newRow("a reading under its error")
            << "0,xz1=1.2" << "“测试页”中的结果与现有的读数或字段不符，请先按“误差计算”重新计算，再保存！" << "误差计算";
    }
    void differingFigureNamesItsButton()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        QFETCH(QString, press);
        openWorked();
        const QString place = change.section(u'=', 0, 0), text = change.section(u'=', 1);
        if (place.contains(u','))
            setRowCell(*editor, place.section(u',', 0, 0).toInt(), place.section(u',', 1), text);
        else
            typeField(*editor, place, text);
        editor->pages()->setCurrentIndex(editor->pages()->count() - 1);
        const int before = storedRecords();
        // Pressed again and again, the refusal does not move: no button was "seen" to run.
        for (int again = 0; again < 2; ++again) {
            QVERIFY(!save());
            QCOMPARE(env->seam.infos, QStringList{message});
            QCOMPARE(storedRecords(), before);
            QPushButton *named = captioned(*editor, press);
            QCOMPARE(editor->pages()->currentIndex(), editor->pageOf(named));
            QCOMPARE(editor->focusWidget(), named);
        }
        // The points set again leave errors to work: the refusal then names 误差计算.
        QTest::mouseClick(captioned(*editor, press), Qt::LeftButton);
        if (press != QLatin1String("误差计算") && !save()) {
            QVERIFY2(env->seam.infos.join(u'|').contains(QStringLiteral("请先按“")), qPrintable(env->seam.infos.join(u'|')));
            QTest::mouseClick(captioned(*editor, QStringLiteral("误差计算")), Qt::LeftButton);
        }
        if (editor->isVisible())
            QVERIFY2(save(), qPrintable(env->seam.infos.join(u'|')));
        QCOMPARE(storedRecords(), before + 1);
    }

    // A figure that agrees never blocks: set by hand to what the rules give, or written again
    // unchanged by a button after its inputs went away and came back.
    void agreeingFigureNeverBlocks()
    {
        openWorked();
        typeField(*editor, "yxwc", "0.10");
        setRowCell(*editor, 0, "wc", "0.0100");
        typeField(*editor, "lc1", "5");
        typeField(*editor, "lc1", "10");
        QTest::mouseClick(captioned(*editor, "计算"), Qt::LeftButton);
        QVERIFY2(save(), qPrintable(env->seam.infos.join(u'|')));
        QCOMPARE(Scalar("select yxwc from szwd where id = (select max(id) from szwd)").toString(), QString("0.1"));
    }

    // A result typed by hand stands as typed while what the rules give for it stays as it was
    // when typed: typed after its inputs, or beside a change of a field it does not follow from.
    void typedFigureStandsWhileItsInputsStand_data()
    {
        QTest::addColumn<QStringList>("steps"); // "field=text" typed, "row,column=text" set
        QTest::addColumn<bool>("saved");
        QTest::newRow("typed") << QStringList{"yxwc=7"} << true;
        QTest::newRow("typed, then the range") << QStringList{"yxwc=7", "lc1=20"} << false;
        QTest::newRow("the range, then typed") << QStringList{"lc1=20", "yxwc=7"} << true;
        QTest::newRow("typed, then another field") << QStringList{"yxwc=7", "wtdw=某厂"} << true;
        QTest::newRow("an error typed") << QStringList{"0,wc=3"} << true;
        QTest::newRow("an error typed, then its reading") << QStringList{"0,wc=3", "0,xz1=1.02"} << false;
        QTest::newRow("an error typed, then another row's reading") << QStringList{"0,wc=3", "1,xz1=2.02"} << true;
    }
    void typedFigureStandsWhileItsInputsStand()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, saved);
        openWorked();
        for (const QString &step : steps) {
            const QString place = step.section(u'=', 0, 0), text = step.section(u'=', 1);
            if (place.contains(u','))
                setRowCell(*editor, place.section(u',', 0, 0).toInt(), place.section(u',', 1), text);
            else
                typeField(*editor, place, text);
        }
        if (QTest::currentDataTag() == QLatin1String("an error typed, then another row's reading")) {
            // The other row's error is the button's: refused naming it; its own typed error stands.
            QVERIFY(!save());
            QVERIFY2(env->seam.infos.join(u'|').contains(QStringLiteral("请先按“误差计算”")), qPrintable(env->seam.infos.join(u'|')));
            setRowCell(*editor, 1, "wc", "0.02");
            editor->setFieldText("bhgxm", QString());
        }
        QCOMPARE(save(), saved);
        if (saved)
            QVERIFY2(env->seam.infos.isEmpty(), qPrintable(env->seam.infos.join(u'|')));
        else
            QVERIFY2(env->seam.infos.size() == 1 && env->seam.infos.first().contains(QStringLiteral("请先按“")),
                     qPrintable(env->seam.infos.join(u'|')));
    }

    // A stored record opened again: each figure stands as loaded while its inputs stand, and is
    // refused once an input it follows from changes; a copy likewise.
    void loadedFigureStands()
    {
        openWorked();
        typeField(*editor, "yxwc", "7");
        QVERIFY(save());
        const int id = Scalar("select max(id) from szwd").toInt();
        for (const int mode : {1, 0}) {
            openWorked(id, mode);
            typeField(*editor, "wtdw", "某厂");
            QVERIFY2(save(), qPrintable(env->seam.infos.join(u'|')));
            openWorked(id, mode);
            typeField(*editor, "lc1", "20");
            QVERIFY(!save());
            QCOMPARE(env->seam.infos, QStringList{"“结论及其它信息”中的结果与现有的读数或字段不符，请先按“计算”重新计算，再保存！"});
        }
    }

    // A blank stands for a figure not worked yet (the errors before 误差计算), but where a blank
    // says something (no failed items beside an error over its allowance) it is refused like any
    // other figure.
    void blankFigures()
    {
        openWorked(0, 0, QStringLiteral("2.05"), false);
        QVERIFY2(save(), qPrintable(env->seam.infos.join(u'|')));
        QCOMPARE(Scalar("select count(*) from szwd_sub1 where fid = (select max(id) from szwd) and coalesce(wc, '') = ''").toInt(), 2);
        openWorked(0, 0, QStringLiteral("2.5"), false);
        QVERIFY(!save());
        QCOMPARE(env->seam.infos, QStringList{"“测试页”中的结果与现有的读数或字段不符，请先按“误差计算”重新计算，再保存！"});
    }

    // A computation that refuses writes nothing, whatever it wrote before it stopped; and what
    // it wrote then is not taken for typing.
    void refusedComputationWritesNothing()
    {
        openWorked();
        setRowCell(*editor, 0, "xz1", "1.2");
        setRowCell(*editor, 1, "xz1", "");
        QTest::mouseClick(captioned(*editor, "误差计算"), Qt::LeftButton);
        QCOMPARE(env->seam.infos, QStringList{"第2点尚未读数！"});
        QCOMPARE(editor->memoryTable(kRows)->value(0, "wc"), QString("0.01"));
        QVERIFY(!save());
        QCOMPARE(env->seam.infos, QStringList{"“测试页”中的结果与现有的读数或字段不符，请先按“误差计算”重新计算，再保存！"});
    }
};

QK_TEST(TestFigureRules)
#include "test_derivation.moc"
