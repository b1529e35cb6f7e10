/*
 * Builds a fixed-size dialog from a VerificationConfig and carries one verification record from
 * the store into its controls and back. The constructor creates and wires the controls, the first
 * show loads the record, and SaveRecord collects the controls and grids, checks numbers and
 * results, and stores them. The registry controls_, keyed by column name, joins the two ends:
 * fieldText and setFieldText go through it and fall back on record_ for a column with no control.
 * Alongside, the editor remembers which readings and inputs each result was worked from, so that a
 * save can refuse results that no longer match. That bookkeeping depends on computations being
 * bracketed by ComputationStarts and ComputationEnds, and on filling_ being raised while values
 * are loaded or restored.
 */
#include "verification_editor.h"

#include "dblink.h"
#include "dialog_parts.h"
#include "icons.h"
#include "numtext.h"
#include "publicfun.h"
#include "report_fields.h"
#include "calibrator_state.h"
#include "computed_results.h"
#include "grid_texts.h"
#include "test_pages.h"
#include "verification_hooks.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Each pair is a label and its control, so a row has 3 * 2 = 6 grid columns; a memo takes column 0
// for its label and the other 5 for itself.
constexpr int kFieldPairsPerRow = 3;
const QString kRecordGoneOnSave = QStringLiteral("该记录已不存在（可能已在别处删除），没有保存！");
constexpr int kLeaveRemoteCommand = 25; // binary family: leave remote operation
using reportfields::kTagProperty;
// Dynamic property put on a memo by setFieldText when the text given to it has CR LF line ends.
// QPlainTextEdit returns plain LF, so fieldText needs this mark to give the line ends back as they
// came.
const char kCrLfProperty[] = "CrLfLines";

// The verifying organisation shown read-only on the last page (columns of jddwxx).
struct UnitField {
    // Serves as the key in unitFields_ and as the column name asked of the query in
    // showVerifyingUnit.
    const char *column;
    const char *objectName;
    const char *label;
    int tag;
};
// The order counts: buildVerifyingUnit lays the entries out three to a row and gives the pick icon
// to the first one, whose key "dwmc" wireFieldLogic looks up.
constexpr UnitField kUnitFields[] = {
    {"dwmc", "RzDBButtonEdit5", "检定单位", 301}, {"dwdz", "RzDBEdit44", "单位地址", 302},
    {"lxdh", "RzDBEdit45", "电话", 303},          {"cz", "RzDBEdit46", "传真", 304},
    {"mail", "RzDBEdit47", "邮箱", 305},          {"sqh", "RzDBEdit48", "授权证书", 306},
};

// Stands for "no date". It is the minimum of the date controls, which makes them show their blank
// special text, and fieldText turns it back into an empty string.
const QDateTime kNoDate(QDate(1900, 1, 1), QTime(0, 0));

QLabel *tagLabel(const QString &text, int tag, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty(kTagProperty, tag);
    return label;
}

} // namespace

// The order of the steps matters: tables before the pages that show them, built-in pages before
// the module's pages, and the wiring after both. No record is read here; that waits for the first
// show, so RecordId and EditMode can still be set after construction.
VerificationEditor::VerificationEditor(const VerificationConfig &config, QWidget *parent)
    : QDialog(parent)
    , store_(config)
{
    setObjectName(config.editorName);
    setWindowTitle(config.editorCaption);
    if (!config.noPickControls.isEmpty())
        setProperty(reportfields::kNoPickControlsProperty, config.noPickControls);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);
    // Comes before the pages are built because buildBasicPage hands record_.standards to the grid
    // as its model.
    store_.PrepareTables(record_);

    // The record on the left; the report designer docks on the right while it is open.
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(4, 4, 4, 4);
    outer->addLayout(layout, 1);
    dock_ = new QVBoxLayout;
    dock_->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(dock_);

    // Title panel: the module's name and the record number.
    auto *title = new QHBoxLayout;
    auto *caption = new QLabel(config.editorCaption.trimmed(), this);
    QFont captionFont = caption->font();
    captionFont.setBold(true);
    captionFont.setPointSize(captionFont.pointSize() + 4);
    caption->setFont(captionFont);
    title->addWidget(caption);
    title->addStretch();
    // Title fields sit in a plain row beside the caption, outside pages_, so pageOf gives -1 for
    // them.
    for (const EditorField &field : config.fields) {
        if (field.page != FieldPage::Title)
            continue;
        title->addWidget(tagLabel(field.label, field.tag, this));
        title->addWidget(makeControl(field, this));
    }
    layout->addLayout(title);

    pages_ = new QTabWidget(this);
    pages_->addTab(buildBasicPage(), QStringLiteral("基本信息"));
    // Kept because addTestPage inserts module pages in front of this tab and moves the index
    // along.
    conclusionIndex_ = pages_->addTab(buildConclusionPage(), QStringLiteral("结论及其它信息"));
    layout->addWidget(pages_, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    design_ = new QPushButton(QStringLiteral("报表设计"), this);
    print_ = new QToolButton(this);
    print_->setText(QStringLiteral("打印"));
    print_->setIcon(Tfmico::instance()->icon(Tfmico::Print));
    print_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    print_->setPopupMode(QToolButton::InstantPopup);
    print_->setMenu(new QMenu(print_));
    save_ = new QPushButton(Tfmico::instance()->icon(Tfmico::Save), QStringLiteral("保存"), this);
    cancel_ = new QPushButton(Tfmico::instance()->icon(Tfmico::Cancel), QStringLiteral("不保存"), this);
    // Return ends typing in a field or a cell; no button of the editor (nor of a page) takes it.
    KeepReturnFromButtons(this);
    buttons->addWidget(save_);
    buttons->addWidget(cancel_);
    buttons->addWidget(design_);
    buttons->addWidget(print_);
    layout->addLayout(buttons);
    connect(save_, &QPushButton::clicked, this, [this] { SaveRecord(); });
    // Esc does not close the editor (the report designer takes it): only the close box asks.
    unsaved_ = new UnsavedWorkGuard(this, [this] { return contentSnapshot(); }, [this] { return SaveRecord(); },
                                    false);
    connect(cancel_, &QPushButton::clicked, this, &VerificationEditor::CancelRecord);

    // Works only once the pages exist, since verdictBox looks the control up in controls_.
    if (QComboBox *verdicts = verdictBox())
        verdicts->addItems(config.verdictItems);
    InitEditor();
    // Runs before wireFieldLogic, which looks each control up once: a control bound after that
    // call would get none of its connections.
    if (config.addTestPages)
        config.addTestPages(*this);
    // A listed field is picked: a typed number format would reach the grids it formats before a
    // save could refuse it. A stored value still shows as it was.
    for (const EditorField &field : config.fields)
        if (auto *box = qobject_cast<QComboBox *>(control(field.column));
            box && box->lineEdit() && field.holds == FieldHolds::Listed)
            box->lineEdit()->setReadOnly(true);
    // From here on edits trigger follow-up writes such as the valid-until date and the range text;
    // loading holds these back with filling_.
    wireFieldLogic();
    if (Hooks().attachToEditor)
        Hooks().attachToEditor(*this);
}

// The signals of this editor's children are connected with this as receiver or context object, so
// one wildcard disconnect per descendant removes slot and lambda connections alike before the
// members they use are gone.
VerificationEditor::~VerificationEditor()
{
    // The controls die after this part of the editor; a focused edit would still report
    // "editing finished" to it.
    for (QObject *child : findChildren<QObject *>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

// Creates the widget for the field's kind and registers it through bindControl, so each control
// made here can be reached by its column name. Placing it in a layout is left to the caller.
QWidget *VerificationEditor::makeControl(const EditorField &field, QWidget *parent)
{
    QWidget *widget = nullptr;
    switch (field.kind) {
    case FieldKind::Edit:
        widget = new QLineEdit(parent);
        break;
    case FieldKind::ButtonEdit: {
        auto *edit = new QLineEdit(parent);
        QAction *pick = edit->addAction(Tfmico::instance()->icon(Tfmico::Search), QLineEdit::TrailingPosition);
        pick->setToolTip(QStringLiteral("选择"));
        // Keyed by column so that wireFieldLogic can connect the icon to its picker.
        pickActions_.insert(field.column, pick);
        widget = edit;
        break;
    }
    case FieldKind::Combo: {
        auto *combo = new QComboBox(parent);
        // Editable so that a stored value missing from the items can still be shown. The
        // constructor later makes the text read-only for Listed fields, which leaves picking
        // possible but not typing.
        combo->setEditable(true);
        combo->addItems(field.items);
        widget = combo;
        break;
    }
    case FieldKind::Check:
        // The check box carries the label itself, which is why buildFieldGrid makes no separate
        // label for this kind.
        widget = new QCheckBox(field.label, parent);
        break;
    case FieldKind::Date: {
        auto *date = new QDateTimeEdit(parent);
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        date->setCalendarPopup(true);
        date->setMinimumDateTime(kNoDate);
        // The special text appears when the date equals the minimum, kNoDate. It is one blank and
        // not an empty string, because Qt switches the feature off for an empty string.
        date->setSpecialValueText(QStringLiteral(" "));
        widget = date;
        break;
    }
    case FieldKind::Memo: {
        auto *memo = new QPlainTextEdit(parent);
        memo->setFixedHeight(48);
        widget = memo;
        break;
    }
    }
    bindControl(field, widget);
    return widget;
}

// Registers a widget as the control of the field's column. One column holds one control: binding a
// second widget to the same column replaces the first in controls_, and loading and saving then
// use the later one.
void VerificationEditor::bindControl(const EditorField &field, QWidget *widget)
{
    widget->setObjectName(field.objectName);
    widget->setProperty(kTagProperty, field.tag);
    controls_.insert(field.column, widget);
}

// Lays out the fields of one page in configuration order, three label and control pairs to a row.
// The cursor is row and pair; a pair starts at grid column pair * 2. Fields belonging to other
// pages are skipped without using up a place.
QWidget *VerificationEditor::buildFieldGrid(FieldPage page, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    int row = 0;
    int pair = 0;
    // Moves on only when the current row already holds something, so a memo that follows a full
    // row, or another memo, leaves no empty line.
    auto nextRow = [&] {
        if (pair > 0) {
            ++row;
            pair = 0;
        }
    };
    for (const EditorField &field : config().fields) {
        if (field.page != page)
            continue;
        // The label comes before its control: the report designer takes a field's caption
        // from the first component that carries its Tag.
        QLabel *label = field.kind == FieldKind::Check ? nullptr : tagLabel(field.label, field.tag, box);
        QWidget *widget = makeControl(field, box);
        if (label) {
            // The label is kept by column as well, so that it can be found from the field's name
            // later.
            label->setBuddy(widget);
            labels_.insert(field.column, label);
        }
        if (field.kind == FieldKind::Memo) {
            nextRow();
            grid->addWidget(label, row, 0);
            // Spans 3 * 2 - 1 = 5 columns, up to the right edge of the row.
            grid->addWidget(widget, row, 1, 1, kFieldPairsPerRow * 2 - 1);
            ++row;
            continue;
        }
        if (field.kind == FieldKind::Check) {
            // Takes both columns of the pair, since there is no label to fill the first.
            grid->addWidget(widget, row, pair * 2, 1, 2);
        } else {
            grid->addWidget(label, row, pair * 2);
            // A field with a unit, a button or a note gets the holder from besideControl. This
            // test comes first, so a "jsrq" field configured with one of these gets no up and down
            // buttons.
            if (field.unitLabel || !field.button.isEmpty() || !field.note.isEmpty()) {
                grid->addWidget(besideControl(field, widget, box), row, pair * 2 + 1);
            } else if (field.column == QLatin1String("jsrq")) {
                // The spin buttons beside the valid-until date move it by the module's step.
                auto *holder = new QWidget(box);
                auto *line = new QHBoxLayout(holder);
                line->setContentsMargins(0, 0, 0, 0);
                line->addWidget(widget, 1);
                auto *up = new QToolButton(holder);
                up->setArrowType(Qt::UpArrow);
                up->setObjectName(QStringLiteral("jsrqLater"));
                auto *down = new QToolButton(holder);
                down->setArrowType(Qt::DownArrow);
                down->setObjectName(QStringLiteral("jsrqEarlier"));
                line->addWidget(up);
                line->addWidget(down);
                line->addWidget(new QLabel(config().shiftMonths == 6 ? QStringLiteral("（加减半年）")
                                                                     : QStringLiteral("（加减%1个月）").arg(config().shiftMonths),
                                           holder));
                connect(up, &QToolButton::clicked, this, [this] { ShiftValidUntil(true); });
                connect(down, &QToolButton::clicked, this, [this] { ShiftValidUntil(false); });
                grid->addWidget(holder, row, pair * 2 + 1);
            } else {
                grid->addWidget(widget, row, pair * 2 + 1);
            }
        }
        // The third pair closes the row: seven plain fields end up in rows 0, 0, 0, 1, 1, 1 and 2.
        if (++pair == kFieldPairsPerRow) {
            ++row;
            pair = 0;
        }
    }
    // The spare height goes to a row below the last used one, which keeps the fields together at
    // the top.
    grid->setRowStretch(row + 1, 1);
    return box;
}

// Puts a control on one line with its optional unit, button and note, in that order. Adding the
// control to the holder's layout also reparents it to the holder, so pageOf still finds its page
// by walking up the parents.
QWidget *VerificationEditor::besideControl(const EditorField &field, QWidget *control, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    line->addWidget(control, 1);
    if (field.unitLabel) {
        auto *unit = new QLabel(holder);
        unit->setObjectName(field.column + QStringLiteral("Unit"));
        // Created without text; the map lets the unit be written later by column name.
        unitLabels_.insert(field.column, unit);
        line->addWidget(unit);
    }
    if (!field.button.isEmpty()) {
        auto *button = new QPushButton(field.button, holder);
        button->setObjectName(field.column + QStringLiteral("Button"));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Return in a field
        // would then press one.
        button->setAutoDefault(false);
        fieldButtons_.insert(field.column, button);
        line->addWidget(button);
    }
    if (!field.note.isEmpty()) {
        // A hint, not a value: small and grey, wrapped within the field's room.
        auto *note = new QLabel(field.note, holder);
        note->setObjectName(field.column + QStringLiteral("Note"));
        note->setWordWrap(true);
        note->setStyleSheet(QStringLiteral("color: gray"));
        QFont small = note->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        note->setFont(small);
        line->addWidget(note, 1);
    }
    return holder;
}

// Builds the field grid, the navigator bar and the table of standards. The parts are made whether
// or not the module shows the list, so other methods may use standardsGrid_ and navigator_ without
// a check.
QWidget *VerificationEditor::buildBasicPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(buildFieldGrid(FieldPage::Basic, page));

    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("（根据报表或任务需求，可以选择单个或下面的列表）"), page));
    bar->addStretch();
    auto *add = new QPushButton(QStringLiteral("选择"), page);
    add->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, &VerificationEditor::AddStandard);
    bar->addWidget(add);
    // The order is fixed: insert, delete, edit, post, cancel. InitEditor writes the captions by
    // the same positions, and the connections below use them too.
    for (int i = 0; i < 5; ++i) {
        auto *button = new QToolButton(page);
        navigator_ << button;
        bar->addWidget(button);
    }
    layout->addLayout(bar);

    standardsGrid_ = new QTableView(page);
    standardsGrid_->setObjectName(QStringLiteral("DBGridEh2"));
    standardsGrid_->setProperty(kTagProperty, kGridTag);
    // The view gets a model already here; LoadRecord sets it again from the loaded record.
    standardsGrid_->setModel(record_.standards.get());
    standardsGrid_->verticalHeader()->setDefaultSectionSize(22);
    standardsGrid_->setMinimumHeight(110);
    layout->addWidget(standardsGrid_, 1);
    // Hidden rather than left out, because the connections below call navigator_.at(0) to
    // navigator_.at(4), which needs all five buttons to exist.
    if (!config().showStandardsList) {
        add->hide();
        for (QToolButton *button : std::as_const(navigator_))
            button->hide();
        standardsGrid_->hide();
        layout->addStretch(1);
    }

    connect(navigator_.at(0), &QToolButton::clicked, this, [this] {
        // The new row is made current at once, so that the edit and delete buttons act on it.
        const int row = R_bzj()->insertPending();
        standardsGrid_->setCurrentIndex(R_bzj()->index(row, 0));
    });
    connect(navigator_.at(1), &QToolButton::clicked, this, [this] {
        // The navigator deletes without asking.
        const QModelIndex current = standardsGrid_->currentIndex();
        if (current.isValid())
            R_bzj()->removeRowAt(current.row());
    });
    connect(navigator_.at(2), &QToolButton::clicked, this, [this] {
        const QModelIndex current = standardsGrid_->currentIndex();
        if (current.isValid()) {
            R_bzj()->beginEdit(current.row());
            standardsGrid_->edit(current);
        }
    });
    connect(navigator_.at(3), &QToolButton::clicked, this, [this] {
        // Text still in an open cell editor has not reached the row yet; without this step it
        // would be missing from what is posted.
        commitStandardsEditor();
        R_bzj()->post();
    });
    connect(navigator_.at(4), &QToolButton::clicked, this, [this] {
        // Closes an open cell editor first, so that it has no text left to hand to the row after
        // the cancel.
        commitStandardsEditor();
        R_bzj()->cancel();
    });
    return page;
}

// Read-only fields for the verifying organisation. They go into unitFields_ and not into
// controls_, so collectControls does not write them to the record; what the record keeps is the id
// in "jddwxxid".
QWidget *VerificationEditor::buildVerifyingUnit(QWidget *parent)
{
    auto *group = new QGroupBox(QStringLiteral("检定单位信息"), parent);
    auto *grid = new QGridLayout(group);
    int i = 0;
    for (const UnitField &field : kUnitFields) {
        QLabel *label = tagLabel(QString::fromUtf8(field.label), field.tag, group);
        auto *edit = new QLineEdit(group);
        edit->setObjectName(QLatin1String(field.objectName));
        edit->setProperty(kTagProperty, field.tag);
        edit->setReadOnly(true);
        unitFields_.insert(QLatin1String(field.column), edit);
        if (i == 0) {
            QAction *pick = edit->addAction(Tfmico::instance()->icon(Tfmico::Search), QLineEdit::TrailingPosition);
            pickActions_.insert(QLatin1String(field.column), pick);
        }
        // With three pairs to a row, entry 4 (the fifth) lands in row 4 / 3 = 1, at columns 2 and
        // 3.
        grid->addWidget(label, i / kFieldPairsPerRow, (i % kFieldPairsPerRow) * 2);
        grid->addWidget(edit, i / kFieldPairsPerRow, (i % kFieldPairsPerRow) * 2 + 1);
        ++i;
    }
    return group;
}

// The field grid gets the stretch, so the verifying unit's box stays at the bottom of the page.
QWidget *VerificationEditor::buildConclusionPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(buildFieldGrid(FieldPage::Conclusion, page), 1);
    layout->addWidget(buildVerifyingUnit(page));
    return page;
}

// Inserts a module page just before the conclusion page, so pages stand in the order of the calls.
// With the basic page at 0 and the conclusion at 1, the first call inserts at 1 and sets
// conclusionIndex_ to 2; the next inserts at 2 and sets it to 3.
void VerificationEditor::addTestPage(QWidget *page, const QString &title)
{
    conclusionIndex_ = pages_->insertTab(conclusionIndex_, page, title) + 1;
}

QToolButton *VerificationEditor::navigatorButton(int index) const
{
    // Gives nullptr for an index outside the list instead of asserting.
    return navigator_.value(index);
}

// Gives nullptr when the module has no "jdjl" field or shows it as something other than a combo
// box; callers test for that.
QComboBox *VerificationEditor::verdictBox() const
{
    return qobject_cast<QComboBox *>(control(QStringLiteral("jdjl")));
}

void VerificationEditor::InitEditor()
{
    const QStringList captions{QStringLiteral("新增 "), QStringLiteral("删除 "), QStringLiteral("修改 "),
                               QStringLiteral("保存 "), QStringLiteral("撤销 ")};
    // Writes the captions in the order in which buildBasicPage created the buttons.
    for (int i = 0; i < navigator_.size(); ++i) {
        navigator_.at(i)->setText(captions.value(i));
        navigator_.at(i)->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
}

// Connects controls to follow-up logic by column name. A module without some of these columns
// simply gets fewer connections, which is why each lookup is tested. It is meant to run once,
// after the controls exist; a second run would connect them twice.
void VerificationEditor::wireFieldLogic()
{
    const QList<QPair<QString, void (VerificationEditor::*)()>> pickers{
        {QStringLiteral("bzbmc"), &VerificationEditor::PickStandard},
        {QStringLiteral("sbmc"), &VerificationEditor::PickDevice},
        {QStringLiteral("wtdw"), &VerificationEditor::PickCustomer},
        {QStringLiteral("zzcj"), &VerificationEditor::PickManufacturer},
        {QStringLiteral("jdry"), &VerificationEditor::PickVerifier},
        {QStringLiteral("fhry"), &VerificationEditor::PickChecker},
        {QStringLiteral("sbbh"), &VerificationEditor::PickIssuer}, // where sbbh holds the issuer
        {QStringLiteral("dwmc"), &VerificationEditor::PickVerifyingUnit},
        {QStringLiteral("jddd"), &VerificationEditor::PickPreviousPlace},
        {QStringLiteral("yjwj"), &VerificationEditor::PickPreviousBasis},
    };
    for (const auto &[column, slot] : pickers) {
        // The action exists where the field was made as a ButtonEdit, or for "dwmc" in the
        // verifying unit's box.
        if (QAction *action = pickAction(column))
            connect(action, &QAction::triggered, this, slot);
    }
    const QStringList boxes{QStringLiteral("cjd"), QStringLiteral("cjz"), QStringLiteral("cjc")};
    for (int i = 0; i < boxes.size(); ++i) {
        // Uses clicked, which setChecked does not emit. Loading the boxes, or SetTaskKind clearing
        // the other two, therefore does not call SetTaskKind again.
        if (auto *box = qobject_cast<QCheckBox *>(control(boxes.at(i))))
            connect(box, &QCheckBox::clicked, this, [this, i] { SetTaskKind(i); });
    }
    if (auto *classEdit = qobject_cast<QLineEdit *>(control(QStringLiteral("jddj"))))
        connect(classEdit, &QLineEdit::editingFinished, this, [this] { ApplyClassToVerdicts(); });
    if (config().verdictsFollowClass) {
        // Here currentTextChanged also fires for values set by code, so loading is kept out with
        // filling_; LoadRecord calls ClassRewritten itself afterwards.
        if (auto *classBox = qobject_cast<QComboBox *>(control(config().verdictClassColumn)))
            connect(classBox, &QComboBox::currentTextChanged, this, [this] {
                if (!filling_)
                    ApplyClassToVerdicts(VerdictGate::ClassGiven);
            });
    }
    if (auto *date = qobject_cast<QDateTimeEdit *>(control(QStringLiteral("jdrq"))))
        connect(date, &QDateTimeEdit::dateTimeChanged, this, [this] {
            if (!filling_ && config().validUntilFollowsDate)
                SetValidUntil();
        });
    if (config().composeRangeText) {
        for (const char *column : {"lc0", "lc1", "lcdw"}) {
            // Tells ComposeRangeText whether the unit or one of the limits changed, which decides
            // the brackets in the BracketedOnUnit form.
            const bool unit = QLatin1String(column) == QLatin1String("lcdw");
            const auto compose = [this, unit] {
                if (!filling_)
                    ComposeRangeText(unit);
            };
            if (auto *edit = qobject_cast<QLineEdit *>(control(QLatin1String(column))))
                connect(edit, &QLineEdit::textChanged, this, compose);
            else if (auto *combo = qobject_cast<QComboBox *>(control(QLatin1String(column))))
                connect(combo, &QComboBox::currentTextChanged, this, compose);
        }
    }
}

// Reads a column as text from its control, or from record_ when it has none. Shapes are fixed per
// kind: a check box gives "1" or "0", a blank date gives an empty string, and a memo keeps its own
// line ends. The pointer is tested by type in turn, so a null control falls through to the last
// line.
QString VerificationEditor::fieldText(const QString &column) const
{
    QWidget *widget = control(column);
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit->text();
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return combo->currentText();
    if (auto *box = qobject_cast<QCheckBox *>(widget))
        return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto *date = qobject_cast<QDateTimeEdit *>(widget))
        return date->dateTime() == kNoDate ? QString() : StoredDateTime(date->dateTime());
    if (auto *memo = qobject_cast<QPlainTextEdit *>(widget)) {
        // A memo given lines ended by CR LF (the failed items) gives them back so.
        const QString text = memo->toPlainText();
        return memo->property(kCrLfProperty).toBool() ? QString(text).replace(QLatin1Char('\n'), QStringLiteral("\r\n"))
                                                      : text;
    }
    if (auto *spin = qobject_cast<QSpinBox *>(widget))
        return spin->cleanText();
    return record_.text(column);
}

// The counterpart of fieldText, used for loading, pickers and computed results alike. Writing to a
// control fires its signals, so dependent fields follow unless filling_ is set.
void VerificationEditor::setFieldText(const QString &column, const QString &text)
{
    // Notes what a running computation writes, kept by the page it runs for; PointsSetAgain
    // empties those fields later. Restoring a refused computation runs with filling_ set and is
    // not noted.
    if (computationDepth_ > 0 && computingOn_ && !filling_)
        writtenOn_[computingOn_].insert(column);
    QWidget *widget = control(column);
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->setText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(widget))
        combo->setCurrentText(text);
    else if (auto *box = qobject_cast<QCheckBox *>(widget))
        box->setChecked(text.toInt() != 0);
    else if (auto *date = qobject_cast<QDateTimeEdit *>(widget)) {
        // Empty or unreadable text becomes kNoDate, which the control shows as blank.
        const QDateTime when = ParseStoredDateTime(text);
        date->setDateTime(when.isValid() ? when : kNoDate);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(widget)) {
        // Set when CR LF is seen and not taken back by later text, so a memo loaded with CR LF
        // keeps giving it even after the operator rewrites its lines.
        if (text.contains(QStringLiteral("\r\n")))
            memo->setProperty(kCrLfProperty, true);
        memo->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    } else if (auto *spin = qobject_cast<QSpinBox *>(widget))
        spin->setValue(text.trimmed().toInt()); // blank or out of range: the nearest limit
    else
        record_.setText(column, text);
    // Setting a line edit's text does not emit editingFinished, so the verdict items are brought
    // up to date from here.
    if (!filling_ && column == config().verdictClassColumn)
        ClassRewritten();
}

// Copies the record into the controls with filling_ raised, which keeps the handlers that test it
// from recomputing dates, range text or verdict items out of half-loaded values.
void VerificationEditor::fillControls()
{
    filling_ = true;
    for (auto it = controls_.constBegin(); it != controls_.constEnd(); ++it)
        setFieldText(it.key(), record_.text(it.key()));
    filling_ = false;
}

// Copies the controls into the record. Check boxes are stored as numbers, other fields as text. An
// empty control over a null column is skipped, so opening and saving does not turn null into an
// empty string, while a field the operator emptied is written as empty.
void VerificationEditor::collectControls()
{
    for (auto it = controls_.constBegin(); it != controls_.constEnd(); ++it) {
        const QString text = fieldText(it.key());
        if (qobject_cast<QCheckBox *>(it.value()))
            record_.setValue(it.key(), text.toInt());
        else if (text.isEmpty() && record_.master.isNull(it.key()))
            continue; // an untouched empty field stays empty
        else
            record_.setText(it.key(), text);
    }
}

void VerificationEditor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can be shown again after being hidden; the record is loaded the first time only, or
    // a second show would overwrite what was typed.
    if (!loaded_) {
        loaded_ = true;
        // The rejection is queued so that the dialog closes after the show event has been handled,
        // not from inside it.
        if (!LoadRecord())
            QMetaObject::invokeMethod(this, [this] { reject(); }, Qt::QueuedConnection);
    }
}

// Fills the "fdh" box with the output types whose name contains one of the configured words.
// Clearing the box also clears its text, so this has to run before fillControls puts the stored
// value back.
void VerificationEditor::applyGraduationList()
{
    auto *combo = qobject_cast<QComboBox *>(control(QStringLiteral("fdh")));
    if (!combo || !config().graduationFromLink)
        return;
    combo->clear();
    if (!dm || !dm->Link || !dm->Link->OutputTypes)
        return;
    const SignalTypeList &types = *dm->Link->OutputTypes;
    for (int i = 0; i < types.size(); ++i) {
        for (const QString &word : config().graduationWords) {
            if (types.at(i).Name.contains(word)) {
                combo->addItem(types.at(i).Name, i); // the item carries its type's place in the list
                // One match is enough: a name that contains two of the words is still added once.
                break;
            }
        }
    }
}

// Loads the record, fills the controls and then takes the baselines that later checks compare
// with. The baselines come after afterLoad, so values a module sets there count as loaded and not
// as the operator's changes. Gives false when the store has nothing to load, and showEvent then
// closes the dialog.
bool VerificationEditor::LoadRecord()
{
    // Input methods are chosen by the desktop on Linux; the configured name is only kept.
    if (!store_.LoadRecord(record_, RecordId, EditMode, QDateTime::currentDateTime(), DefaultsFromDataModule())) {
        ShowInfo(QStringLiteral("没有数据可提供操作！"));
        return false;
    }
    standardsGrid_->setModel(record_.standards.get());
    // The function is kept and called when a report asks, so it reflects the standard chosen at
    // that moment.
    record_.standards->setReportLead([this] { return singleStandard(); });
    {
        // A stored record (opened or copied) is drawn as the database holds it.
        std::optional<gridtexts::DrawnAsStored> asStored;
        // RecordId is above 0 for a stored record, opened or copied. The object lives until the
        // end of this block, covering the fill and the module's afterLoad but nothing after them.
        if (RecordId > 0)
            asStored.emplace();
        // Before fillControls, which puts the stored choice into the list made here.
        applyGraduationList();
        fillControls();
        if (config().afterLoad)
            config().afterLoad(*this);
    }
    // The results a record is loaded with belong to the readings beside them.
    computedFrom_.clear();
    // A page of -1 means every page, so all configured computations get a starting point.
    rememberComputed(-1);
    watchHandEdits();
    figuresLoaded();
    showVerifyingUnit();
    // Needed because setFieldText skips this step while filling_ is set.
    ClassRewritten();
    // EditMode 99 shows a record without editing it; SaveRecord refuses in this mode as well.
    if (EditMode == 99) {
        save_->hide();
        cancel_->setText(QStringLiteral("关闭"));
    }
    pages_->setCurrentIndex(0);
    if (EditMode != 99) // a record only shown holds no work
        unsaved_->remember();
    return true;
}

// Collects everything the operator can change into one keyed set that can be compared with an
// earlier one. The key prefixes keep a column's control text and its record value apart, since the
// two may differ until collectControls runs.
WorkSnapshot VerificationEditor::contentSnapshot() const
{
    WorkSnapshot out;
    for (auto it = controls_.constBegin(); it != controls_.constEnd(); ++it)
        out.insert(QStringLiteral("field:") + it.key(), fieldText(it.key()));
    // Columns without a control of their own (the verifying unit's id, values a picker set).
    for (int i = 0; i < record_.master.count(); ++i)
        out.insert(QStringLiteral("column:") + record_.master.fieldName(i), record_.master.value(i).toString());
    out.insert(QStringLiteral("standards"), ModelText(record_.standards.get()));
    for (std::size_t i = 0; i < record_.readings.size(); ++i)
        out.insert(QStringLiteral("readings:%1").arg(i), ModelText(record_.readings.at(i).get()));
    // The module pages' grids hold typed and computed values until the save reads them back.
    AddGrids(out, pages_);
    return out;
}

bool VerificationEditor::HasUnsavedChanges() const
{
    return unsaved_->changed();
}

void VerificationEditor::showVerifyingUnit()
{
    // Text that is empty or not a number gives 0.
    const int unitId = fieldText(QStringLiteral("jddwxxid")).toInt();
    if (!dm)
        return;
    q_dw = QSqlQuery(dm->ADOC);
    const bool found = dm->OpenVerifyingUnit(q_dw, unitId) && q_dw.next();
    // When no unit is found each field is blanked, so details of a unit shown before do not stay
    // on screen.
    for (auto it = unitFields_.constBegin(); it != unitFields_.constEnd(); ++it)
        it.value()->setText(found ? q_dw.value(it.key()).toString() : QString());
}

// Gives the row to put in front of the standards list, or nothing when no single standard is
// chosen or the list already holds it.
std::optional<QStringList> VerificationEditor::singleStandard() const
{
    // The standard chosen with the "标准设备" picker is a standard used as much as those of
    // the list: a report shows it first in the standards block, unless the list holds the
    // same standard (name and number) already.
    if (IsBlank(fieldText(QStringLiteral("bzbmc"))))
        return std::nullopt;
    // Filled in the order of StandardTableColumns but read below by positions from
    // StandardColumns, so the two lists must name matching columns in the same order.
    QStringList row;
    for (const QString &column : StandardTableColumns())
        row << fieldText(column);
    const QStringList columns = StandardColumns();
    const int name = int(columns.indexOf(QStringLiteral("mc"))), number = int(columns.indexOf(QStringLiteral("bh")));
    for (int r = 0; r < R_bzj()->rowCount(); ++r) {
        // Name and number must both match, compared without surrounding blanks; the same name with
        // another number counts as a different standard.
        if (R_bzj()->value(r, columns.at(name)).trimmed() == row.at(name).trimmed()
            && R_bzj()->value(r, columns.at(number)).trimmed() == row.at(number).trimmed())
            return std::nullopt;
    }
    return row;
}

void VerificationEditor::commitStandardsEditor()
{
    // An open cell editor hands its text to the row when it loses the focus.
    QWidget *focused = QApplication::focusWidget();
    // Moves the focus only when it is inside the grid; otherwise no cell editor has the focus, and
    // moving it would disturb the operator for nothing.
    if (focused && standardsGrid_->isAncestorOf(focused))
        standardsGrid_->setFocus();
}

// Each step relies on the one before: open edits are posted, the controls collected, numbers
// checked, grids read into the tables, and the results judged last. A refusal at any step leaves
// the dialog open with the data in place. Gives true only after the store has accepted the record,
// a result the unsaved-work guard uses too.
bool VerificationEditor::SaveRecord()
{
    if (EditMode == 99)
        return false;
    commitStandardsEditor();
    R_bzj()->post();
    // Collected before the checks and again inside numbersSavable, which may trim numbers.
    collectControls();
    if (!numbersSavable())
        return false;
    // The module moves its grids into the record's tables here; false means that it refused and
    // the save stops.
    if (config().readGrids && !config().readGrids(*this))
        return false;
    // Takes in a result typed just before the save, whose queued look may not have run yet;
    // without it that result would be judged as out of date.
    noticeTypedResults();
    // A module with a derivation is judged by it; the others by what their computations were
    // seen to work from.
    if (figureDerivation() ? !figuresAgree() : !resultsCurrent())
        return false;
    StoreFailure why = StoreFailure::None;
    if (!store_.SaveRecord(record_, &why)) {
        // Rolled back: the database is as before and the operator's data stays in the editor.
        if (why == StoreFailure::RecordGone) {
            ShowInfo(kRecordGoneOnSave);
        } else if (why == StoreFailure::MissingColumns) {
            ShowInfo(MissingColumnsText(record_));
        } else if (why == StoreFailure::CertificateNumberTaken || why == StoreFailure::RecordNumberTaken) {
            // The same refusal serves two columns; the outcome names the column so that
            // ShowRefusal can point at the right field.
            const bool certificate = why == StoreFailure::CertificateNumberTaken;
            const QString column = certificate ? QStringLiteral("zsbh") : QStringLiteral("jlbh");
            ShowRefusal(*this, gridtexts::Outcome::fieldFailure(
                                   (certificate ? QStringLiteral("证书编号“") : QStringLiteral("记录编号“"))
                                       + record_.text(column).trimmed()
                                       + QStringLiteral("”已被其他记录使用，请修改后再保存！"),
                                   column));
        } else {
            ShowSaveFailed();
        }
        return false;
    }
    // Closes the dialog, and therefore comes after the store has succeeded.
    accept();
    return true;
}

// Wraps a fixed description in a function, so that numberGrids_ holds one kind of entry.
void VerificationEditor::addNumberGrid(QTableWidget *grid, const gridtexts::NumberCells &description)
{
    addNumberGrid(grid, NumberDescription([description] { return description; }));
}

// The description is a function called at each check, so a grid whose number cells change with the
// method or the points is described as it is then.
void VerificationEditor::addNumberGrid(QTableWidget *grid, NumberDescription description)
{
    numberGrids_.append({grid, std::move(description)});
}

QList<QTableWidget *> VerificationEditor::numberGrids() const
{
    QList<QTableWidget *> grids;
    for (const NumberGrid &entry : numberGrids_)
        grids << entry.grid;
    return grids;
}

std::optional<gridtexts::NumberCells> VerificationEditor::numberCells(const QTableWidget *grid) const
{
    for (const NumberGrid &entry : numberGrids_)
        if (entry.grid == grid)
            return entry.description();
    // A grid that was not registered gives nothing, which differs from a registered grid without
    // number cells.
    return std::nullopt;
}

bool VerificationEditor::numbersSavable()
{
    // Fields are checked first, and a refusal there stops before the grids, so the operator sees
    // one message at a time.
    if (!fieldNumbersSavable() || !gridNumbersSavable())
        return false;
    // The trimmed numbers, and the range text they compose again, enter the record.
    collectControls();
    return true;
}

// Gives the name used in messages: the configured name if there is one, else the label. Inner
// blanks go too, so a label spaced out as "型  号" reads "型号". An unknown column gives an empty
// string.
QString VerificationEditor::fieldName(const QString &column) const
{
    const EditorField *field = FindField(config(), column);
    const QString label = !field ? QString() : field->name.isEmpty() ? field->label : field->name;
    return label.simplified().remove(u' ');
}

// Checks each number, quantity and list field by what it is declared to hold, and stops at the
// first refusal. Fields on the title panel have no page and are checked in every case. Blank
// fields pass, since a missing value is not a malformed one.
bool VerificationEditor::fieldNumbersSavable()
{
    for (const EditorField &field : config().fields) {
        QWidget *widget = control(field.column);
        if (field.holds == FieldHolds::Text || !widget)
            continue;
        // A field the record's method does not show is carried as it stands.
        if (const int page = pageOf(widget);
            page >= 0 && (!pages_->isTabVisible(page) || !widget->isVisibleTo(pages_->widget(page))))
            continue;
        const QString text = fieldText(field.column);
        if (IsBlank(text))
            continue;
        // The checks use the trimmed text; the control itself is rewritten further down, once the
        // value has passed.
        const QString typed = text.trimmed();
        const QString name = QStringLiteral("“") + fieldName(field.column) + QStringLiteral("”");
        // A field its own button writes ("计算" beside an allowance) is mended by that button as
        // well as by typing: the refusal names it.
        const auto refuse = [this, &field](gridtexts::Outcome o) {
            // The closing mark is taken off so that the sentence can go on: "…！" becomes
            // "…，或按“计算”重新计算！".
            if (!field.button.isEmpty() && o.message.endsWith(u'！')) {
                o.message.chop(1);
                o.message += QStringLiteral("，或按“") + field.button + QStringLiteral("”重新计算！");
            }
            return ShowRefusal(*this, o);
        };
        double value = 0;
        if (field.holds == FieldHolds::Number && !ParseDecimal(typed, &value))
            return refuse(gridtexts::Outcome::fieldFailure(
                gridtexts::FieldNotANumberMessage(fieldName(field.column), typed), field.column));
        if (field.holds == FieldHolds::Quantity) {
            // A quantity is read against the unit chosen in "lcdw", so the same text can pass with
            // one unit and be refused with another.
            const gridtexts::Outcome read = gridtexts::ReadQuantity(
                typed, QuantityFormOf(field, fieldText(QStringLiteral("lcdw"))), field.column, name, QString(), &value);
            // An allowance its button wrote in the unit then chosen is no typo: the button is
            // named (the derivation's refusal), not the field.
            if (!read.ok && !writtenByButton(field.column))
                return refuse(read);
        }
        // A listed field takes what its list offers now (a module may change the list).
        const auto *box = qobject_cast<const QComboBox *>(widget);
        if (field.holds == FieldHolds::Listed && (box ? box->findText(typed) < 0 : !field.items.contains(typed)))
            return ShowRefusal(*this, gridtexts::Outcome::fieldFailure(
                                          name + QStringLiteral("中的“") + typed
                                              + QStringLiteral("”不是可选的值，请从列表中选择！"),
                                          field.column));
        // A number is stored as typed, without the blanks around it.
        if (typed != text)
            setFieldText(field.column, typed);
    }
    return true;
}

// Checks the registered grids on visible pages and trims the number cells of each grid that
// passes. Unlike a field, a grid outside every page is skipped.
bool VerificationEditor::gridNumbersSavable()
{
    for (const NumberGrid &entry : std::as_const(numberGrids_)) {
        // A grid on a page the record's method does not show is neither computed nor pointed
        // at; it is carried as it stands.
        const int page = pageOf(entry.grid);
        if (page < 0 || !pages_->isTabVisible(page))
            continue;
        const gridtexts::Grid texts = GridCells(entry.grid);
        const gridtexts::NumberCells cells = entry.description();
        // ShowRefusal passes a good outcome through as true, so this one test both shows a failure
        // and stops.
        if (!ShowRefusal(*this, gridtexts::CheckNumbers(texts, cells), entry.grid))
            return false;
        // A number is stored as typed, without the blanks around it.
        for (const auto &[row, column] : cells.cells(texts))
            if (QTableWidgetItem *item = entry.grid->item(row, column); item && item->text() != item->text().trimmed())
                item->setText(item->text().trimmed());
    }
    return true;
}

// Splits a reading table into groups, each with its readings and the results worked from them, so
// that a stale result can be traced to its own readings. With groupRows 2 and resultRows holding
// 1, four rows give two groups: row 0 with the result in row 1, and row 2 with the result in row
// 3.
VerificationEditor::ComputedRows VerificationEditor::computedRows(const DetailTable &table) const
{
    ComputedRows out;
    const MemoryTable *rows = memoryTable(table.memoryName);
    if (!rows)
        return out;
    // A configured 0 counts as one row per group; without the lower limit the loop below would not
    // advance.
    const int group = qMax(1, table.groupRows);
    // Without column groups the whole width is one part; with them each group of rows yields one
    // entry per part, in this order.
    const QList<QStringList> parts = table.columnGroups.isEmpty() ? QList<QStringList>{rows->columns()} : table.columnGroups;
    for (int first = 0; first < rows->rowCount(); first += group) {
        for (const QStringList &part : parts) {
            QStringList readings, results;
            // The second condition lets a last group be shorter than the others when the row count
            // is no multiple of the group size.
            for (int r = first; r < first + group && r < rows->rowCount(); ++r) {
                // Result rows are given as offsets within a group, not as rows of the table.
                const bool resultRow = table.resultRows.contains(r - first);
                for (const QString &column : part) {
                    const bool result = resultRow || table.resultColumns.contains(column);
                    (result ? results : readings) << rows->value(r, column).trimmed();
                }
            }
            out.readings << readings;
            out.results << results;
        }
    }
    // The fields worked from the whole table (its largest error, its verdict) stand for every
    // reading of it: one group of their own, first, so that the rows keep their places when
    // points are set again.
    if (!table.derivedFields.isEmpty()) {
        QStringList readings, results;
        for (const QStringList &row : std::as_const(out.readings))
            readings << row;
        // A field without a control gives an empty text, so the list keeps its length and stays
        // comparable by position.
        for (const QString &column : table.derivedFields)
            results << (control(column) ? fieldText(column).trimmed() : QString());
        out.readings.prepend(readings);
        out.results.prepend(results);
    }
    out.inputs = inputValues();
    return out;
}

// The same structure for a computation made of fields: all its readings and results form a single
// group. Its own listed inputs are added to the common ones, even those that inputColumns leaves
// out.
VerificationEditor::ComputedRows VerificationEditor::computedRows(const VerificationConfig::ComputedFields &fields) const
{
    ComputedRows out;
    QStringList readings, results;
    for (const QString &column : fields.readings)
        readings << fieldText(column).trimmed();
    for (const QString &column : fields.results)
        results << fieldText(column).trimmed();
    out.readings << readings;
    out.results << results;
    out.inputs = inputValues();
    for (const QString &column : fields.inputs)
        out.inputs.insert(column, fieldText(column).trimmed());
    return out;
}

// Lists the fields whose change can make results out of date: those holding something other than
// text that are neither results nor written by a computation. Results marked readByOthers are put
// back in, because other computations work from them.
QStringList VerificationEditor::inputColumns() const
{
    // Starts from the fields a computation was seen to change while it ran, as noted by
    // ComputationEnds.
    QSet<QString> computed = writtenSeen_, readByOthers;
    for (const VerificationConfig::ComputedFields &fields : config().computedFields)
        for (const QStringList &columns : {fields.readings, fields.results})
            for (const QString &column : columns)
                (fields.readByOthers && columns == fields.results ? readByOthers : computed).insert(column);
    QStringList out;
    for (const EditorField &field : config().fields)
        if (control(field.column)
            && (readByOthers.contains(field.column)
                || (field.holds != FieldHolds::Text && !field.result && !computed.contains(field.column))))
            out << field.column;
    return out;
}

QHash<QString, QString> VerificationEditor::inputValues() const
{
    QHash<QString, QString> out;
    for (const QString &column : inputColumns())
        out.insert(column, fieldText(column).trimmed());
    return out;
}

QWidget *VerificationEditor::computedPlace(const DetailTable &table) const
{
    return findChild<QTableWidget *>(table.gridName);
}

// The named grid if there is one, else the control of the first result; that widget decides the
// page the computation belongs to.
QWidget *VerificationEditor::computedPlace(const VerificationConfig::ComputedFields &fields) const
{
    if (!fields.gridName.isEmpty())
        return findChild<QTableWidget *>(fields.gridName);
    return fields.results.isEmpty() ? nullptr : control(fields.results.constFirst());
}

// Records the present readings, results and inputs as those the results were worked from. A
// negative page takes all pages, and an empty computation name takes each one on the page. The
// return value tells whether anything matched, which ResultsComputed uses to recognise a button
// with a computation of its own.
bool VerificationEditor::rememberComputed(int page, const QString &computation)
{
    const auto onPage = [this, page](const QWidget *place) {
        return page < 0 || (place && pageOf(place) == page);
    };
    const auto named = [&computation](const QString &caption) { return computation.isEmpty() || caption == computation; };
    bool any = false;
    for (const DetailTable &table : config().detailTables)
        if (!table.computation.isEmpty() && onPage(computedPlace(table)) && named(table.computation)) {
            computedFrom_.insert(QStringLiteral("rows:") + table.memoryName, computedRows(table));
            // seen_ is moved along with computedFrom_, so results just computed are not later
            // taken for typed ones.
            seen_.insert(QStringLiteral("rows:") + table.memoryName, computedRows(table));
            any = true;
        }
    // Fields with a computation of their own (an allowance beside the grid) are current after
    // another computation of their page only where it wrote them itself.
    const auto writtenNow = [this, &computation](const VerificationConfig::ComputedFields &fields) {
        // The doubt arises only for an unnamed computation with a snapshot from before it;
        // otherwise the fields count as written.
        if (!computation.isEmpty() || !beforeComputation_)
            return true;
        for (const QString &column : fields.results)
            if (fieldText(column) != beforeComputation_->fields.value(column))
                return true;
        return false;
    };
    for (const VerificationConfig::ComputedFields &fields : config().computedFields)
        if (onPage(computedPlace(fields)) && named(fields.computation) && writtenNow(fields)) {
            computedFrom_.insert(QStringLiteral("fields:") + fields.results.join(u','), computedRows(fields));
            seen_.insert(QStringLiteral("fields:") + fields.results.join(u','), computedRows(fields));
            any = true;
        }
    return any;
}

// Takes the baseline for spotting typed results and, the first time, attaches the watchers. When
// the grids cannot be read, the baseline is what the results were loaded with.
void VerificationEditor::watchHandEdits()
{
    // What the grids give now is what the operator's first change is measured against.
    if (figureDerivation())
        figuresSeen_ = workAsStored();
    else if (const auto now = lookAtWork())
        seen_ = *now;
    else
        seen_ = computedFrom_;
    // The baseline may be taken again, but the filters and connections are made once; repeated,
    // each change would be reported several times.
    if (watching_)
        return;
    watching_ = true;
    for (QTableWidget *grid : pages_->findChildren<QTableWidget *>()) {
        // Cell editors are children of the viewport, so an editor that opens arrives there as a
        // ChildAdded event.
        grid->viewport()->installEventFilter(this);
        connect(grid, &QTableWidget::itemChanged, this, [this] { noticeLater(); });
    }
    for (QWidget *control : std::as_const(controls_)) {
        control->installEventFilter(this);
        if (auto *edit = qobject_cast<QLineEdit *>(control)) {
            connect(edit, &QLineEdit::textChanged, this, [this] { noticeLater(); });
        } else if (auto *box = qobject_cast<QComboBox *>(control)) {
            if (box->lineEdit())
                box->lineEdit()->installEventFilter(this);
            connect(box, &QComboBox::currentTextChanged, this, [this] { noticeLater(); });
        }
    }
}

// Looks at the work just before an edit begins, so that earlier changes are settled and what
// differs afterwards belongs to the typing. No event is consumed; each goes on to QDialog.
bool VerificationEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Before the operator types: a cell's editor opening on a grid, a key or a click in a field.
    const QEvent::Type type = event->type();
    if (type == QEvent::ChildAdded || type == QEvent::KeyPress || type == QEvent::MouseButtonPress
        || type == QEvent::FocusIn)
        noticeTypedResults();
    return QDialog::eventFilter(watched, event);
}

// Queues one look for the next turn of the event loop. A handler that rewrites many cells emits
// many signals; noticePending_ folds them into a single look, made once the values have settled.
void VerificationEditor::noticeLater()
{
    if (noticePending_ || noticing_ || filling_ || !watching_)
        return;
    noticePending_ = true;
    QMetaObject::invokeMethod(this, [this] { noticeTypedResults(); }, Qt::QueuedConnection);
}

// Reads the grids into the record's tables, lets look examine them, then puts the former rows
// back, so that merely looking does not alter what the record holds. The return value tells
// whether the grids could be read; look runs in either case, and callers drop its findings on
// false.
bool VerificationEditor::readGridsAside(const std::function<void()> &look)
{
    QList<std::optional<QList<QStringList>>> held;
    for (const DetailTable &table : config().detailTables) {
        std::optional<QList<QStringList>> rows;
        if (const MemoryTable *memory = memoryTable(table.memoryName)) {
            rows.emplace();
            for (int r = 0; r < memory->rowCount(); ++r)
                rows->append(memory->row(r));
        }
        // A table the record does not have adds an empty entry, so positions in held still match
        // those in detailTables.
        held << rows;
    }
    // A count and not a flag, so a nested read leaves it raised until the outermost one is done.
    ++quiet_;
    const bool read = !config().readGrids || config().readGrids(*this);
    --quiet_;
    look();
    for (int t = 0; t < config().detailTables.size(); ++t) {
        MemoryTable *memory = memoryTable(config().detailTables.at(t).memoryName);
        if (!memory || !held.at(t))
            continue;
        // Rows are rewritten only where the reading changed them, which leaves untouched tables
        // alone.
        bool same = memory->rowCount() == held.at(t)->size();
        for (int r = 0; same && r < memory->rowCount(); ++r)
            same = memory->row(r) == held.at(t)->at(r);
        if (same)
            continue;
        memory->clearRows();
        for (const QStringList &row : *held.at(t))
            memory->appendRow(row);
    }
    return read;
}

// The keys are built as in rememberComputed, "rows:" with the table's name or "fields:" with the
// joined result columns; both must stay alike or entries will not find their counterpart.
std::optional<QHash<QString, VerificationEditor::ComputedRows>> VerificationEditor::lookAtWork()
{
    QHash<QString, ComputedRows> out;
    const bool read = readGridsAside([&] {
        for (const DetailTable &table : config().detailTables)
            if (!table.computation.isEmpty())
                out.insert(QStringLiteral("rows:") + table.memoryName, computedRows(table));
        for (const VerificationConfig::ComputedFields &fields : config().computedFields)
            out.insert(QStringLiteral("fields:") + fields.results.join(u','), computedRows(fields));
    });
    if (!read)
        return std::nullopt;
    return out;
}

// Finds results changed by hand since the last look and takes them as belonging to the readings
// now beside them. A typed result is thereby accepted, while a reading changed afterwards still
// makes it out of date.
void VerificationEditor::noticeTypedResults()
{
    // Cleared before the early return; otherwise a look skipped during a computation would block
    // all later ones.
    noticePending_ = false;
    // Inside a computation or another button's work (a message or a dialog it shows runs the
    // events) its own writing is no typing.
    if (!watching_ || noticing_ || filling_ || computationDepth_ > 0 || buttonDepth_ > 0 || EditMode == 99)
        return;
    // Reading the grids may itself change cells and call back; the flag stops that from starting
    // another look.
    noticing_ = true;
    if (figureDerivation()) {
        noticeTypedFigures();
    } else if (const auto now = lookAtWork()) {
        for (auto it = now->constBegin(); it != now->constEnd(); ++it) {
            ComputedRows &then = computedFrom_[it.key()];
            // Only groups whose results differ from the last look are taken over. A group with
            // changed readings alone keeps its old entry in computedFrom_, and that is what
            // resultsCurrent detects.
            for (const int r : computedresults::ChangedResults(it.value(), seen_.value(it.key())))
                computedresults::TakeRow(then, it.value(), r);
        }
        // Moved forward as a whole, readings included, so the next look reports only newer
        // changes.
        seen_ = *now;
    }
    noticing_ = false;
}

// To be called once a computation has written its results. A widget on no page needs no
// bookkeeping and gives true; false means that the grids could not be read and nothing was
// remembered.
bool VerificationEditor::ResultsComputed(const QWidget *onPage)
{
    const int index = pageOf(onPage);
    if (index < 0)
        return true;
    // The rows as the save will read them from the grids.
    if (config().readGrids && !config().readGrids(*this))
        return false;
    // A computation run by its own button (an allowance beside a reading grid) makes its own
    // results current, not the grid's beside it, which its button still has to work again.
    if (const auto *button = qobject_cast<const QPushButton *>(onPage))
        if (rememberComputed(index, button->text()))
            return true;
    // Reached for a page given directly, or for a button whose text names no computation on it:
    // everything on the page is then remembered, apart from fields with a computation of their own
    // that did not change.
    rememberComputed(index);
    return true;
}


// Copies the master record, control texts, detail rows and every table widget of the editor, so
// that a refused computation can be undone by restoreWork.
VerificationEditor::WorkState VerificationEditor::workState() const
{
    WorkState state;
    state.master = record_.master;
    for (auto it = controls_.constBegin(); it != controls_.constEnd(); ++it)
        state.fields.insert(it.key(), fieldText(it.key()));
    for (const DetailTable &table : config().detailTables) {
        QList<QStringList> rows;
        if (const MemoryTable *held = memoryTable(table.memoryName))
            for (int r = 0; r < held->rowCount(); ++r)
                rows << held->row(r);
        state.rows << rows;
    }
    for (QTableWidget *grid : findChildren<QTableWidget *>())
        state.grids << WorkState::GridState{grid, grid->rowCount(), grid->columnCount(), GridCells(grid)};
    return state;
}

// Puts a snapshot back, writing only what differs. Tables and grids come first, the fields last
// with filling_ raised, so that restoring a limit or a date does not set off the range text or the
// valid-until date.
void VerificationEditor::restoreWork(const WorkState &state)
{
    record_.master = state.master;
    for (int t = 0; t < config().detailTables.size() && t < state.rows.size(); ++t) {
        MemoryTable *held = memoryTable(config().detailTables.at(t).memoryName);
        if (!held)
            continue;
        bool same = held->rowCount() == state.rows.at(t).size();
        for (int r = 0; same && r < held->rowCount(); ++r)
            same = held->row(r) == state.rows.at(t).at(r);
        if (same)
            continue;
        held->clearRows();
        for (const QStringList &row : state.rows.at(t))
            held->appendRow(row);
    }
    for (const WorkState::GridState &saved : state.grids) {
        QTableWidget *grid = saved.grid.data();
        // A grid deleted since the snapshot is passed over.
        if (!grid)
            continue;
        // The size is restored before the cells, so that the saved texts have cells to go into.
        if (grid->rowCount() != saved.rowCount)
            grid->setRowCount(saved.rowCount);
        if (grid->columnCount() != saved.columnCount)
            grid->setColumnCount(saved.columnCount);
        WriteGridCells(grid, saved.cells);
    }
    filling_ = true;
    for (auto it = state.fields.constBegin(); it != state.fields.constEnd(); ++it)
        if (fieldText(it.key()) != it.value())
            setFieldText(it.key(), it.value());
    filling_ = false;
}

void VerificationEditor::WorkStarts()
{
    // A computation run from within another is part of it.
    if (computationDepth_++ == 0)
        beforeComputation_ = workState();
}

// Ends one level. Nothing is restored until the outermost level ends, and then according to its
// own outcome: with a depth of 2, the inner end brings it to 1 and returns.
void VerificationEditor::WorkEnds(bool refused)
{
    if (--computationDepth_ > 0)
        return;
    if (refused && beforeComputation_)
        restoreWork(*beforeComputation_);
    // rememberComputed compares with this snapshot, so ResultsComputed has to be called before the
    // work ends for unchanged fields to be told apart.
    beforeComputation_.reset();
}

// Call before a computation writes anything, paired with ComputationEnds. What the operator typed
// is settled first, then the inputs are noted, and only then is the snapshot taken.
void VerificationEditor::ComputationStarts(const QWidget *onPage)
{
    ButtonStarts();
    if (computationDepth_ == 0) {
        // Must precede WorkStarts, since a look is skipped while computationDepth_ is above 0.
        // With a derivation, ButtonStarts has already looked and this call returns at once.
        noticeTypedResults();
        inputsBefore_ = inputValues();
        computingOn_ = onPage;
    }
    WorkStarts();
}

// Empties the results of a page whose points were set anew, because they belong to readings that
// are gone. The fields come from three sources: those a computation wrote here, those derived from
// the page's tables, and those marked as results. Fields in setByPoints have just been given new
// values and stay.
void VerificationEditor::PointsSetAgain(const QWidget *onPage, const QSet<QString> &setByPoints)
{
    const int page = pageOf(onPage);
    QSet<QString> columns = writtenOn_.value(onPage);
    for (const DetailTable &table : config().detailTables)
        if (!table.derivedFields.isEmpty() && pageOf(computedPlace(table)) == page)
            columns.unite(QSet<QString>(table.derivedFields.cbegin(), table.derivedFields.cend()));
    // An allowance with its own computation follows from its own inputs, not from the rows.
    QSet<QString> ownComputation;
    // These are kept out of the third source only; one that a computation of this page wrote, or
    // that a table derives, is still emptied.
    for (const VerificationConfig::ComputedFields &fields : config().computedFields)
        ownComputation.unite(QSet<QString>(fields.results.cbegin(), fields.results.cend()));
    for (const EditorField &field : config().fields)
        if (field.result && !ownComputation.contains(field.column) && control(field.column)
            && pageOf(control(field.column)) == page)
            columns.insert(field.column);
    for (const QString &column : std::as_const(columns))
        if (control(column) && !setByPoints.contains(column) && !fieldText(column).isEmpty())
            setFieldText(column, QString());
}

// WorkEnds goes first, so after a refusal the comparison below sees the restored inputs and marks
// none of them. ButtonEnds follows for the same reason: it looks at the final state.
void VerificationEditor::ComputationEnds(bool refused)
{
    WorkEnds(refused);
    ButtonEnds();
    if (computationDepth_ > 0)
        return;
    // A field the computation itself wrote holds its result from now on, not an input.
    for (auto it = inputsBefore_.constBegin(); it != inputsBefore_.constEnd(); ++it)
        if (!computedresults::SameValue(fieldText(it.key()).trimmed(), it.value()))
            writtenSeen_.insert(it.key());
    inputsBefore_.clear();
    // Ends the noting of written columns in setFieldText.
    computingOn_ = nullptr;
}

// Compares each visible computation with what it was last worked from and refuses at the first one
// that is out of date. Used for modules without a derivation; the others are judged by
// figuresAgree.
bool VerificationEditor::resultsCurrent()
{
    const auto shown = [this](QWidget *place) {
        // A page the record's method does not show is carried as it was loaded.
        const int page = place ? pageOf(place) : -1;
        return page >= 0 && pages_->isTabVisible(page) && place->isVisibleTo(pages_->widget(page));
    };
    // The refusal in its words, the computation's page brought forward.
    const auto refuseWith = [this](QWidget *place, const QString &text) {
        // The message comes first; once it is closed, the page and the focus lead the operator to
        // the place named.
        ShowInfo(text);
        pages_->setCurrentIndex(pageOf(place));
        place->setFocus();
        return false;
    };
    const auto refuse = [&](QWidget *place, const QString &computation) {
        return refuseWith(place, QStringLiteral("“%1”中的读数已改动，结果还是改动前读数的结果，请先按“%2”重新计算，再保存！")
                                     .arg(pages_->tabText(pageOf(place)), computation));
    };
    // Results computed with another value of an input (the range, the class, ...).
    const QStringList inputs = inputColumns();
    const auto refuseInput = [&](QWidget *place, const QString &computation, const QString &column) {
        // A field on the title panel has no tab, so the message gives its name alone.
        const int page = pageOf(control(column));
        const QString field = (page < 0 ? QString() : u'“' + pages_->tabText(page) + QStringLiteral("”中的"))
                              + u'“' + fieldName(column) + u'”';
        return refuseWith(place, QStringLiteral("%1已改动，“%2”中的结果还是改动前的结果，请先按“%3”重新计算，再保存！")
                                     .arg(field, pages_->tabText(pageOf(place)), computation));
    };
    // A value picked from a list is compared as the item picked.
    QSet<QString> picked;
    for (const EditorField &field : config().fields)
        if (field.holds == FieldHolds::Listed)
            picked.insert(field.column);
    // A computation's own results are no input of it.
    // Inputs marked for a computation are its only ones.
    const auto check = [&](QWidget *place, const QString &computation, const ComputedRows &now, const ComputedRows &then,
                           const QStringList &own = {}, const QStringList &marked = {}) {
        // Changed readings are tested before changed inputs, so when both changed the message
        // speaks of the readings.
        if (computedresults::AnyStale(now, then))
            return refuse(place, computation);
        // A computation with inputs of its own is held against those alone; a change of another
        // field does not make it out of date.
        QStringList order = marked.isEmpty() ? inputs : marked;
        order.removeIf([&own](const QString &column) { return own.contains(column); });
        if (const QString column = computedresults::StandingChangedInput(now, then, order, picked); !column.isEmpty())
            return refuseInput(place, computation, column);
        return true;
    };
    for (const DetailTable &table : config().detailTables) {
        QWidget *place = computedPlace(table);
        // The fields its own computation writes beside the rows are no inputs of them.
        QStringList own;
        for (const VerificationConfig::ComputedFields &fields : config().computedFields)
            if (fields.computation == table.computation)
                own << fields.results;
        // Taken by value: groups may be dropped from both below, and computedFrom_ must keep its
        // entry whole for the next save.
        ComputedRows now = computedRows(table), then = computedFrom_.value(QStringLiteral("rows:") + table.memoryName);
        // The fields worked from the whole table, as computed or loaded, follow the rows' own
        // results (a reading of a setting not measured yet changes none of them); typed by hand
        // they stand for every reading of the table as it was then.
        if (!table.derivedFields.isEmpty() && (then.rowInputs.isEmpty() || then.rowInputs.constFirst().isEmpty())) {
            for (ComputedRows *rows : {&now, &then})
                if (!rows->readings.isEmpty() && !rows->results.isEmpty()) {
                    // This is the group that computedRows put in front for derivedFields. It goes
                    // from both sides, so the remaining groups still pair up by position.
                    rows->readings.removeFirst();
                    rows->results.removeFirst();
                    if (!rows->rowInputs.isEmpty())
                        rows->rowInputs.removeFirst();
                }
        }
        if (!table.computation.isEmpty() && shown(place)
            && !check(place, table.computation, now, then,
                      own))
            return false;
    }
    for (const VerificationConfig::ComputedFields &fields : config().computedFields) {
        QWidget *place = computedPlace(fields);
        if (shown(place)
            && !check(place, fields.computation, computedRows(fields),
                      computedFrom_.value(QStringLiteral("fields:") + fields.results.join(u',')), fields.results,
                      fields.inputs))
            return false;
    }
    return true;
}

// Walks up from the widget to the first ancestor that is a tab page. Gives -1 for a null pointer
// and for widgets outside pages_, such as those on the title panel.
int VerificationEditor::pageOf(const QWidget *control) const
{
    for (const QWidget *w = control; w; w = w->parentWidget())
        if (const int index = pages_->indexOf(w); index >= 0)
            return index;
    return -1;
}

void VerificationEditor::CancelRecord()
{
    reject();
}

void VerificationEditor::keyPressEvent(QKeyEvent *event)
{
    // Left to QDialog, Escape would reject the dialog and lose the work; here it becomes a signal
    // and goes no further.
    if (event->key() == Qt::Key_Escape) {
        Q_EMIT escapePressed();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Both accept and reject end here, which makes it the one place for the closing command. closed_
// is set before sending, so a second call does not send it again.
void VerificationEditor::done(int result)
{
    // CloseEditor: whatever way the editor closes, a binary-family calibrator leaves remote
    // operation when the module asks for it.
    if (!closed_) {
        closed_ = true;
        if (config().leaveRemoteOnClose && dm && dm->Link && dm->Link->BinarySerial && Hooks().sendBinaryCommand)
            Hooks().sendBinaryCommand(kLeaveRemoteCommand, QStringLiteral("0"));
    }
    QDialog::done(result);
}

// Each pair names the editor's column first and the source column second. Values for columns with
// a control go through setFieldText, so dependent fields follow the pick just as they follow
// typing.
void VerificationEditor::copyInto(const QSqlRecord &from, const QList<QPair<QString, QString>> &mapping)
{
    for (const auto &[column, source] : mapping) {
        if (control(column))
            setFieldText(column, from.value(source).toString());
        else
            record_.setText(column, from.value(source).toString());
    }
}

void VerificationEditor::AddStandard()
{
    if (!Hooks().pickStandard)
        return;
    const std::optional<QSqlRecord> chosen = Hooks().pickStandard(this);
    if (!chosen)
        return;
    QStringList values;
    for (const QString &column : StandardColumns())
        values << chosen->value(column).toString();
    // A row still being edited is posted before the new one is added, so its text is kept. The new
    // row then becomes current.
    R_bzj()->post();
    const int row = R_bzj()->appendRow(values);
    standardsGrid_->setCurrentIndex(R_bzj()->index(row, 0));
}

void VerificationEditor::PickStandard()
{
    if (!Hooks().pickStandard)
        return;
    const auto chosen = Hooks().pickStandard(this);
    // The module's own mapping replaces the default one entirely; the two are not merged.
    if (chosen && !config().standardPicked.isEmpty())
        copyInto(*chosen, config().standardPicked);
    else if (chosen)
        copyInto(*chosen, {{"bzbmc", "mc"}, {"bzbgg", "xh"}, {"bzbbh", "bh"}, {"bzbclfw", "lc"},
                           {"bzbclbqdd", "jddj"}, {"bzbclbzzsbh", "zhbh"}, {"bzbyxq", "zhyxq"}});
}

void VerificationEditor::PickDevice()
{
    if (!Hooks().pickDeviceType)
        return;
    const auto chosen = Hooks().pickDeviceType(this);
    if (!chosen)
        return;
    if (!config().devicePicked.isEmpty()) {
        copyInto(*chosen, config().devicePicked);
        return;
    }
    QList<QPair<QString, QString>> mapping{{"sbmc", "mc"}, {"sbbh", "bh"}, {"xhgg", "xhgg"}, {"zzcj", "zzdw"}};
    for (const QString &column : config().deviceTypePicked)
        mapping.append({column, column});
    // The unit comes last on purpose of order: each write composes the range text again, and in
    // the BracketedOnUnit form a changed unit as the final write leaves the bracketed text.
    for (const char *column : {"lc0", "lc1", "lcdw"})
        mapping.append({QLatin1String(column), QLatin1String(column)});
    copyInto(*chosen, mapping);
}

void VerificationEditor::PickCustomer()
{
    if (!Hooks().pickOrganisation)
        return;
    if (const auto chosen = Hooks().pickOrganisation(0, this)) {
        // Without an address field in the module only the name is copied.
        if (config().customerAddress)
            copyInto(*chosen, {{"wtdw", "mc"}, {"wtdwdz", "dz"}});
        else
            copyInto(*chosen, {{"wtdw", "mc"}});
    }
}

void VerificationEditor::PickManufacturer()
{
    if (!Hooks().pickOrganisation)
        return;
    // The same picker as for the customer, told apart by the first argument: 0 there, 1 here.
    if (const auto chosen = Hooks().pickOrganisation(1, this))
        copyInto(*chosen, {{"zzcj", "mc"}});
}

void VerificationEditor::PickVerifier()
{
    if (!Hooks().pickPerson)
        return;
    if (const auto chosen = Hooks().pickPerson(this))
        copyInto(*chosen, {{"jdry", "ry"}});
}

void VerificationEditor::PickChecker()
{
    if (!Hooks().pickPerson)
        return;
    if (const auto chosen = Hooks().pickPerson(this))
        copyInto(*chosen, {{"fhry", "ry"}});
}

void VerificationEditor::PickIssuer()
{
    if (!Hooks().pickPerson)
        return;
    if (const auto chosen = Hooks().pickPerson(this))
        copyInto(*chosen, {{"sbbh", "ry"}});
}

void VerificationEditor::PickVerifyingUnit()
{
    if (!Hooks().pickVerifyingUnit)
        return;
    const auto chosen = Hooks().pickVerifyingUnit(this);
    if (!chosen)
        return;
    // The record takes the id alone; showVerifyingUnit then reads the unit's details again from
    // the database.
    record_.setValue(QStringLiteral("jddwxxid"), chosen->value(QStringLiteral("id")).toInt());
    showVerifyingUnit();
}

void VerificationEditor::PickPreviousPlace()
{
    if (!Hooks().pickHistory)
        return;
    if (const auto chosen = Hooks().pickHistory(0, config().djlx, this))
        setFieldText(QStringLiteral("jddd"), *chosen);
}

void VerificationEditor::PickPreviousBasis()
{
    if (!Hooks().pickHistory)
        return;
    // The basis may be looked up among records of another kind; the module's own kind is used when
    // none is configured.
    const QString kind = config().basisRecordKind.isEmpty() ? config().djlx : config().basisRecordKind;
    if (const auto chosen = Hooks().pickHistory(1, kind, this))
        setFieldText(QStringLiteral("yjwj"), *chosen);
}

// Makes the three boxes exclusive while still letting the operator clear all of them. The index is
// the position in columns and must match the list in wireFieldLogic; it also chooses the text
// written to "xmlx".
void VerificationEditor::SetTaskKind(int box)
{
    if (EditMode == 99)
        return;
    const QStringList columns{QStringLiteral("cjd"), QStringLiteral("cjz"), QStringLiteral("cjc")};
    auto *clicked = qobject_cast<QCheckBox *>(control(columns.value(box)));
    if (!clicked || !clicked->isChecked())
        return; // unchecking changes nothing else
    for (int i = 0; i < columns.size(); ++i) {
        if (i == box)
            continue;
        if (auto *other = qobject_cast<QCheckBox *>(control(columns.at(i))))
            other->setChecked(false);
    }
    setFieldText(QStringLiteral("xmlx"), TaskKindCertificate(box));
}

void VerificationEditor::ApplyClassToVerdicts()
{
    ApplyClassToVerdicts(config().verdictGate);
}

// Used when code has written the class. A module whose verdicts follow the class needs the class
// alone; the others keep their configured gate.
void VerificationEditor::ClassRewritten()
{
    ApplyClassToVerdicts(config().verdictsFollowClass ? VerdictGate::ClassGiven : config().verdictGate);
}

void VerificationEditor::ApplyClassToVerdicts(VerdictGate gate)
{
    QComboBox *verdicts = verdictBox();
    if (!verdicts)
        return;
    const QString classText = fieldText(config().verdictClassColumn);
    // The gate is either a customer being given or a class being given. While it is closed the
    // items stay as they are.
    const bool open = gate == VerdictGate::CustomerGiven ? !IsBlank(fieldText(QStringLiteral("wtdw"))) : !IsBlank(classText);
    if (!open)
        return;
    // Starts from the items now in the box and not from the configuration, so the texts passed on
    // may already carry an earlier class.
    QStringList items;
    for (int i = 0; i < verdicts->count(); ++i)
        items << verdicts->itemText(i);
    // Only the offered items change; the conclusion shown stays as it is.
    const QString shown = verdicts->currentText();
    // Clearing and refilling would otherwise report text changes, which the editor could take for
    // the operator's own.
    const QSignalBlocker block(verdicts);
    verdicts->clear();
    verdicts->addItems(ClassVerdictItems(items, classText, config().verdictClassSuffix));
    // Adding items to an empty box selects the first one; the selection is dropped before the
    // former text is put back.
    verdicts->setCurrentIndex(-1);
    verdicts->setCurrentText(shown);
}

void VerificationEditor::SetValidUntil()
{
    auto *from = qobject_cast<QDateTimeEdit *>(control(QStringLiteral("jdrq")));
    auto *until = qobject_cast<QDateTimeEdit *>(control(QStringLiteral("jsrq")));
    // The period for a changed date applies when above 0, else the general one: with 0 and 12
    // configured, 12 months are used. A blank start date leaves the valid-until date alone.
    if (from && until && from->dateTime() != kNoDate)
        until->setDateTime(ValidUntil(from->dateTime(), config().dateChangeValidMonths > 0
                                                            ? config().dateChangeValidMonths
                                                            : config().validMonths));
}

void VerificationEditor::ShiftValidUntil(bool later)
{
    auto *until = qobject_cast<QDateTimeEdit *>(control(QStringLiteral("jsrq")));
    // The leading :: calls the free function; without it the name would mean this method. With
    // shiftMonths at 6 the buttons pass 6 or -6, and a blank date is left blank.
    if (until && until->dateTime() != kNoDate)
        until->setDateTime(::ShiftValidUntil(until->dateTime(), later ? config().shiftMonths : -config().shiftMonths));
}

void VerificationEditor::ComposeRangeText(bool unitChanged)
{
    // A record only looked at keeps its range text.
    if (EditMode == 99 || !control(QStringLiteral("lc")))
        return;
    const RangeTextForm form = config().rangeTextForm;
    // In the BracketedOnUnit form, typing a limit gives the text without brackets and changing the
    // unit gives it with them; the Bracketed form has them either way.
    const bool bracketed = form == RangeTextForm::Bracketed || (form == RangeTextForm::BracketedOnUnit && unitChanged);
    setFieldText(QStringLiteral("lc"), RangeText(fieldText(QStringLiteral("lc0")), fieldText(QStringLiteral("lc1")),
                                                 fieldText(QStringLiteral("lcdw")), bracketed));
}

// --- a module's derivation --------------------------------------------------------------------

namespace {

// Calls `visit` for every place either record holds: each field, and each cell of a reading
// table that holds as many rows in both. A table whose rows came or went (points set again, a
// row dropped) is no cell-by-cell change: `reshaped` is called for it instead.
void ForEachPlace(const derivation::StoredRecord &a, const derivation::StoredRecord &b,
                  const std::function<void(const derivation::Place &)> &visit,
                  const std::function<void(const QString &table)> &reshaped)
{
    // The union of both sides, so that a field found in one record alone is visited too.
    QSet<QString> fields;
    for (auto it = a.fields.constBegin(); it != a.fields.constEnd(); ++it)
        fields.insert(it.key());
    for (auto it = b.fields.constBegin(); it != b.fields.constEnd(); ++it)
        fields.insert(it.key());
    for (const QString &column : std::as_const(fields))
        visit(derivation::Place{QString(), -1, column});
    QSet<QString> tables;
    for (auto it = a.rows.constBegin(); it != a.rows.constEnd(); ++it)
        tables.insert(it.key());
    for (auto it = b.rows.constBegin(); it != b.rows.constEnd(); ++it)
        tables.insert(it.key());
    for (const QString &table : std::as_const(tables)) {
        if (a.rowCount(table) != b.rowCount(table)) {
            reshaped(table);
            continue;
        }
        // Columns of a first, then those found in b alone, so no cell is missed when the two sides
        // differ in columns.
        QStringList columns = a.columns.value(table);
        for (const QString &column : b.columns.value(table))
            if (!columns.contains(column))
                columns << column;
        for (int r = 0; r < a.rowCount(table); ++r)
            for (const QString &column : std::as_const(columns))
                visit(derivation::Place{table, r, column});
    }
}

} // namespace

// Gives the record as a save would store it now, without changing record_: the tables are read
// aside and the field texts are laid over the copy. Gives nothing when the grids cannot be read.
std::optional<derivation::StoredRecord> VerificationEditor::workAsStored()
{
    derivation::StoredRecord out;
    const bool read = readGridsAside([&] {
        out = derivation::FromRecord(record_, config());
        // The fields as the controls show them: the save collects them so.
        for (auto it = controls_.constBegin(); it != controls_.constEnd(); ++it)
            out.setField(it.key(), fieldText(it.key()));
    });
    if (!read)
        return std::nullopt;
    return out;
}

// Call before a button writes, paired with ButtonEnds. Without a derivation both do nothing, so
// buttonDepth_ stays 0.
void VerificationEditor::ButtonStarts()
{
    if (!figureDerivation())
        return;
    // What was typed before the button is typed; what the button writes is its own.
    if (buttonDepth_ == 0)
        noticeTypedResults();
    ++buttonDepth_;
}

void VerificationEditor::ButtonEnds()
{
    if (!figureDerivation() || buttonDepth_ == 0)
        return;
    // Only the outermost button settles what was written, and not before loading has set the
    // baseline.
    if (--buttonDepth_ == 0 && watching_)
        figuresWrittenByButton();
}

void VerificationEditor::forgetTypedIn(const QString &table)
{
    removedRows_.remove(table);
    // erase hands back the next valid position, so the iterator is not advanced a second time
    // after a removal.
    for (auto it = typedFigures_.begin(); it != typedFigures_.end();)
        it = it.key().table == table ? typedFigures_.erase(it) : std::next(it);
}

// Run after a button has finished. Places whose value it changed lose their typed mark, so a save
// judges them by the derivation again; unchanged places keep theirs. A table whose row count
// changed loses all of its marks.
void VerificationEditor::figuresWrittenByButton()
{
    const std::optional<derivation::StoredRecord> now = workAsStored();
    if (!now)
        return;
    if (figuresSeen_) {
        const derivation::StoredRecord &then = *figuresSeen_;
        ForEachPlace(
            then, *now,
            [&](const derivation::Place &place) {
                if (!derivation::Agrees(derivation::TextAt(then, place), derivation::TextAt(*now, place)))
                    typedFigures_.remove(place);
            },
            [&](const QString &table) {
                forgetTypedIn(table);
            });
    }
    // The new baseline, so that the button's writing is not taken for typing at the next look.
    figuresSeen_ = now;
}

// Notes each value typed since the last look together with what the derivation gives for that
// place at that moment. figuresAgree later lets the typed value stand for as long as the
// derivation still gives the same.
void VerificationEditor::noticeTypedFigures()
{
    const std::optional<derivation::StoredRecord> now = workAsStored();
    if (!now)
        return;
    if (!figuresSeen_) {
        figuresSeen_ = now;
        return;
    }
    // Worked out once from the present state and looked up by place below.
    QHash<derivation::Place, QString> derived;
    for (const derivation::Figure &figure : figureDerivation()(*now))
        derived.insert(figure.place, figure.value);
    const derivation::StoredRecord &then = *figuresSeen_;
    ForEachPlace(
        then, *now,
        [&](const derivation::Place &place) {
            const QString typed = derivation::TextAt(*now, place);
            if (derivation::Agrees(derivation::TextAt(then, place), typed))
                return;
            const auto given = derived.constFind(place);
            // No derived value is kept for a place the derivation does not cover, such as a
            // reading.
            typedFigures_.insert(place, TypedFigure{typed, given == derived.constEnd() ? std::nullopt
                                                                                      : std::optional<QString>(*given)});
        },
        // Rows that came or went: a row still there (by its content) moves with what was typed in
        // it; the others replace, in order, those that went. A row that went is kept aside: one
        // that comes back (its first cell typed again) is that row, not a new one, and only what
        // changed in it is typed; a row new altogether is typed whole.
        [&](const QString &table) {
            const QList<QStringList> before = then.rows.value(table), after = now->rows.value(table);
            const QStringList columns = now->columns.value(table);
            const auto typedIn = [&](int row) {
                QHash<QString, TypedFigure> out;
                for (const QString &column : columns)
                    if (const auto it = typedFigures_.constFind(derivation::Place{table, row, column}); it != typedFigures_.constEnd())
                        out.insert(column, it.value());
                return out;
            };
            QList<std::optional<RemovedRow>> from(after.size());
            QList<bool> used(before.size(), false);
            // First pass: rows with equal content are paired. used lets each former row be taken
            // once, so two identical rows pair with two different ones.
            for (int i = 0; i < after.size(); ++i)
                for (int j = 0; j < before.size(); ++j)
                    if (!used.at(j) && before.at(j) == after.at(i)) {
                        from[i] = RemovedRow{before.at(j), typedIn(j)};
                        used[j] = true;
                        break;
                    }
            // Second pass: the rows left over are paired in order. If A, B went to A, C, D, then A
            // pairs with A, C takes the place of B, and D is left for the third pass.
            int next = 0;
            for (int i = 0; i < after.size(); ++i) {
                if (from.at(i))
                    continue;
                while (next < before.size() && used.at(next))
                    ++next;
                if (next < before.size()) {
                    from[i] = RemovedRow{before.at(next), typedIn(next)};
                    used[next] = true;
                }
            }
            QList<RemovedRow> &aside = removedRows_[table];
            for (int i = 0; i < after.size(); ++i) {
                if (from.at(i))
                    continue;
                // Third pass: a row still unpaired is compared with the rows kept aside, and the
                // one with the most equal, non-empty cells wins. At least one cell must agree; on
                // a tie the earlier one is taken.
                int best = -1, bestSame = 0;
                for (int k = 0; k < aside.size(); ++k) {
                    int same = 0;
                    for (int c = 0; c < after.at(i).size() && c < aside.at(k).cells.size(); ++c)
                        same += !after.at(i).at(c).trimmed().isEmpty() && derivation::Agrees(after.at(i).at(c), aside.at(k).cells.at(c));
                    if (same > bestSame)
                        best = k, bestSame = same;
                }
                // Taken out of the list, so that one row set aside returns only once.
                if (best >= 0)
                    from[i] = aside.takeAt(best);
            }
            // Done after the third pass, so a row that goes in this change cannot be matched with
            // one that comes in the same change.
            for (int j = 0; j < before.size(); ++j)
                if (!used.at(j))
                    aside.append(RemovedRow{before.at(j), typedIn(j)});
            // Built aside because typedIn still reads the old marks; those of other tables are
            // carried over unchanged.
            QHash<derivation::Place, TypedFigure> kept;
            for (auto it = typedFigures_.constBegin(); it != typedFigures_.constEnd(); ++it)
                if (it.key().table != table)
                    kept.insert(it.key(), it.value());
            for (int i = 0; i < after.size(); ++i)
                for (int c = 0; c < columns.size(); ++c) {
                    const derivation::Place at{table, i, columns.at(c)};
                    const QString text = after.at(i).value(c);
                    // A row without a predecessor compares with empty text, so each of its filled
                    // cells counts as typed.
                    const QString was = from.at(i) ? from.at(i)->cells.value(c) : QString();
                    if (!derivation::Agrees(was, text)) {
                        const auto given = derived.constFind(at);
                        kept.insert(at, TypedFigure{text, given == derived.constEnd() ? std::nullopt
                                                                                     : std::optional<QString>(*given)});
                    } else if (from.at(i) && from.at(i)->typed.contains(columns.at(c))) {
                        // Unchanged cell: the mark moves with the row to its new index, keeping
                        // the derived value noted when it was typed.
                        kept.insert(at, from.at(i)->typed.value(columns.at(c)));
                    }
                }
            typedFigures_ = kept;
        });
    figuresSeen_ = now;
}

// Tells whether a field's text can be put down to its button: the derivation covers the field, and
// the operator has not typed the text now in it. A value merely loaded does not count as typed.
bool VerificationEditor::writtenByButton(const QString &column)
{
    if (!figureDerivation())
        return false;
    noticeTypedResults();
    const std::optional<derivation::StoredRecord> now = workAsStored();
    if (!now)
        return false;
    const derivation::Place place{QString(), -1, column};
    bool figure = false;
    for (const derivation::Figure &f : figureDerivation()(*now))
        figure = figure || f.place == place;
    const auto typed = typedFigures_.constFind(place);
    return figure
           && !(typed != typedFigures_.constEnd() && !typed->loaded && derivation::Agrees(typed->text, fieldText(column)));
}

// Starts the marks afresh for the record just loaded. For a new record nothing is marked, so each
// figure has to agree with the derivation at the save.
void VerificationEditor::figuresLoaded()
{
    typedFigures_.clear();
    removedRows_.clear();
    if (!figureDerivation())
        return;
    figuresSeen_ = workAsStored();
    // A stored record (opened, or copied) holds what the database holds: each figure stands as
    // loaded while the derivation gives for it what it gives now.
    if (RecordId <= 0 || !figuresSeen_)
        return;
    // Keeps the stored text beside what the derivation gives now. If a figure is stored as 0.4 and
    // derived as 0.5, it may stay until a changed input makes the derivation give something else.
    for (const derivation::Figure &figure : figureDerivation()(*figuresSeen_))
        typedFigures_.insert(figure.place, TypedFigure{derivation::TextAt(*figuresSeen_, figure.place), figure.value, true});
}

// Judges the record as already collected by SaveRecord, figure by figure. A figure passes if it
// agrees with the derivation, if it is blank where a blank may stand, or if it was typed or loaded
// and nothing it depends on has changed its derived value. The first other one is refused.
bool VerificationEditor::figuresAgree()
{
    const derivation::StoredRecord stored = derivation::FromRecord(record_, config());
    for (const derivation::Figure &figure : figureDerivation()(stored)) {
        const QString text = derivation::TextAt(stored, figure.place);
        if (derivation::Agrees(text, figure.value) || (figure.blankStands && IsBlank(text)))
            continue;
        // Typed (or loaded) as it stands, and its inputs as they were then.
        const auto typed = typedFigures_.constFind(figure.place);
        // Two conditions together: the text is still the one noted, and the derived value is still
        // the one noted with it. A figure typed where 0.5 was derived is refused once the readings
        // give 0.6.
        if (typed != typedFigures_.constEnd() && derivation::Agrees(typed->text, text) && typed->derived
            && derivation::Agrees(*typed->derived, figure.value))
            continue;
        return refuseFigure(figure);
    }
    return true;
}

// Finds the button that would put the figure right, shows the refusal and moves the operator
// there. The result is false in every case, so the caller can return it directly.
bool VerificationEditor::refuseFigure(const derivation::Figure &figure)
{
    // The button that writes the figure, on its page when the figure names one, else on the
    // page that shows the figure first.
    QWidget *place = nullptr;
    if (figure.place.isField()) {
        place = control(figure.place.column);
    } else {
        for (const DetailTable &table : config().detailTables)
            if (table.memoryName == figure.place.table && !table.gridName.isEmpty())
                place = findChild<QTableWidget *>(table.gridName);
    }
    const int placePage = place ? pageOf(place) : -1;
    // A push button, or a tool button whose menu holds the ways it works ("数据推算").
    QAbstractButton *button = nullptr;
    for (int page = 0; page < pages_->count(); ++page) {
        if (!pages_->isTabVisible(page) || (!figure.page.isEmpty() && pages_->tabText(page) != figure.page))
            continue;
        // The first matching button is kept, unless a later one is on the figure's own page and
        // the kept one is not. Matching goes by the button's text, and by its object name when the
        // figure gives one.
        for (QAbstractButton *candidate : pages_->widget(page)->findChildren<QAbstractButton *>())
            if (candidate->text() == figure.button && candidate->isVisibleTo(pages_->widget(page))
                && (figure.buttonName.isEmpty() || candidate->objectName() == figure.buttonName)
                && (!button || (page == placePage && pageOf(button) != placePage)))
                button = candidate;
    }
    // Without a matching button the page of the figure itself is used; without that as well, the
    // message takes the page name from the figure and the view stays where it is.
    const int page = button ? pageOf(button) : placePage;
    const QString title = page >= 0 ? pages_->tabText(page) : figure.page;
    noteRefusal();
    ShowInfo(figure.button == QStringLiteral("检定点设定")
                 ? QStringLiteral("“%1”中检定点的值与现有的量程或字段不符，请先按“检定点设定”重新设定检定点，再保存！").arg(title)
                 : QStringLiteral("“%1”中的结果与现有的读数或字段不符，请先按“%2”重新计算，再保存！").arg(title, figure.button));
    if (page >= 0)
        pages_->setCurrentIndex(page);
    // The focus goes to the button, so the operator can press it at once; the figure's own widget
    // is second choice.
    if (button)
        button->setFocus();
    else if (place)
        place->setFocus();
    return false;
}
