#pragma once
// What the test pages of the temperature indicator editors share: one page per test method
// with its three buttons ("检定点设定", "过程执行" and the computation) over a string grid, the
// graduation fields (xh1, xh2, the compensation combo), the checks before points and before a
// run, the correction e, and the calibrator run through the run window. Each module's part
// derives from it and adds its own pages, rows and rules.
#include "process_run.h"
#include "verification_config.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QPushButton;
class QTableWidget;
class QWidget;
class VerificationEditor;

// A field the temperature indicator editors share, with the component name and Tag that stored
// report bindings use in all of them: "fdh", "bcfs", "fbl", "scz8", "ezhi" or "sjzdwc".
EditorField IndicatorField(const char *column);
// Any other field of a module, spelled as the configurations list them.
EditorField ModuleField(const char *column, const char *name, const QString &label, int tag, FieldKind kind,
                        FieldPage page, const QStringList &items = {});
// The common fields in their order, with a module's basic fields after the range ("lc") and its
// conclusion fields after the appearance check ("ctzh").
QList<EditorField> WithModuleFields(const QList<EditorField> &common, const QList<EditorField> &basic,
                                    const QList<EditorField> &conclusion);

class IndicatorTestPages : public QObject {
    Q_OBJECT
public:
    enum Step { Points = 0, Run = 1, Compute = 2 };
    static constexpr int kMaxPages = 3;

    VerificationEditor &editor() const { return editor_; }

    // The part of an editor, whichever module made it.
    static IndicatorTestPages *of(VerificationEditor &editor);
    // After a record is loaded: the graduation fields, every page's grid from its memory
    // table, and the pages the method shows.
    void reload();
    // Before a save: every page's grid into its memory table; false when one cannot be read.
    virtual bool readGrids() = 0;

    // xh1/xh2 from the graduation; the compensation combo only for a thermocouple.
    void ApplyGraduation();
    // The record's value format: its precision text, "0.00" when blank.
    QString ValueFormat() const;

protected:
    // The part lives as the editor's child under the given object name.
    IndicatorTestPages(VerificationEditor &editor, const QString &name);

    // The three operations of a page, wired to its buttons.
    virtual void setPointsOf(int page) = 0;
    virtual void runOf(int page) = 0;
    virtual void computeOf(int page) = 0;
    // Called when the method field changes.
    virtual void methodChanged() = 0;
    // A page's grid drawn from its memory table.
    virtual void renderPage(int page) = 0;

    // Builds the page of a method (buttons and grid, the grid named gridName) and adds it to
    // the editor under its title.
    QWidget *addMethodPage(int page, const QString &title, const QString &computeCaption, const QString &gridName);
    QTableWidget *gridOf(int page) const { return grids_[page]; }
    QWidget *pageOf(int page) const { return pages_[page]; }
    QPushButton *buttonOf(int page, Step step) const { return buttons_[page][step]; }

    // Wires the graduation, task kind and method fields to ApplyGraduation and methodChanged.
    void connectFields();
    // Puts a widget (a unit label, a button) right of a field's control.
    void placeBeside(const QString &column, QWidget *widget);
    void placeUnitBeside(const QString &column, const QString &unit);

    QString text(const char *column) const;
    void showFirstPage();

    // Range, unit, graduation and compensation, in this order; a failure shows its message
    // and the first page.
    bool checkBeforePoints();
    // The link, the output module of a multi-module calibrator (moduleMessage), the points
    // and the graduation, in this order; emptyFirst also refuses an empty table before all.
    bool checkBeforeRun(int pointCount, bool emptyFirst, const QString &moduleMessage);
    // The correction e: given ("请输入修正 e ！", first page, focus) and a number.
    bool readCorrection(double *e);

    struct RunOptions {
        bool search = false;
        bool autoOffset = false;
        bool resume = false;
        int stepCount = 0;
    };
    // Runs the steps through the run window on the graduation's output type. True after
    // "完成", with one reading per step, formatted with the value format.
    bool runCalibrator(const StepTable &steps, const RunOptions &options, QStringList *readings);

private:
    VerificationEditor &editor_;
    QTableWidget *grids_[kMaxPages] = {};
    QWidget *pages_[kMaxPages] = {};
    QPushButton *buttons_[kMaxPages][3] = {};
};

// Gives a configuration the test pages of `Part` (an IndicatorTestPages), reloaded after a record
// is loaded and read before it is saved.
template <typename Part>
void UseIndicatorPart(VerificationConfig &config)
{
    config.addTestPages = [](VerificationEditor &editor) { new Part(editor); };
    config.afterLoad = [](VerificationEditor &editor) { IndicatorTestPages::of(editor)->reload(); };
    config.readGrids = [](VerificationEditor &editor) { return IndicatorTestPages::of(editor)->readGrids(); };
}
