#pragma once
// What the test pages of every verification editor share: a page per test with its three
// buttons (points, run, computation) over a string grid, the module's part that owns the pages
// and lives as the editor's child, the hooks that reload the grids after a record is loaded and
// read them back before a save, the cells of the string grids, and the placing of a module's
// own fields among the common ones. A module's part derives from TestPages and adds its rules.
#include "grid_items.h"
#include "grid_texts.h"
#include "record_store.h"
#include "verification_config.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QPushButton;
class QTableWidget;
class QWidget;
class VerificationEditor;

// --- a module's fields ----------------------------------------------------------------------------

// A field of a module, spelled as the configurations list them.
EditorField ModuleField(const char *column, const char *name, const QString &label, int tag, FieldKind kind,
                        FieldPage page, const QStringList &items = {});
// The common fields in their order, with a module's basic fields after the range ("lc") and its
// conclusion fields after the appearance check ("ctzh").
QList<EditorField> WithModuleFields(const QList<EditorField> &common, const QList<EditorField> &basic,
                                    const QList<EditorField> &conclusion);

// --- cells of the string grids -------------------------------------------------------------------

// A cell is read and written through GridText, GridItem and SetGridText (grid_items.h); a
// merged block through its first cell.
// A title cell (never edited), merged over rows × columns.
void SetGridTitle(QTableWidget *grid, int row, int column, const QString &text, int rows = 1, int columns = 1);
// Empties the grid to the size given, without spans or header bars; the title rows are what
// the report export skips.
void ResetGrid(QTableWidget *grid, int columns, int rows, int titleRows);
// Enter ends typing into a cell and moves on to the next shown cell on its right, as the
// operator reads along a row.
void MoveRightOnEnter(QTableWidget *grid);
// Every cell's text, row by row, title rows included (a computation's view of the grid), and
// the texts written back into the cells that changed (kept editable as they were).
QList<QStringList> GridCells(const QTableWidget *grid);
void WriteGridCells(QTableWidget *grid, const QList<QStringList> &cells);

// Rows of a memory table and back, through a field accessor (row, column name) that gives the
// row's member for a column or nullptr; columns without a member are left as they are.
template <typename Row, typename Field>
QList<Row> RowsOf(const MemoryTable &table, Field field);
template <typename Row, typename Field>
void StoreRows(MemoryTable &table, const QList<Row> &rows, Field field);

// The one way every editor tells the operator why a rule stopped: the message (none when it is
// empty: a lookup has spoken already), then the first page when the rule asks for it, the
// focus on the field it names (its page brought to the front) or on the grid, the cell it names
// made current on the grid's page. Does nothing for an outcome that went through. Returns
// outcome.ok, so a caller can write `if (!ShowRefusal(...)) return;`.
bool ShowRefusal(VerificationEditor &editor, const gridtexts::Outcome &outcome, QTableWidget *grid = nullptr);

// --- the module's part of an editor ---------------------------------------------------------------

class TestPages : public QObject {
    Q_OBJECT
public:
    enum Step { Points = 0, Run = 1, Compute = 2 };
    static constexpr int kMaxPages = 3;

    VerificationEditor &editor() const { return editor_; }

    // The part of an editor, whichever module made it.
    static TestPages *of(VerificationEditor &editor);
    // After a record is loaded: every page's grid from its memory table, then the pages the
    // record's method or device type shows.
    virtual void reload();
    // Before a save: every page's grid into its memory table; false when one cannot be read
    // (the user has been told why).
    virtual bool readGrids() = 0;

protected:
    // The part lives as the editor's child under the given object name.
    TestPages(VerificationEditor &editor, const QString &name);

    // The three operations of a page, wired to its buttons.
    virtual void setPointsOf(int page) = 0;
    virtual void runOf(int page) = 0;
    virtual void computeOf(int page) = 0;
    // Called when the method (or device type) field changes, and after a reload.
    virtual void methodChanged() = 0;
    // A page's grid drawn from its memory table.
    virtual void renderPage(int page) = 0;

    // Builds the page of a test (buttons and grid, the grid named gridName) and adds it to the
    // editor under its title. Buttons: "检定点设定", "过程执行" and the computation's caption.
    QWidget *addMethodPage(int page, const QString &title, const QString &computeCaption, const QString &gridName);
    QTableWidget *gridOf(int page) const { return grids_[page]; }
    QWidget *pageOf(int page) const { return pages_[page]; }
    QPushButton *buttonOf(int page, Step step) const { return buttons_[page][step]; }

    // "检定点设定" of a page: the module's points, and when they replaced the page's rows, the
    // fields worked from the rows that are gone emptied (VerificationEditor::PointsSetAgain).
    void setPointsAgain(int page);
    // Runs a computation of the readings on a page (its button's work; onPage the page or a
    // control on it); when it refused nothing, the editor takes the readings as those the
    // results belong to; when it refused (or the grids could not be read back), whatever it
    // wrote is put back.
    void runComputation(const QWidget *onPage, const std::function<void()> &compute);
    // The work of a button that sets up or derives values without being a computation of the
    // readings (a module's own set-up, a derivation of standard values, a run): what it writes
    // is the button's, never typed by hand.
    void buttonWork(const std::function<void()> &work);

    // Puts a widget (a unit label, a button) right of a field's control, or left of it.
    void placeBeside(const QString &column, QWidget *widget, bool before = false);
    void placeUnitBeside(const QString &column, const QString &unit);

    QString text(const char *column) const;
    // The editor's fields as one reader (derivation::FieldText).
    derivation::FieldText fieldText() const;
    void showFirstPage();
    // ShowRefusal on this part's editor.
    bool showRefusal(const gridtexts::Outcome &outcome, QTableWidget *grid = nullptr);

private:
    VerificationEditor &editor_;
    QTableWidget *grids_[kMaxPages] = {};
    QWidget *pages_[kMaxPages] = {};
    QPushButton *buttons_[kMaxPages][3] = {};
};

// Gives a configuration the test pages of `Part` (a TestPages), reloaded after a record is
// loaded and read before it is saved.
template <typename Part>
void UseTestPages(VerificationConfig &config)
{
    config.addTestPages = [](VerificationEditor &editor) { new Part(editor); };
    config.afterLoad = [](VerificationEditor &editor) { TestPages::of(editor)->reload(); };
    config.readGrids = [](VerificationEditor &editor) { return TestPages::of(editor)->readGrids(); };
}

// --- templates ----------------------------------------------------------------------------------------

template <typename Row, typename Field>
QList<Row> RowsOf(const MemoryTable &table, Field field)
{
    QList<Row> rows;
    for (int r = 0; r < table.rowCount(); ++r) {
        Row row;
        for (const QString &column : table.columns())
            if (QString *target = field(row, column))
                *target = table.value(r, column);
        rows << row;
    }
    return rows;
}

template <typename Row, typename Field>
void StoreRows(MemoryTable &table, const QList<Row> &rows, Field field)
{
    table.clearRows();
    for (Row row : rows) {
        const int r = table.appendRow();
        for (const QString &column : table.columns())
            if (QString *source = field(row, column))
                table.setValue(r, column, *source);
    }
}
