#pragma once
// The editor of one verification record, the same class for every module: a fixed-size modal
// window with the record's title panel, the page "基本信息" (device, customer, range, the single
// standard and the standards list), the module's own test pages, and the page "结论及其它信息"
// (environment, adjustment, insulation, dates, persons, conclusion, verifying organisation,
// remark). Loading, numbering, defaults, copying and the one-transaction save are the record
// store's; the editor moves values between its controls and the record.
//
// Report bindings. Every bound control carries the component name of its field as its object
// name (RzDBEdit3 for zsbh, RzDBButtonEdit2 for sbmc, RzDBCheckBox1 for cjd, ... as listed in
// CommonEditorFields and the module's configuration), and a dynamic property "Tag" (int):
// - a labelled control and the QLabel naming it share one Tag greater than 0 (zsbh 101, ...);
// - a check box carries a Tag of its own (cjd 511, ...) and has no label;
// - the standards grid (object name "DBGridEh2") carries Tag 901, as data-grid columns offered
//   for binding do; its bindable columns are mc, xh, lc, jddj, zhbh, zhyxq (bh is not);
// - controls without a Tag (or Tag 0) are not offered for binding.
// The names and Tags are a stored file format (the bb table's lt1): never rename them.
#include "computed_results.h"
#include "grid_texts.h"
#include "record_store.h"
#include "unsaved_work.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QSqlRecord>
#include <QSet>
#include <QSqlQuery>

#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QBoxLayout;
class QToolButton;

class VerificationEditor : public QDialog {
    Q_OBJECT
public:
    static constexpr int kGridTag = 901;        // data-grid columns offered for binding
    static constexpr int kClientWidth = 946;
    static constexpr int kClientHeight = 653;

    explicit VerificationEditor(const VerificationConfig &config, QWidget *parent = nullptr);
    ~VerificationEditor() override;

    // Set by the list before the editor is shown: 0 a new record (a copy of RecordId when it
    // is above 0), 1 edit RecordId, 99 view RecordId only.
    int RecordId = 0;
    int EditMode = 0;

    const VerificationConfig &config() const { return store_.config(); }
    // The module's derivation (VerificationConfig::derive), or the one its test pages set for this
    // editor (a derivation that stands on routines the pages were given, such as property tables).
    const derivation::Derive &figureDerivation() const { return derive_ ? derive_ : config().derive; }
    void setDerivation(derivation::Derive derive) { derive_ = std::move(derive); }
    VerificationRecord &record() { return record_; }
    // The organisation printed on the record (jddwxx row of jddwxxid).
    QSqlQuery q_dw;
    MemoryTable *R_bzj() const { return record_.standards.get(); }
    // A module's memory table by its name ("r_temp") or its table ("szwd_sub1").
    MemoryTable *memoryTable(const QString &name) const { return record_.reading(name, config()); }

    // --- operations -----------------------------------------------------------------------
    void InitEditor();
    bool LoadRecord();
    bool SaveRecord();
    void CancelRecord();
    void AddStandard();
    void PickStandard();
    void PickDevice();
    void PickCustomer();
    void PickManufacturer();
    void PickVerifier();
    void PickChecker();
    // The issuer (sbbh) from the personnel, where a module keeps the issuer there.
    void PickIssuer();
    void PickVerifyingUnit();
    void PickPreviousPlace();
    void PickPreviousBasis();
    // A task box (0 检定, 1 校准, 2 检测) was clicked.
    void SetTaskKind(int box);
    // The skeleton's form (leaving jddj) under the module's gate, or under the gate given.
    void ApplyClassToVerdicts();
    void ApplyClassToVerdicts(VerdictGate gate);
    // The class was written by the program, not typed (a class list replaced, a record loaded,
    // a number tidied): the verdict items follow it under the gate a load uses, so that none
    // offers an earlier class. setFieldText calls it for the class column.
    void ClassRewritten();
    void SetValidUntil();
    void ShiftValidUntil(bool later);
    // unitChanged: the unit, not a limit, changed (the form may differ).
    void ComposeRangeText(bool unitChanged = false);
    // The record's fields, its standards and readings, or a grid of its pages changed since
    // the record was loaded: the close box asks before throwing them away (the program's one
    // guard of unsaved work).
    bool HasUnsavedChanges() const;

    // --- controls -------------------------------------------------------------------------
    // The bound control of a column, or nullptr.
    QWidget *control(const QString &column) const { return controls_.value(column); }
    // The label naming a column's control on the editor's pages, or nullptr.
    QLabel *label(const QString &column) const { return labels_.value(column); }
    QString fieldText(const QString &column) const;
    void setFieldText(const QString &column, const QString &text);
    // The picker button of a field ("sbmc", "dwmc", ...), or nullptr.
    QAction *pickAction(const QString &column) const { return pickActions_.value(column); }
    // The button and the unit label a field has beside its control (EditorField), or nullptr.
    QPushButton *fieldButton(const QString &column) const { return fieldButtons_.value(column); }
    QLabel *unitLabel(const QString &column) const { return unitLabels_.value(column); }
    QTabWidget *pages() const { return pages_; }
    // The index of the page that holds a control, however deep in its groups; -1 for none.
    int pageOf(const QWidget *control) const;
    QTableView *standardsGrid() const { return standardsGrid_; }
    QToolButton *navigatorButton(int index) const; // 0 insert, 1 delete, 2 edit, 3 post, 4 cancel
    QPushButton *saveButton() const { return save_; }
    QPushButton *cancelButton() const { return cancel_; }
    QPushButton *designButton() const { return design_; }
    QToolButton *printButton() const { return print_; }
    // The right-hand side of the editor, where the report designer docks.
    QBoxLayout *designDock() const { return dock_; }
    QComboBox *verdictBox() const;

    // For module pages: adds a page before "结论及其它信息", and binds a control the module
    // created itself to a column (named and tagged as the field says).
    void addTestPage(QWidget *page, const QString &title);
    void bindControl(const EditorField &field, QWidget *widget);

    // A grid whose cells hold numbers registers the description of those cells as it is built.
    // A save first checks the number fields (EditorField::holds) and every registered grid on a
    // page the record shows and refuses the first entry that holds no number at its place, in
    // the computation's words, saving nothing; then the module reads its grids.
    // The description as the record's fields stand at the save (a duplex gauge names its
    // pointers, a record's cycles give the columns, a point's name is the grid's text).
    using NumberDescription = std::function<gridtexts::NumberCells()>;
    void addNumberGrid(QTableWidget *grid, const gridtexts::NumberCells &description);
    void addNumberGrid(QTableWidget *grid, NumberDescription description);
    // The words that name a field to the operator: its label on one line ("量程上限").
    QString fieldName(const QString &column) const;
    // The registered grids in their order, and the description of one as it stands (none for a
    // grid not registered).
    QList<QTableWidget *> numberGrids() const;
    std::optional<gridtexts::NumberCells> numberCells(const QTableWidget *grid) const;

    // Results stored beside readings are the results of those readings. A computation of a
    // page's readings that went through (it refused nothing) makes the readings and results
    // its page shows (the reading tables and computed fields of the configuration) those the
    // results belong to, as loading a record does; a save refuses a row whose readings changed
    // since then (typed, handed back by a run) while its results did not, names the
    // computation to press and brings its page forward. onPage: the page or a control on it.
    // The fields that hold a number or a listed value count as inputs of every computation of
    // the module (the range, the class, the resolution, an allowance, a format), but for the
    // results (EditorField::result, the computed fields' readings and results, and any field a
    // computation was seen to write): a save refuses results, not blank and as they were, whose
    // computation ran (or which were loaded) with another value of an input, naming the field
    // and the computation and bringing the computation's page forward.
    // False when the grids could not be read back (the operator has been told why).
    bool ResultsComputed(const QWidget *onPage);
    // Around a computation's work: the inputs before it, and the fields it wrote, learnt as its
    // results once it ends. A computation that refused writes nothing: whatever it wrote before
    // it stopped (fields, cells, rows) is put back as it stood when the computation started, so
    // that no result of a stopped computation is saved beside readings it was not computed from.
    // onPage: the page or the button the computation belongs to; the fields it writes are learnt
    // as that computation's.
    void ComputationStarts(const QWidget *onPage = nullptr);
    void ComputationEnds(bool refused = false);
    // The points of a page were set again, its rows replaced: the fields a computation of the
    // page worked from the rows that are gone (seen written by it, declared as the derived
    // fields of a table shown on the page, or result fields the page itself shows) are emptied,
    // so that no result stands beside rows it was not worked from; but those the points wrote
    // themselves (`setByPoints`). onPage: the page.
    void PointsSetAgain(const QWidget *onPage, const QSet<QString> &setByPoints = {});
    // Around the work of a button (a computation, 检定点设定, a run): for a module with a
    // derivation, what the button writes is its work, never a figure typed by hand. A nested
    // call is part of the outer one.
    void ButtonStarts();
    void ButtonEnds();
    // The record as its save would store it now: the fields as the controls show them and the
    // grids read back (quietly), the memory tables left as they were; none when a grid cannot
    // be read back.
    std::optional<derivation::StoredRecord> workAsStored();
    // Every refusal a rule of the editor shows (ShowRefusal) is counted, so that a caller can
    // tell a computation that went through from one that stopped.
    void noteRefusal() { ++refusals_; }
    int refusalCount() const { return refusals_; }
    // While the editor reads its grids back only to look at what was typed, a rule that would
    // refuse says nothing (ShowRefusal does nothing): the save tells it when it matters.
    bool readingQuietly() const { return quiet_ > 0; }
    // Readings and results row by row (or group by group), and the inputs, as a save compares them.
    using ComputedRows = computedresults::Rows;

Q_SIGNALS:
    // Esc does not close the editor; the report designer hides its field window on it.
    void escapePressed();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    QWidget *makeControl(const EditorField &field, QWidget *parent);
    QWidget *buildFieldGrid(FieldPage page, QWidget *parent);
    // The control of a field with its unit label, button and note beside it.
    QWidget *besideControl(const EditorField &field, QWidget *control, QWidget *parent);
    QWidget *buildBasicPage();
    QWidget *buildConclusionPage();
    QWidget *buildVerifyingUnit(QWidget *parent);
    void wireFieldLogic();
    void fillControls();
    void collectControls();
    void showVerifyingUnit();
    void applyGraduationList();
    void commitStandardsEditor();
    // The single standard's row in the standards list's columns, when a report lists it.
    std::optional<QStringList> singleStandard() const;
    void copyInto(const QSqlRecord &from, const QList<QPair<QString, QString>> &mapping);
    // Everything of the record the operator can change, as text keyed by each part's name (a
    // field's column, a grid's object name), to tell whether it changed.
    WorkSnapshot contentSnapshot() const;
    // Every number field and format field the record shows holds a number or a format its
    // list offers, and every registered grid on a shown page holds numbers where its
    // description says; else the first entry that does not is shown with the refusal. Numbers
    // that pass lose the blanks typed around them.
    bool numbersSavable();
    bool fieldNumbersSavable();
    bool gridNumbersSavable();
    // The readings and results of a reading table that has computed columns, row by row, or of
    // computed fields as one row; and the control that shows them (the grid, the first result).
    ComputedRows computedRows(const DetailTable &table) const;
    ComputedRows computedRows(const VerificationConfig::ComputedFields &fields) const;
    QWidget *computedPlace(const DetailTable &table) const;
    QWidget *computedPlace(const VerificationConfig::ComputedFields &fields) const;
    // The readings and results shown on a page (every page for -1) are those the results belong
    // to; those of the named computation only when one is named. False when none was remembered.
    bool rememberComputed(int page, const QString &computation = {});
    // No row holds results computed from other readings than its own; else the computation
    // is named and its page brought forward.
    bool resultsCurrent();

    RecordStore store_;
    VerificationRecord record_;
    bool loaded_ = false;
    bool filling_ = false;
    bool closed_ = false;
    UnsavedWorkGuard *unsaved_ = nullptr;
    QHash<QString, QWidget *> controls_;
    QHash<QString, QLabel *> labels_;
    QHash<QString, QAction *> pickActions_;
    QHash<QString, QPushButton *> fieldButtons_;
    QHash<QString, QLabel *> unitLabels_;
    QHash<QString, QLineEdit *> unitFields_;
    QLineEdit *titleNumber_ = nullptr;
    QTabWidget *pages_ = nullptr;
    int conclusionIndex_ = -1;
    QTableView *standardsGrid_ = nullptr;
    QList<QToolButton *> navigator_;
    QPushButton *save_ = nullptr;
    QPushButton *cancel_ = nullptr;
    QBoxLayout *dock_ = nullptr;
    QPushButton *design_ = nullptr;
    QToolButton *print_ = nullptr;
    struct NumberGrid {
        QTableWidget *grid = nullptr;
        NumberDescription description;
    };
    QList<NumberGrid> numberGrids_;
    // By reading table ("rows:" memory name) and computed fields ("fields:" results): the
    // readings and results as the results were last computed or loaded.
    QHash<QString, ComputedRows> computedFrom_;
    // The inputs' columns now, and their values; the values when a computation started, and the
    // columns computations were seen to write.
    QStringList inputColumns() const;
    QHash<QString, QString> inputValues() const;
    QHash<QString, QString> inputsBefore_;
    // What a computation may write, as it stood when the computation started.
    struct WorkState {
        QSqlRecord master;
        QHash<QString, QString> fields;
        QList<QList<QStringList>> rows; // the reading tables' rows, in the configuration's order
        struct GridState {
            QPointer<QTableWidget> grid;
            int rowCount = 0, columnCount = 0;
            QList<QStringList> cells;
        };
        QList<GridState> grids;
    };
    WorkState workState() const;
    void WorkStarts();
    void WorkEnds(bool refused);
    void restoreWork(const WorkState &state);
    std::optional<WorkState> beforeComputation_;
    int computationDepth_ = 0;
    QSet<QString> writtenSeen_;
    // The fields each computation (by its page or button) was seen to write, and the one running.
    QHash<const QWidget *, QSet<QString>> writtenOn_;
    const QWidget *computingOn_ = nullptr;
    int refusals_ = 0;

    // Results typed by hand stand for the readings and inputs beside them as they were when
    // typed. The editor looks at the work before each thing the operator types (a cell's editor
    // opening, a key in a field), after every change once the event in hand is done, before a
    // computation and at a save: a row whose results changed since it last looked was typed
    // with the readings and inputs it holds now, which its results are taken to belong to, so
    // that a reading or input changed after them is refused at the save like one changed after
    // a computation.
    void watchHandEdits();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void noticeLater();
    void noticeTypedResults();
    // Reads the grids back into the memory tables quietly, runs `look` on what they hold then,
    // and puts the memory tables back as they were; false when a grid cannot be read back.
    bool readGridsAside(const std::function<void()> &look);
    // The rows of every computation as a save reads them from the grids, the memory tables left
    // as they were; none when a grid cannot be read back.
    std::optional<QHash<QString, ComputedRows>> lookAtWork();
    QHash<QString, ComputedRows> seen_;
    bool watching_ = false, noticing_ = false, noticePending_ = false;
    int quiet_ = 0;

    // A module with a derivation (VerificationConfig::derive): 保存 compares every figure it
    // gives with the record about to be stored. A figure that agrees passes; one that differs
    // stands only as the operator typed it (or as the record was loaded) while the derivation
    // still gives for its place what it gave then; anything else is refused naming the button
    // that writes it, its page brought forward.
    bool figuresAgree();
    bool refuseFigure(const derivation::Figure &figure);
    // The typing the editor watches (watchHandEdits): a place whose text changed since the last
    // look, and not by a button, was typed with what the derivation gives now.
    void noticeTypedFigures();
    // After a button's work: its places hold its work, no longer anything typed.
    void figuresWrittenByButton();
    // After a load: the figures of a stored record stand as loaded.
    void figuresLoaded();
    void forgetTypedIn(const QString &table);
    // A figure of the derivation in this field holds what a button (or the load) put there, not
    // what the operator typed.
    bool writtenByButton(const QString &column);
    struct TypedFigure {
        QString text;
        std::optional<QString> derived; // none: the derivation gave nothing for the place then
        bool loaded = false;            // as the record was loaded, not typed
    };
    QHash<derivation::Place, TypedFigure> typedFigures_;
    // Rows of a reading table that went since the last button (a point's first cell emptied),
    // with what was typed in them, by column.
    struct RemovedRow {
        QStringList cells;
        QHash<QString, TypedFigure> typed;
    };
    QHash<QString, QList<RemovedRow>> removedRows_;
    std::optional<derivation::StoredRecord> figuresSeen_;
    derivation::Derive derive_;
    int buttonDepth_ = 0;
};
