// The point proposals and the point dialogs: what the operator sees in the grid, what the
// caller reads after OK, and the refusals.
#include "numtext.h"
#include "point_dialogs.h"
#include "point_math.h"
#include "test_env.h"
#include "test_registry.h"
#include "vf_rig.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using vftest::execWith;

namespace {
// A refusal (no value) and an empty proposal both come out as an empty list, so a test that must
// tell them apart checks has_value() first.
QStringList texts(const std::optional<QList<double>> &points)
{
    QStringList out;
    if (points)
        for (double p : *points)
            out << GeneralNumberText(p);
    return out;
}

// What the grid shows, row by row.
QStringList shown(const PointDialog &dialog)
{
    // Goes through the grid's delegate, because the format is applied there: the stored 1 is shown
    // as "1.0". The cast relies on that delegate being a QStyledItemDelegate.
    QStringList out;
    QAbstractItemDelegate *delegate = dialog.grid()->itemDelegate();
    for (int row = 0; row < dialog.PointCount(); ++row) {
        const QModelIndex index = dialog.r_sub->index(row, 0);
        out << static_cast<QStyledItemDelegate *>(delegate)->displayText(index.data(), QLocale());
    }
    return out;
}

// The counterpart of shown(): the text of the stored point as a caller reads it, without the
// padding zeros of the display.
QStringList read(const PointDialog &dialog)
{
    QStringList out;
    for (int row = 0; row < dialog.PointCount(); ++row)
        out << dialog.PointText(row);
    return out;
}
} // namespace

// Calls the calculations directly, without a dialog or a TestEnv, so a failure here lies in the
// arithmetic and not in the widgets.
class TestPointMath : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void spread_data()
    {
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("fractions");
        QTest::addColumn<QStringList>("expected"); // empty: refused
        // Both limits are included, so five points make four steps: 100 / 4 = 25.
        QTest::newRow("even") << "0" << "100" << 5 << QStringList() << QStringList{"0", "25", "50", "75", "100"};
        // Three steps of 1/3 give 0.333 and 0.667, which are rounded to 0.3 and 0.7.
        QTest::newRow("to one decimal") << "0" << "1" << 4 << QStringList() << QStringList{"0", "0.3", "0.7", "1"};
        // Each fraction is a share of the span: 0.10 of 100 is 10. Three fractions give three
        // points although the count says 7.
        QTest::newRow("fractions win over the count") << "0" << "100" << 7 << QStringList{"0.10", "0.50", "0.90"}
                                                      << QStringList{"10", "50", "90"};
        QTest::newRow("negative range") << "-50" << "-10" << 3 << QStringList() << QStringList{"-50", "-30", "-10"};
        // The upper limit contains the letter O, not a zero.
        QTest::newRow("limit not a number") << "0" << "1O0" << 5 << QStringList() << QStringList();
        QTest::newRow("blank limit") << "" << "100" << 5 << QStringList() << QStringList();
        // One bad fraction refuses the whole proposal; the good one beside it is not returned
        // alone.
        QTest::newRow("fraction not a number") << "0" << "100" << 3 << QStringList{"0.1", "x"} << QStringList();
        // The step divides by count - 1, which is 0 here.
        QTest::newRow("one point cannot spread") << "0" << "100" << 1 << QStringList() << QStringList();
    }
    void spread()
    {
        QFETCH(QString, lower);
        QFETCH(QString, upper);
        QFETCH(int, count);
        QFETCH(QStringList, fractions);
        QFETCH(QStringList, expected);
        const auto points = SpreadPoints(lower, upper, count, fractions);
        // Compared before the texts, because texts() gives the same empty list for a refusal and
        // for no points.
        QCOMPARE(points.has_value(), !expected.isEmpty());
        QCOMPARE(texts(points), expected);
    }

    void tenths()
    {
        // Points at 0.1, 0.5 and 0.9 of the span: with 200 from -50 to 150 that is -50 + 20, -50 +
        // 100 and -50 + 180.
        QCOMPARE(texts(TenthPoints("-50", "150")), (QStringList{"-30", "50", "130"}));
        QCOMPARE(texts(TenthPoints("0", "1")), (QStringList{"0.1", "0.5", "0.9"}));
        QVERIFY(!TenthPoints("0", "abc"));
    }

    void sides_data()
    {
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<int>("negative");
        QTest::addColumn<int>("positive");
        QTest::addColumn<int>("roundMode");
        QTest::addColumn<QStringList>("expected");
        // The positive side starts with the zero, so the negative side stops before it: four
        // points at a step of 100 / 4 = 25. The five positive points include both ends, so their
        // step is 200 / 4 = 50.
        QTest::newRow("straddling: no zero on the negative side")
            << "-100" << "200" << 4 << 5 << 0 << QStringList{"-100", "-75", "-50", "-25", "0", "50", "100", "150", "200"};
        // The raw points are 31.67 and 63.33, which go up to 40 and 70. The limit 95 would become
        // 100, outside the range, so it is left as it is.
        QTest::newRow("round up to tens, upper limit kept") << "0" << "95" << 7 << 4 << 10 << QStringList{"0", "40", "70", "95"};
        // Mode 0 leaves the points to the format alone, here two decimals.
        QTest::newRow("no rounding") << "0" << "95" << 7 << 4 << 0 << QStringList{"0", "31.67", "63.33", "95"};
        // 30 and 60 are multiples of ten already and must not be pushed on to 40 and 70.
        QTest::newRow("exact tens stay") << "0" << "90" << 7 << 4 << 10 << QStringList{"0", "30", "60", "90"};
        // With no positive side to supply the zero, the negative side ends on it: five points
        // including both ends, step 100 / 4 = 25.
        QTest::newRow("negative side only") << "-100" << "0" << 5 << 7 << 10 << QStringList{"-100", "-75", "-50", "-25", "0"};
        // An empty result, not a refusal: sides() requires a value for this row too.
        QTest::newRow("nothing shown") << "0" << "0" << 7 << 7 << 0 << QStringList();
    }
    void sides()
    {
        QFETCH(QString, lower);
        QFETCH(QString, upper);
        QFETCH(int, negative);
        QFETCH(int, positive);
        QFETCH(int, roundMode);
        QFETCH(QStringList, expected);
        // The limits decide which sides count. A lower limit of "0" hides the negative side, so
        // the negative count of 7 in several rows has no effect.
        const bool negativeShown = NegativeSideFor(lower) == SideChange::Show;
        const bool positiveShown = PositiveSideFor(upper) == SideChange::Show;
        const auto points = SidePoints(lower, upper, negative, positive, negativeShown, positiveShown, "0.00", roundMode);
        QVERIFY(points.has_value());
        QCOMPARE(texts(points), expected);
    }

    void sideRefusals()
    {
        // The lower limit is a good number, but one bad limit is enough to refuse both sides.
        QVERIFY(!SidePoints("-1", "x", 7, 7, true, true, "0.00", 0));
        // A shown side with fewer than two points would divide by zero.
        QVERIFY(!SidePoints("0", "100", 7, 1, false, true, "0.00", 0));
        // A blank limit, as while the operator is still typing, leaves the side as it is, whereas
        // "0" hides it and a text that is no number is reported as invalid.
        QCOMPARE(NegativeSideFor(""), SideChange::Unchanged);
        QCOMPARE(NegativeSideFor("0"), SideChange::Hide);
        QCOMPARE(PositiveSideFor("0"), SideChange::Hide);
        // A thousands separator is not accepted as part of a number.
        QCOMPARE(PositiveSideFor("1,000"), SideChange::Invalid);
    }

    void mapping()
    {
        // Linear from the input range to the output range: 25 is a quarter of 0 to 100, so 4 + 16
        // / 4 = 8, written with six decimals. The lower input limit, in the next check, lands on
        // the lower output.
        QCOMPARE(MappedOutput(25, 0, 100, 4, 20).value_or(""), QString("8.000000"));
        QCOMPARE(MappedOutput(-50, -50, 150, 4, 20).value_or(""), QString("4.000000"));
        QVERIFY(!MappedOutput(5, 5, 5, 4, 20)); // no span: no mapping
        // Two zeros mean that no mapping is wanted. One limit other than zero is enough to switch
        // it on.
        QVERIFY(!MappingApplies(0, 0));
        QVERIFY(MappingApplies(-1, 0));
    }
};

class TestPointDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void evenPointsShownAndReturned()
    {
        // The tests of this class all use an environment created with NotStarted. They fill in the
        // limits and counts first and call ComputePoints() afterwards, since it works from those
        // fields.
        TestEnv env(TestEnv::NotStarted);
        Tfmjlcbj dialog;
        dialog.elc0->setText("0");
        dialog.elc1->setText("1");
        dialog.elcdw->setText("V");
        dialog.ejdd->setValue(4);
        QVERIFY(dialog.ComputePoints());
        QStringList seen;
        const int result = execWith(dialog, [&] {
            // Read inside the lambda, before the save click ends the dialog.
            seen = shown(dialog);
            QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
        });
        QCOMPARE(result, int(QDialog::Accepted));
        // The same four points twice: padded to one decimal in the grid, without padding in what
        // the caller reads.
        QCOMPARE(seen, (QStringList{"0.0", "0.3", "0.7", "1.0"}));
        QCOMPARE(read(dialog), (QStringList{"0", "0.3", "0.7", "1"}));
        // No answer was queued and the dialog was still accepted, so the test environment answers
        // yes by default.
        QCOMPARE(env.seam.questions, QStringList{"确定按以上标准点进行检定吗？"});
        QCOMPARE(dialog.MappedText(1), QString()); // no mapping asked for
        QCOMPARE(dialog.RzSpinEdit1->value(), 0.0); // deviation hidden: 0
    }

    void mappingAndDeviation()
    {
        TestEnv env(TestEnv::NotStarted);
        Tfmjlcbj dialog;
        dialog.elc0->setText("0");
        dialog.elc1->setText("100");
        dialog.ejdd->setValue(5);
        // The points are 0, 25, 50, 75 and 100. Mapped onto 4 to 20, row 1 gives 4 + 16 * 0.25 = 8
        // and row 4 gives 20.
        dialog.OutputLow = 4;
        dialog.OutputHigh = 20;
        // The panel has to be shown for the deviation to count: 12.5 survives the save here, while
        // the test above, which leaves the panel hidden, reads 0.
        dialog.Panel2->show();
        dialog.RzSpinEdit1->setValue(12.5);
        QVERIFY(dialog.ComputePoints());
        QCOMPARE(execWith(dialog, [&] { QTest::mouseClick(dialog.saveButton(), Qt::LeftButton); }),
                 int(QDialog::Accepted));
        QCOMPARE(dialog.MappedText(1), QString("8.000000"));
        QCOMPARE(dialog.MappedText(4), QString("20.000000"));
        QCOMPARE(dialog.RzSpinEdit1->value(), 12.5);
    }

    // The operator's edits, additions and deletions are what the caller gets.
    void operatorEditsTheList()
    {
        TestEnv env(TestEnv::NotStarted);
        Tfmjlcbj dialog;
        dialog.elc0->setText("0");
        dialog.elc1->setText("100");
        // Three points, 0, 50 and 100. The steps below turn them into 45.5 and 100.
        dialog.ejdd->setValue(3);
        QVERIFY(dialog.ComputePoints());
        const int result = execWith(dialog, [&] {
            QTableView *grid = dialog.grid();
            // The navigation buttons act on the current row, so it is set before each of them. Row
            // 1 holds 50.
            grid->setCurrentIndex(dialog.r_sub->index(1, 0));
            dialog.findChild<QToolButton *>("navEdit")->click();
            // The line edit is looked up after the edit button has been clicked, because it is
            // expected as the index widget of the cell being edited.
            auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(grid->currentIndex()));
            QVERIFY(editor);
            // Without the selection the typed text would be added to the old value instead of
            // replacing it.
            editor->selectAll();
            QTest::keyClicks(editor, "45.5");
            dialog.findChild<QToolButton *>("navPost")->click();
            // Deleting row 0 removes the point 0 and moves 45.5 up into its place, so the next
            // edit meets 45.5.
            grid->setCurrentIndex(dialog.r_sub->index(0, 0));
            dialog.findChild<QToolButton *>("navDelete")->click();
            // A text that is no number leaves the point as it was.
            grid->setCurrentIndex(dialog.r_sub->index(0, 0));
            dialog.findChild<QToolButton *>("navEdit")->click();
            editor = qobject_cast<QLineEdit *>(grid->indexWidget(grid->currentIndex()));
            QVERIFY(editor);
            editor->selectAll();
            QTest::keyClicks(editor, "4x");
            dialog.findChild<QToolButton *>("navPost")->click();
            QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(read(dialog), (QStringList{"45.5", "100"}));
        // The message counts points from 1, so row 0 is reported as the first, and it quotes the
        // rejected text.
        QCOMPARE(env.seam.infos, QStringList{PointInputMessage() + "第1个检定点中的“4x”不是有效的数字！"});
    }

    void refusals()
    {
        TestEnv env(TestEnv::NotStarted);
        Tfmjlcbj dialog;
        dialog.elc0->setText("0");
        dialog.elc1->setText("abc");
        QVERIFY(!dialog.ComputePoints());
        QCOMPARE(dialog.PointCount(), 0);
        // Queued for the one question this test reaches, the last save. The earlier saves are
        // refused before anything is asked.
        env.seam.answers.enqueue(false);
        const int result = execWith(dialog, [&] {
            QTest::mouseClick(dialog.saveButton(), Qt::LeftButton); // limits not numbers
            // The limits are now valid, but the list is still empty from the failed computation,
            // so the refusal changes to the one asking for a computation.
            dialog.elc1->setText("10");
            QTest::mouseClick(dialog.saveButton(), Qt::LeftButton); // nothing computed
            QTest::mouseClick(dialog.computeButton(), Qt::LeftButton);
            QTest::mouseClick(dialog.saveButton(), Qt::LeftButton); // answered no: stays open
            QVERIFY(dialog.isVisible());
            QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
        });
        QCOMPARE(result, int(QDialog::Rejected));
        // The first message comes from the direct ComputePoints() call, the second from saving
        // with "abc", the third from saving without points. The save answered with no adds none.
        QCOMPARE(env.seam.infos, (QStringList{PointInputMessage(), PointInputMessage(),
                                              "尚未计算检定点，请按计算按钮计算！"}));
        QCOMPARE(env.seam.questions.size(), 1);
    }

    // A range without a span cannot be mapped onto output values: said, nothing returned.
    void mappingWithoutSpanRefused()
    {
        TestEnv env(TestEnv::NotStarted);
        Tfmjlcbj dialog;
        dialog.elc0->setText("5");
        dialog.elc1->setText("5");
        dialog.OutputLow = 4;
        dialog.OutputHigh = 20;
        // Equal limits do not stop the computation. The missing span matters when saving has to
        // map the points onto the output values.
        QVERIFY(dialog.ComputePoints());
        const int result = execWith(dialog, [&] {
            QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
            QVERIFY(dialog.isVisible());
            dialog.reject();
        });
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(env.seam.infos, QStringList{PointInputMessage()});
        // The row exists, yet it has no mapped text, so a caller cannot pick up a partial result
        // after the refusal.
        QCOMPARE(dialog.MappedText(0), QString());
    }

    void tenthDialog()
    {
        TestEnv env(TestEnv::NotStarted);
        Tfmwlcbj dialog;
        dialog.elc0->setText("-50");
        dialog.elc1->setText("150");
        // There is no count to set in this dialog: the points are at 0.1, 0.5 and 0.9 of the
        // range, here -50 plus 20, 100 and 180.
        QVERIFY(dialog.ComputePoints());
        QStringList seen;
        QCOMPARE(execWith(dialog, [&] {
                     seen = shown(dialog);
                     QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
                 }),
                 int(QDialog::Accepted));
        QCOMPARE(seen, (QStringList{"-30.0", "50.0", "130.0"}));
        QCOMPARE(read(dialog), (QStringList{"-30", "50", "130"}));
    }

    void sideDialog()
    {
        TestEnv env(TestEnv::NotStarted);
        Tfmyljlcbj dialog;
        dialog.elc0->setText("-100");
        dialog.elc1->setText("200");
        dialog.elcdw->setText("kPa");
        // Setting the limit texts is enough to decide which count fields appear; nothing has been
        // computed yet. isHidden() is used because the dialog is not on screen.
        QVERIFY(!dialog.ejddf->isHidden());
        QVERIFY(!dialog.ejddz->isHidden());
        dialog.ejddf->setValue(4);
        dialog.ejddz->setValue(5);
        QVERIFY(dialog.ComputePoints());
        QStringList seen;
        QCOMPARE(execWith(dialog, [&] {
                     seen = shown(dialog);
                     QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
                 }),
                 int(QDialog::Accepted));
        // Two decimals is the display format when the caller sets none.
        QCOMPARE(seen.first(), QString("-100.00"));
        QCOMPARE(read(dialog), (QStringList{"-100", "-75", "-50", "-25", "0", "50", "100", "150", "200"}));

        // A second dialog, computed but never run. The lower limit 0 hides the negative count, and
        // rounding up to tens gives 40 and 70 from 31.67 and 63.33.
        Tfmyljlcbj rounded;
        rounded.elc0->setText("0");
        rounded.elc1->setText("95");
        QVERIFY(rounded.ejddf->isHidden());
        rounded.ejddz->setValue(4);
        rounded.RoundMode = 10;
        rounded.PointFormat = "0.0";
        QVERIFY(rounded.ComputePoints());
        QCOMPARE(read(rounded), (QStringList{"0", "40", "70", "95"}));
        QCOMPARE(shown(rounded).last(), QString("95.0"));
    }

    void sideDialogEmptyRange()
    {
        TestEnv env(TestEnv::NotStarted);
        Tfmyljlcbj dialog;
        dialog.elc0->setText("0");
        dialog.elc1->setText("0");
        QVERIFY(dialog.ejddf->isHidden());
        QVERIFY(dialog.ejddz->isHidden());
        // Computing succeeds with zero points, since neither side is shown. The refusal comes on
        // saving, with the same message as when nothing was computed.
        QVERIFY(dialog.ComputePoints());
        QCOMPARE(dialog.PointCount(), 0);
        QCOMPARE(execWith(dialog, [&] {
                     QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
                     // The refused save leaves the dialog open, so it has to be ended here.
                     dialog.reject();
                 }),
                 int(QDialog::Rejected));
        QCOMPARE(env.seam.infos, QStringList{"尚未计算检定点，请按计算按钮计算！"});
    }

    // The round trip every editor makes with the side dialog, in one order: what the operator
    // sees when it opens, and what comes back on OK or on "不保存".
    void askSidePoints_data()
    {
        QTest::addColumn<int>("counts");     // both sides; 0 keeps 7
        QTest::addColumn<bool>("after");     // counts set after the proposal
        QTest::addColumn<bool>("fixed");     // positive count fixed
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("shownCounts"); // "negative positive enabled"
        QTest::addColumn<QString>("shown");       // the proposal on screen
        QTest::addColumn<QString>("returned");    // the numbers the caller gets
        // −100 to 200, 4 a side: −100 + 25k for k = 0..3, then 200k / 3 for k = 0..3.
        QTest::newRow("counts first") << 4 << false << false << "" << "4 4 1"
                                      << "-100.00 -75.00 -50.00 -25.00 0.00 66.67 133.33 200.00"
                                      << "-100 -75 -50 -25 0 66.67 133.33 200";
        // The counts read 8, the proposal stays the one for 7 until "计算": −100 + 100k / 7,
        // then 200k / 6.
        QTest::newRow("counts after the proposal")
            << 8 << true << false << "" << "8 8 1"
            << "-100.00 -85.71 -71.43 -57.14 -42.86 -28.57 -14.29 0.00 33.33 66.67 100.00 133.33 166.67 200.00"
            << "-100 -85.71 -71.43 -57.14 -42.86 -28.57 -14.29 0 33.33 66.67 100 133.33 166.67 200";
        // The format also rounds what is returned, not just the display: 200 / 3 comes back as
        // 66.7, where two decimals gave 66.67. The fixed count shows as a disabled field, the
        // final 0 of "4 4 0".
        QTest::newRow("format, positive count fixed")
            << 4 << false << true << "0.0" << "4 4 0" << "-100.0 -75.0 -50.0 -25.0 0.0 66.7 133.3 200.0"
            << "-100 -75 -50 -25 0 66.7 133.3 200";
    }
    void askSidePoints()
    {
        QFETCH(int, counts);
        QFETCH(bool, after);
        QFETCH(bool, fixed);
        QFETCH(QString, format);
        QFETCH(QString, shownCounts);
        QFETCH(QString, shown);
        QFETCH(QString, returned);
        TestEnv env(TestEnv::NotStarted);
        // Designated initializers have to follow the order in which the members are declared. Both
        // sides take the same count, so a single column covers them.
        const SidePointRequest request{.lc0 = "-100", .lc1 = "200", .lcdw = "kPa", .negativeCount = counts,
                                       .positiveCount = counts, .countsAfterProposal = after,
                                       .positiveCountFixed = fixed, .format = format};
        QString seenCounts, seen;
        // AskSidePoints() creates and runs its own dialog and blocks until it closes. The timer is
        // therefore queued first, fires inside that dialog's event loop and finds it as the active
        // modal widget.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<Tfmyljlcbj *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->elcdw->text(), QString("kPa"));
            seenCounts = QStringLiteral("%1 %2 %3")
                             .arg(dialog->ejddf->value())
                             .arg(dialog->ejddz->value())
                             .arg(dialog->ejddz->isEnabled() ? 1 : 0);
            // The :: is needed because the fetched column named shown hides the helper function
            // within this test.
            seen = ::shown(*dialog).join(u' ');
            QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        });
        const auto points = AskSidePoints(nullptr, request);
        QCOMPARE(seenCounts, shownCounts);
        QCOMPARE(seen, shown);
        QVERIFY(points);
        // This list hides the helper texts() in the same way, so the numbers are converted here.
        QStringList texts;
        for (double p : *points)
            texts << GeneralNumberText(p);
        QCOMPARE(texts.join(u' '), returned);

        // Closed without OK: nothing comes back.
        QTimer::singleShot(0, [] {
            // The same request again, this time cancelled, so the empty result below is due to the
            // way it was closed and not to the input.
            if (auto *dialog = qobject_cast<Tfmyljlcbj *>(QApplication::activeModalWidget()))
                QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        });
        QVERIFY(!AskSidePoints(nullptr, request));
    }

    void sideCountsFollowTheLimits()
    {
        TestEnv env(TestEnv::NotStarted);
        Tfmyljlcbj dialog;
        dialog.elc0->setText("-1");
        // Both limits lie below zero, so the negative side is shown and the positive side hidden,
        // although the range does not reach zero.
        dialog.elc1->setText("-0.5");
        QVERIFY(!dialog.ejddf->isHidden());
        QVERIFY(dialog.ejddz->isHidden());
        // The message comes from the change of text itself, with no compute or save click, and is
        // given once.
        dialog.elc0->setText("a");
        QCOMPARE(env.seam.infos, QStringList{"量程请输入有效的数字！"});
        QVERIFY(!dialog.ejddf->isHidden()); // that side unchanged
    }
};

// The .moc include has to stay below the classes, because the generated code needs their full
// declarations.
QK_TEST(TestPointMath)
QK_TEST(TestPointDialogs)
#include "test_point_dialogs.moc"
