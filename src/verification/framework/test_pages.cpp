/*
 * Builds the pages on which a module runs its tests and routes their buttons into the module's own
 * hooks. addMethodPage stores a page's widget, grid and buttons under one page index, which the
 * later calls use to find them again. A click does not reach a hook directly: it passes through
 * setPointsAgain, buttonWork or runComputation, which tell the editor when the work begins and
 * ends. Rules that stop report through ShowRefusal, whose count in the editor is how
 * runComputation learns that a computation failed. The grid helpers above the class hold no state
 * of their own.
 */
#include "test_pages.h"

#include "publicfun.h"
#include "report_fields.h"
#include "verification_editor.h"

#include <QAbstractItemDelegate>
#include <QScopeGuard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

EditorField ModuleField(const char *column, const char *name, const QString &label, int tag, FieldKind kind,
                        FieldPage page, const QStringList &items)
{
    // The members of EditorField after items keep their defaults, so a new field holds Text and is
    // no result until the Mark functions of the configuration say otherwise.
    return {QLatin1String(column), QLatin1String(name), label, tag, kind, page, items};
}

QList<EditorField> WithModuleFields(const QList<EditorField> &common, const QList<EditorField> &basic,
                                    const QList<EditorField> &conclusion)
{
    QList<EditorField> fields;
    // The match is on the whole column name, so "lc0" and "lc1" do not trigger the insertion, only
    // "lc" does. The module's lists enter only through these two anchors, so common must contain
    // both.
    for (const EditorField &f : common) {
        fields << f;
        if (f.column == QLatin1String("lc"))
            fields << basic;
        if (f.column == QLatin1String("ctzh"))
            fields << conclusion;
    }
    return fields;
}

// --- cells ----------------------------------------------------------------------------------------------

void SetGridTitle(QTableWidget *grid, int row, int column, const QString &text, int rows, int columns)
{
    SetGridText(grid, row, column, text, true);
    // Qt warns about a span of a single cell, so a 1 × 1 title gets none.
    if (rows > 1 || columns > 1)
        grid->setSpan(row, column, rows, columns);
}

void ResetGrid(QTableWidget *grid, int columns, int rows, int titleRows)
{
    // Spans belong to the view and survive clear(), which removes items only. Left in place, the
    // merged titles of an earlier layout would cover cells of the new one.
    grid->clearSpans();
    grid->clear();
    grid->setColumnCount(columns);
    grid->setRowCount(rows);
    grid->setProperty(reportfields::kFixedRowsProperty, titleRows);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
}

// Connects to the delegate the grid has at this moment, so a grid that needs a delegate of its own
// must be given it before this call.
void MoveRightOnEnter(QTableWidget *grid)
{
    // The delegate closes its editor with SubmitModelCache on Enter only (focus leaving gives
    // no hint, Esc reverts).
    QObject::connect(grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, grid,
                     [grid](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                         if (hint != QAbstractItemDelegate::SubmitModelCache)
                             return;
                         const int row = grid->currentRow(), column = grid->currentColumn();
                         // Without a current cell the row is -1 and nothing moves. From column 2
                         // with column 3 hidden the cursor goes to column 4; when no shown column
                         // is left it stays, and it does not wrap to the next row.
                         for (int next = column + 1; row >= 0 && next < grid->columnCount(); ++next)
                             if (!grid->isColumnHidden(next)) {
                                 grid->setCurrentCell(row, next);
                                 return;
                             }
                     });
}

QList<QStringList> GridCells(const QTableWidget *grid)
{
    QList<QStringList> cells;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < grid->columnCount(); ++c)
            row << GridText(grid, r, c);
        cells << row;
    }
    return cells;
}

void WriteGridCells(QTableWidget *grid, const QList<QStringList> &cells)
{
    // Bounded by both sizes: surplus texts are dropped, and cells beyond the given texts keep what
    // they hold. The rows of cells may differ in length.
    for (int r = 0; r < cells.size() && r < grid->rowCount(); ++r) {
        for (int c = 0; c < cells.at(r).size() && c < grid->columnCount(); ++c) {
            const QString &text = cells.at(r).at(c);
            if (GridText(grid, r, c) == text)
                continue;
            GridItem(grid, r, c)->setText(text);
        }
    }
}

// --- the part ---------------------------------------------------------------------------------------

TestPages::TestPages(VerificationEditor &editor, const QString &name)
    : QObject(&editor), editor_(editor)
{
    // The name is for lookups by others; of() finds the part by its type among the editor's direct
    // children, which is why the editor must be the parent.
    setObjectName(name);
}

TestPages *TestPages::of(VerificationEditor &editor)
{
    // Gives nullptr until a part has been constructed. The load and save hooks of UseTestPages use
    // the result directly, so addTestPages has to run before them.
    return editor.findChild<TestPages *>(QString(), Qt::FindDirectChildrenOnly);
}

void TestPages::reload()
{
    // A module may fill fewer than kMaxPages slots; the unused ones stay null and are skipped.
    // methodChanged comes last so that it works on grids already drawn.
    for (int page = 0; page < kMaxPages; ++page)
        if (grids_[page])
            renderPage(page);
    methodChanged();
}

// page indexes the three member arrays and must lie from 0 to kMaxPages - 1.
QWidget *TestPages::addMethodPage(int page, const QString &title, const QString &computeCaption, const QString &gridName)
{
    auto *widget = new QWidget(&editor_);
    auto *layout = new QVBoxLayout(widget);
    auto *bar = new QHBoxLayout;
    // The order must follow enum Step, since the loop index becomes the index under which Points,
    // Run and Compute find their buttons.
    const QString captions[3] = {QStringLiteral("检定点设定"), QStringLiteral("过程执行"), computeCaption};
    for (int step = 0; step < 3; ++step) {
        auto *button = new QPushButton(captions[step], widget);
        // In a dialog a push button is auto-default, and Enter could press it while the operator
        // means to finish a cell.
        button->setAutoDefault(false);
        bar->addWidget(button);
        buttons_[page][step] = button;
    }
    bar->addStretch();
    layout->addLayout(bar);
    connect(buttons_[page][Points], &QPushButton::clicked, this, [this, page] { setPointsAgain(page); });
    connect(buttons_[page][Run], &QPushButton::clicked, this, [this, page] {
        // A run hands readings back; nothing it writes is typed by hand.
        buttonWork([this, page] { runOf(page); });
    });
    // The lambda reads pages_[page] at the click, so the assignment further down is early enough.
    connect(buttons_[page][Compute], &QPushButton::clicked, this,
            [this, page] { runComputation(pages_[page], [this, page] { computeOf(page); }); });
    auto *grid = new QTableWidget(widget);
    grid->setObjectName(gridName);
    grid->setWordWrap(true);
    layout->addWidget(grid, 1);
    grids_[page] = grid;
    pages_[page] = widget;
    editor_.addTestPage(widget, title);
    return widget;
}

void TestPages::setPointsAgain(int page)
{
    // Every grid of the page: a device type may show its points on a grid of its own.
    const auto cells = [this, page] {
        QList<QList<QStringList>> out;
        for (const QTableWidget *grid : pages_[page]->findChildren<QTableWidget *>())
            out << GridCells(grid);
        return out;
    };
    // What the points write (and empty) is the button's work, not typing.
    editor_.ButtonStarts();
    // Runs ButtonEnds on every way out, including the early return, and only after PointsSetAgain
    // has finished.
    const auto ended = qScopeGuard([this] { editor_.ButtonEnds(); });
    const QList<QList<QStringList>> before = cells();
    QHash<QString, QString> fieldsBefore;
    for (const EditorField &field : editor_.config().fields)
        fieldsBefore.insert(field.column, editor_.fieldText(field.column));
    // The hook returns nothing, so the comparison of the cells before and after is the only sign
    // of new points. Both snapshots must therefore be taken before it runs.
    setPointsOf(page);
    // The dialog closed or a check refused: the rows and what was worked from them stand.
    if (cells() == before)
        return;
    // What the points themselves wrote is theirs.
    QSet<QString> written;
    // Judged by text: a field that the points rewrote with the text it already had does not count
    // as written.
    for (auto it = fieldsBefore.constBegin(); it != fieldsBefore.constEnd(); ++it)
        if (editor_.fieldText(it.key()) != it.value())
            written.insert(it.key());
    editor_.PointsSetAgain(pages_[page], written);
}

void TestPages::runComputation(const QWidget *onPage, const std::function<void()> &compute)
{
    // compute returns nothing either; a rise in this count is how its refusal shows. Refusals
    // during quiet reading are not counted.
    const int refusals = editor_.refusalCount();
    editor_.ComputationStarts(onPage);
    compute();
    // The grids read back as a save reads them may refuse a cell the computation did not read:
    // the operator is told at the cell, and the computation counts as refused.
    bool refused = editor_.refusalCount() != refusals;
    // Asked only after a computation that went through. The count is compared again because
    // reading the grids back may itself raise a refusal.
    if (!refused)
        refused = !editor_.ResultsComputed(onPage) || editor_.refusalCount() != refusals;
    editor_.ComputationEnds(refused);
}

void TestPages::buttonWork(const std::function<void()> &work)
{
    editor_.ButtonStarts();
    const auto ended = qScopeGuard([this] { editor_.ButtonEnds(); });
    work();
}

void TestPages::placeBeside(const QString &column, QWidget *widget, bool before)
{
    QWidget *control = editor_.control(column);
    // A field can be wrapped once. Afterwards its parent is the holder with a QHBoxLayout, the
    // cast gives nullptr, and a second call returns without changes.
    auto *fields = control ? qobject_cast<QGridLayout *>(control->parentWidget()->layout()) : nullptr;
    if (!fields)
        return;
    int row = 0, col = 0, rows = 0, columns = 0;
    // The position has to be read before removeWidget, after which the layout no longer knows the
    // control. The holder then takes over the same cell and span.
    fields->getItemPosition(fields->indexOf(control), &row, &col, &rows, &columns);
    fields->removeWidget(control);
    auto *holder = new QWidget(control->parentWidget());
    auto *line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    control->setParent(holder);
    widget->setParent(holder);
    if (before)
        line->addWidget(widget);
    line->addWidget(control, 1);
    if (!before)
        line->addWidget(widget);
    fields->addWidget(holder, row, col, rows, columns);
}

void TestPages::placeUnitBeside(const QString &column, const QString &unit)
{
    placeBeside(column, new QLabel(unit, &editor_));
}

QString TestPages::text(const char *column) const
{
    return editor_.fieldText(QLatin1String(column));
}

derivation::FieldText TestPages::fieldText() const
{
    // Reads the editor at each call, not a snapshot, and captures this, so the reader must not
    // outlive the part.
    return [this](const QString &column) { return editor_.fieldText(column); };
}

void TestPages::showFirstPage()
{
    editor_.pages()->setCurrentIndex(0);
}

bool TestPages::showRefusal(const gridtexts::Outcome &outcome, QTableWidget *grid)
{
    return ShowRefusal(editor_, outcome, grid);
}

bool ShowRefusal(VerificationEditor &editor, const gridtexts::Outcome &outcome, QTableWidget *grid)
{
    if (outcome.ok)
        return true;
    // A quiet reading gets the plain answer false: no count, no message, no change of page or
    // focus.
    if (editor.readingQuietly())
        return false;
    // Counted even when the message is empty, because runComputation relies on the count and not
    // on what was shown.
    editor.noteRefusal();
    if (!outcome.message.isEmpty())
        ShowInfo(outcome.message);
    if (outcome.firstPage)
        editor.pages()->setCurrentIndex(0);
    // The page that holds a control, however deep in its groups, comes to the front.
    const auto showPageOf = [&editor](const QWidget *control) {
        // A negative index means that no page holds the control; the current page then stays.
        if (const int page = editor.pageOf(control); page >= 0)
            editor.pages()->setCurrentIndex(page);
    };
    if (!outcome.field.isEmpty()) {
        if (QWidget *control = editor.control(outcome.field)) {
            if (!outcome.firstPage)
                showPageOf(control);
            control->setFocus();
        }
    }
    // Comes after the field, so when an outcome names both, the grid's page ends up in front. A
    // negative row or column means that no cell is named.
    if (grid && outcome.row >= 0 && outcome.column >= 0) {
        showPageOf(grid);
        grid->setCurrentCell(outcome.row, outcome.column);
        // What the operator types next goes into the cell named, not into a field of the same
        // page typed before it (the zero readings beside the sensor's grid).
        if (outcome.field.isEmpty())
            grid->setFocus();
    }
    return false;
}
