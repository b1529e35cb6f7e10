/*
 * Builds the calibration task dialog and moves one task between the database and its widgets. The
 * constructor creates two in-memory tables and then the three pages, whose builders register the
 * editable widgets in fields_ under their taskjl column names. On first show LoadRecord() fills
 * task_ and the tables, draws missing numbers and copies task_.fields into the widgets.
 * SaveRecord() goes the other way: it posts the tables, copies the widgets back into task_.fields
 * and hands everything to SaveTask(). Columns without a widget, such as jddwxxid, live in
 * task_.fields only.
 */
#include "task_editor.h"

#include "dblink.h"
#include "dialog_parts.h"
#include "pickers.h"
#include "publicfun.h"
#include "record_store.h"
#include "report_designer.h"
#include "report_fields.h"
#include "unsaved_work.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

using reportfields::kTagProperty;

namespace {
constexpr int kGridTag = 901;
// The task's number field is "证书编号"; its text names the exported workbooks.
constexpr int kNumberTag = 102;
// Stands for no date: it is the minimum of jsrq, which shows it as blank, and fieldText() turns it
// into an empty string.
const QDate kNoDate(1900, 1, 1);
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

struct UnitField {
    const char *column;
    const char *caption;
    int tag;
};
// The column names serve as object names, as keys of unitFields_ and as the columns read from the
// verifying unit's record, so they must match that query. The first entry is special:
// buildConclusionPage() gives it the pick button.
constexpr UnitField kUnitFields[] = {
    {"dwmc", "检定单位", 301}, {"dwdz", "单位地址", 302}, {"lxdh", "电话", 303},
    {"cz", "传真", 304},       {"mail", "邮箱", 305},     {"sqh", "授权证书", 306},
};

QLabel *tagLabel(const QString &text, int tag, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty(kTagProperty, tag);
    return label;
}
} // namespace

Tfmjzrwbj::Tfmjzrwbj(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fmjzrwbj"));
    setWindowTitle(QStringLiteral("校准任务"));
    setProperty(reportfields::kCertificateTagProperty, kNumberTag);

    // The tables and the point proxy must exist before the pages are built, because the builders
    // hand them to the grids as models.
    R_bzj = new MemoryTable(taskrecords::StandardColumns(),
                            {QStringLiteral("标准设备名称"), QStringLiteral("型号规格"), QStringLiteral("量程范围"),
                             QStringLiteral("精度等级"), QStringLiteral("证书编号"), QStringLiteral("证书有效期")},
                            this);
    R_bzj->setBindableColumns(taskrecords::StandardColumns());
    r_temp = new MemoryTable(taskrecords::PointColumns(),
                             {QStringLiteral("序号"), QStringLiteral("标准点"), QStringLiteral("原始|上行程"),
                              QStringLiteral("原始|下行程"), QStringLiteral("转换|上行程"), QStringLiteral("转换|下行程"),
                              QStringLiteral("上行程误差"), QStringLiteral("下行程误差")},
                             this);
    r_temp->setBindableColumns({QStringLiteral("xh"), QStringLiteral("f22"), QStringLiteral("f23"), QStringLiteral("f24")});
    points_ = new taskrecords::PointModel(this);
    // The grid shows the points through this proxy, which adds titles and red out-of-tolerance
    // values, while saving and the navigator work on r_temp itself.
    points_->setSourceModel(r_temp);

    auto *outer = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *title = new QHBoxLayout;
    title->addWidget(tagLabel(QStringLiteral("记录编号"), 666, this));
    auto *jlbh = new QLineEdit(this);
    jlbh->setObjectName(QStringLiteral("jlbh"));
    jlbh->setProperty(kTagProperty, 666);
    fields_.insert(QStringLiteral("jlbh"), jlbh);
    title->addWidget(jlbh);
    title->addStretch();
    left->addLayout(title);

    tabs = new QTabWidget(this);
    tabs->addTab(buildBasicPage(), QStringLiteral("基本信息"));
    tabs->addTab(buildPointsPage(), QStringLiteral("校准数据"));
    tabs->addTab(buildConclusionPage(), QStringLiteral("结论及其它信息"));
    left->addWidget(tabs, 1);

    auto *buttons = new QHBoxLayout;
    designButton = new QPushButton(QStringLiteral("报表设计"), this);
    printButton = new QToolButton(this);
    printButton->setText(QStringLiteral("打印"));
    printButton->setObjectName(QStringLiteral("printButton"));
    act_ok = new QPushButton(QStringLiteral("保存"), this);
    act_ok->setObjectName(QStringLiteral("act_ok"));
    act_cancel = new QPushButton(QStringLiteral("不保存"), this);
    act_cancel->setObjectName(QStringLiteral("act_cancel"));
    // An auto-default button in a dialog is pressed by Return in a field, which could save or
    // close the task by accident.
    for (QPushButton *b : {designButton, act_ok, act_cancel})
        b->setAutoDefault(false);
    buttons->addWidget(designButton);
    buttons->addWidget(printButton);
    buttons->addStretch();
    buttons->addWidget(act_ok);
    buttons->addWidget(act_cancel);
    left->addLayout(buttons);
    outer->addLayout(left, 1);
    dock_ = new QVBoxLayout;
    outer->addLayout(dock_);
    // The task as loaded: a field, a point or a standard changed since is asked about before
    // the close box or Esc drops it. Made before the report tools, whose Esc (hiding the field
    // window) comes first.
    unsaved_ = new UnsavedWorkGuard(
        this,
        [this] {
            WorkSnapshot work;
            for (auto it = fields_.cbegin(); it != fields_.cend(); ++it)
                work.insert(it.key(), fieldText(it.key()));
            AddGrids(work, this);
            return work;
        },
        [this] { return SaveRecord(); });
    designer = AttachReportTools(this, designButton, printButton, dock_);

    // The result can be dropped here: SaveRecord() closes the editor on success and reports a
    // failure itself.
    connect(act_ok, &QPushButton::clicked, this, [this] { (void)SaveRecord(); });
    KeepReturnFromButtons(this); // Return in a field saves, runs and sends nothing
    connect(act_cancel, &QPushButton::clicked, this, &Tfmjzrwbj::CancelRecord);
}

Tfmjzrwbj::~Tfmjzrwbj() = default;

// Adds caption and edit as one pair of grid cells: pair column 2 takes grid columns 4 and 5. The
// edit is registered in fields_ under name, so name must be a taskjl column listed in
// EditorColumns(), or its text is not written. When picker is given, the edit shares its cell with
// a small button handed back through it, which the caller connects.
QLineEdit *Tfmjzrwbj::addEdit(QWidget *page, QGridLayout *grid, int row, int column, const QString &caption,
                              const QString &name, int tag, QToolButton **picker)
{
    grid->addWidget(tagLabel(caption, tag, page), row, column * 2);
    auto *edit = new QLineEdit(page);
    edit->setObjectName(name);
    edit->setProperty(kTagProperty, tag);
    fields_.insert(name, edit);
    if (!picker) {
        grid->addWidget(edit, row, column * 2 + 1);
        return edit;
    }
    auto *box = new QHBoxLayout;
    box->setSpacing(0);
    box->addWidget(edit, 1);
    *picker = new QToolButton(page);
    (*picker)->setText(QStringLiteral("…"));
    (*picker)->setObjectName(name + QStringLiteral("Pick"));
    box->addWidget(*picker);
    grid->addLayout(box, row, column * 2 + 1);
    return edit;
}

// Adds the record buttons for one table. The handlers take the row from the grid and use it on the
// table directly; this holds for the points too, as PointModel is an identity proxy with the same
// row numbers. The connections find their button by its position in captions, so the two must
// change together.
void Tfmjzrwbj::addNavigator(QWidget *page, QBoxLayout *bar, QTableView *grid, MemoryTable *table)
{
    const QStringList captions{QStringLiteral("新增"), QStringLiteral("删除"), QStringLiteral("修改"),
                               QStringLiteral("保存"), QStringLiteral("撤销")};
    QList<QToolButton *> buttons;
    for (const QString &caption : captions) {
        auto *button = new QToolButton(page);
        button->setText(caption);
        button->setObjectName(grid->objectName() + QStringLiteral("Nav") + QString::number(buttons.size()));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->addWidget(button);
        buttons << button;
    }
    connect(buttons.at(0), &QToolButton::clicked, this, [grid, table] {
        const int row = table->insertPending();
        grid->setCurrentIndex(grid->model()->index(row, 0));
    });
    connect(buttons.at(1), &QToolButton::clicked, this, [grid, table] {
        // The navigator deletes without asking.
        const QModelIndex current = grid->currentIndex();
        if (current.isValid())
            table->removeRowAt(current.row());
    });
    connect(buttons.at(2), &QToolButton::clicked, this, [grid, table] {
        const QModelIndex current = grid->currentIndex();
        if (current.isValid()) {
            table->beginEdit(current.row());
            grid->edit(current);
        }
    });
    connect(buttons.at(3), &QToolButton::clicked, this, [this, table] {
        // A tool button takes no focus when clicked, so without this the cell editor would stay
        // open and its text would miss the post.
        commitGridEdits();
        table->post();
    });
    connect(buttons.at(4), &QToolButton::clicked, this, [this, table] {
        commitGridEdits();
        table->cancel();
    });
}

QWidget *Tfmjzrwbj::buildBasicPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *grid = new QGridLayout;
    QToolButton *sjdwPick = nullptr, *zzcjPick = nullptr, *bzPick = nullptr;
    addEdit(page, grid, 0, 0, QStringLiteral("任务名称"), QStringLiteral("name"), 101);
    addEdit(page, grid, 0, 1, QStringLiteral("被检表名称"), QStringLiteral("sbmc"), 105);
    addEdit(page, grid, 0, 2, QStringLiteral("证书编号"), QStringLiteral("bh"), 102);
    addEdit(page, grid, 1, 0, QStringLiteral("送检单位"), QStringLiteral("sjdw"), 103, &sjdwPick);
    addEdit(page, grid, 1, 1, QStringLiteral("单位地址"), QStringLiteral("sjdz"), 104);
    addEdit(page, grid, 1, 2, QStringLiteral("设备编号"), QStringLiteral("sbbh"), 106);
    addEdit(page, grid, 2, 0, QStringLiteral("型号规格"), QStringLiteral("sbxh"), 107);
    addEdit(page, grid, 2, 1, QStringLiteral("内部编号"), QStringLiteral("nbbh"), 226);
    addEdit(page, grid, 2, 2, QStringLiteral("制造厂家"), QStringLiteral("zzcj"), 108, &zzcjPick);
    QLineEdit *jddj = addEdit(page, grid, 3, 0, QStringLiteral("精度等级"), QStringLiteral("jddj"), 109);
    addEdit(page, grid, 3, 1, QStringLiteral("读数误差"), QStringLiteral("b_dswc"), 110);
    addEdit(page, grid, 3, 2, QStringLiteral("满程误差"), QStringLiteral("b_mcwc"), 111);
    addEdit(page, grid, 4, 0, QStringLiteral("量程下限"), QStringLiteral("lc0"), 112);
    addEdit(page, grid, 4, 1, QStringLiteral("量程上限"), QStringLiteral("lc1"), 113);
    addEdit(page, grid, 4, 2, QStringLiteral("单位"), QStringLiteral("lcdw"), 114);
    addEdit(page, grid, 5, 0, QStringLiteral("依据文件"), QStringLiteral("yjwj"), 128);
    // The bz_ fields hold a single standard in the task row itself, apart from the list in
    // DBGridEh2, whose rows go to taskjl_bzj.
    addEdit(page, grid, 6, 0, QStringLiteral("标准设备"), QStringLiteral("bz_mc"), 120, &bzPick);
    addEdit(page, grid, 6, 1, QStringLiteral("型号规格"), QStringLiteral("bz_xh"), 121);
    addEdit(page, grid, 6, 2, QStringLiteral("量程范围"), QStringLiteral("bz_lc"), 122);
    addEdit(page, grid, 7, 0, QStringLiteral("精度等级"), QStringLiteral("bz_jddj"), 123);
    addEdit(page, grid, 7, 1, QStringLiteral("证书编号"), QStringLiteral("bz_zhbh"), 124);
    addEdit(page, grid, 7, 2, QStringLiteral("有 效 期"), QStringLiteral("bz_yxq"), 125);
    layout->addLayout(grid);

    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("（根据报表或任务需求，可以选择单个或下面的列表）"), page));
    bar->addStretch();
    auto *add = new QPushButton(QStringLiteral("选择"), page);
    add->setObjectName(QStringLiteral("addStandard"));
    add->setAutoDefault(false);
    bar->addWidget(add);
    DBGridEh2 = new QTableView(page);
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    DBGridEh2->setProperty(kTagProperty, kGridTag);
    DBGridEh2->setModel(R_bzj);
    addNavigator(page, bar, DBGridEh2, R_bzj);
    layout->addLayout(bar);
    layout->addWidget(DBGridEh2, 1);

    connect(add, &QPushButton::clicked, this, &Tfmjzrwbj::AddStandard);
    connect(sjdwPick, &QToolButton::clicked, this, [this] { pickOrganisation(0); });
    connect(zzcjPick, &QToolButton::clicked, this, [this] { pickOrganisation(1); });
    connect(bzPick, &QToolButton::clicked, this, &Tfmjzrwbj::pickStandardFields);
    // editingFinished comes on Return or when the field loses focus, so the verdict items are not
    // rebuilt at each keystroke.
    connect(jddj, &QLineEdit::editingFinished, this, &Tfmjzrwbj::ApplyClassToVerdicts);
    return page;
}

QWidget *Tfmjzrwbj::buildPointsPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *bar = new QHBoxLayout;
    switchButton = new QPushButton(QStringLiteral("数据切换"), page);
    switchButton->setObjectName(QStringLiteral("RzBitBtn3"));
    switchButton->setAutoDefault(false);
    bar->addWidget(switchButton);
    bar->addStretch();
    DBGridEh1 = new QTableView(page);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setProperty(kTagProperty, kGridTag);
    DBGridEh1->setModel(points_);
    DBGridEh1->horizontalHeader()->setDefaultSectionSize(110);
    // The two verdict columns stay in the model though hidden: PointModel::data() reads them to
    // colour the readings.
    DBGridEh1->setColumnHidden(taskrecords::ColWc1, true);
    DBGridEh1->setColumnHidden(taskrecords::ColWc2, true);
    addNavigator(page, bar, DBGridEh1, r_temp);
    layout->addLayout(bar);
    layout->addWidget(DBGridEh1, 1);
    connect(switchButton, &QPushButton::clicked, this, &Tfmjzrwbj::RzBitBtnSwitchClick);
    return page;
}

QWidget *Tfmjzrwbj::buildConclusionPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *grid = new QGridLayout;
    QToolButton *jdryPick = nullptr, *fhryPick = nullptr;
    addEdit(page, grid, 0, 0, QStringLiteral("环境温度"), QStringLiteral("wd"), 115);
    addEdit(page, grid, 0, 1, QStringLiteral("相对湿度"), QStringLiteral("sd"), 116);
    QLineEdit *rq = addEdit(page, grid, 1, 0, QStringLiteral("检定日期"), QStringLiteral("rq"), 117);

    grid->addWidget(tagLabel(QStringLiteral("校准结论"), 118, page), 1, 2);
    jdjl = new QComboBox(page);
    jdjl->setObjectName(QStringLiteral("jdjl"));
    jdjl->setProperty(kTagProperty, 118);
    jdjl->setEditable(true);
    jdjl->addItems({QStringLiteral("符合精度要求"), QStringLiteral("不符合精度要求"), QStringLiteral("合格"),
                    QStringLiteral("不合格")});
    fields_.insert(QStringLiteral("jdjl"), jdjl);
    grid->addWidget(jdjl, 1, 3);

    addEdit(page, grid, 2, 0, QStringLiteral("检定员"), QStringLiteral("jdry"), 150, &jdryPick);
    addEdit(page, grid, 2, 1, QStringLiteral("复核员"), QStringLiteral("fhry"), 153, &fhryPick);

    grid->addWidget(tagLabel(QStringLiteral("有效期至"), 156, page), 3, 0);
    auto *valid = new QHBoxLayout;
    jsrq = new QDateEdit(page);
    jsrq->setObjectName(QStringLiteral("jsrq"));
    jsrq->setProperty(kTagProperty, 156);
    jsrq->setDisplayFormat(kDateFormat);
    jsrq->setCalendarPopup(true);
    jsrq->setMinimumDate(kNoDate);
    // A QDateEdit cannot be empty; at its minimum date it shows this text instead. It is a space
    // because an empty special value text switches the feature off.
    jsrq->setSpecialValueText(QStringLiteral(" "));
    fields_.insert(QStringLiteral("jsrq"), jsrq);
    valid->addWidget(jsrq, 1);
    jsrqBack = new QToolButton(page);
    jsrqBack->setObjectName(QStringLiteral("jsrqBack"));
    jsrqBack->setArrowType(Qt::LeftArrow);
    jsrqForward = new QToolButton(page);
    jsrqForward->setObjectName(QStringLiteral("jsrqForward"));
    jsrqForward->setArrowType(Qt::RightArrow);
    valid->addWidget(jsrqBack);
    valid->addWidget(jsrqForward);
    valid->addWidget(new QLabel(QStringLiteral("（加减半年）"), page));
    grid->addLayout(valid, 3, 1);
    addEdit(page, grid, 3, 1, QStringLiteral("其它环境要求"), QStringLiteral("qtyq"), 142);

    grid->addWidget(tagLabel(QStringLiteral("备注信息"), 119, page), 4, 0);
    auto *bz = new QPlainTextEdit(page);
    bz->setObjectName(QStringLiteral("bz"));
    bz->setProperty(kTagProperty, 119);
    bz->setMaximumHeight(80);
    fields_.insert(QStringLiteral("bz"), bz);
    grid->addWidget(bz, 4, 1, 1, 3);
    layout->addLayout(grid);

    auto *unit = new QGroupBox(QStringLiteral("检定单位信息"), page);
    auto *unitGrid = new QGridLayout(unit);
    int i = 0;
    for (const UnitField &f : kUnitFields) {
        // Two fields to a row, each with caption and edit: for i = 3 the row is 1, the caption
        // goes to column 2 and the edit to column 3.
        unitGrid->addWidget(tagLabel(QString::fromUtf8(f.caption), f.tag, unit), i / 2, (i % 2) * 2);
        auto *edit = new QLineEdit(unit);
        edit->setObjectName(QLatin1String(f.column));
        edit->setProperty(kTagProperty, f.tag);
        edit->setReadOnly(true);
        // Kept apart from fields_: these texts are only shown, and the task stores just the unit's
        // id in jddwxxid.
        unitFields_.insert(QLatin1String(f.column), edit);
        if (i == 0) {
            auto *box = new QHBoxLayout;
            box->addWidget(edit, 1);
            auto *pick = new QToolButton(unit);
            pick->setText(QStringLiteral("…"));
            pick->setObjectName(QStringLiteral("dwmcPick"));
            box->addWidget(pick);
            unitGrid->addLayout(box, 0, 1);
            connect(pick, &QToolButton::clicked, this, &Tfmjzrwbj::pickVerifyingUnit);
        } else {
            unitGrid->addWidget(edit, i / 2, (i % 2) * 2 + 1);
        }
        ++i;
    }
    layout->addWidget(unit);
    layout->addStretch();

    // rq is a plain text field, so this runs at each change of its text, not only when a whole
    // date has been entered.
    connect(rq, &QLineEdit::textChanged, this, &Tfmjzrwbj::calibrationDateChanged);
    connect(jsrqBack, &QToolButton::clicked, this, [this] { shiftValidUntil(-6); });
    connect(jsrqForward, &QToolButton::clicked, this, [this] { shiftValidUntil(6); });
    connect(jdryPick, &QToolButton::clicked, this, [this] { pickPerson(QStringLiteral("jdry")); });
    connect(fhryPick, &QToolButton::clicked, this, [this] { pickPerson(QStringLiteral("fhry")); });
    return page;
}

// The widget type decides how the text is read. A column that is not registered gives a null
// widget, on which each qobject_cast yields null, so the value comes from task_.fields; columns
// without a widget can thus be asked for too.
QString Tfmjzrwbj::fieldText(const QString &column) const
{
    QWidget *w = fields_.value(column);
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->currentText();
    if (auto *date = qobject_cast<QDateEdit *>(w))
        return date->date() == date->minimumDate() ? QString() : date->date().toString(kDateFormat);
    if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
        return memo->toPlainText();
    return task_.fields.value(column);
}

// The counterpart of fieldText(): writes to the widget, or to task_.fields when the column has
// none. For a column with a widget task_.fields stays as it was until SaveRecord() copies the text
// over.
void Tfmjzrwbj::setFieldText(const QString &column, const QString &text)
{
    QWidget *w = fields_.value(column);
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        edit->setText(text);
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        combo->setCurrentText(text);
    } else if (auto *date = qobject_cast<QDateEdit *>(w)) {
        // Cut to ten characters so that a time part does no harm: "2024-05-01 00:00:00" is parsed
        // as 2024-05-01. Empty or unreadable text gives the minimum date, which shows as blank.
        const QDate parsed = QDate::fromString(text.left(10), kDateFormat);
        date->setDate(parsed.isValid() ? parsed : date->minimumDate());
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(w)) {
        memo->setPlainText(text);
    } else {
        task_.fields.insert(column, text);
    }
}

void Tfmjzrwbj::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can be shown again after being hidden; loading once keeps the user's edits.
    // LoadRecord() sets the flag too, so a caller who loads before showing causes no second load.
    if (loaded_)
        return;
    loaded_ = true;
    if (!LoadRecord()) {
        ShowInfo(QStringLiteral("没有数据可提供操作！"));
        // Deferred to the event loop, because the dialog is still in the middle of being shown
        // here.
        QTimer::singleShot(0, this, &QDialog::reject);
    }
}

// The order matters: task_ is read and completed first, then copied into the widgets, and only
// then is the date rule armed and the state remembered, so neither the loading nor the drawn
// numbers count as changes by the user.
bool Tfmjzrwbj::LoadRecord()
{
    loaded_ = true;
    // Filling rq raises textChanged; while disarmed it cannot overwrite the stored jsrq. The order
    // of a QHash is not fixed, so jsrq may well be filled before rq.
    dateArmed_ = false;
    if (!taskrecords::LoadTask(RecordId, &task_, R_bzj, r_temp))
        return false;
    tabs->setCurrentIndex(0);

    // First edit: the task is given its numbers; a number the calibrator gave stays.
    if (IsBlank(task_.fields.value(QStringLiteral("bh")))) {
        // The flag set below makes SaveTask() check the drawn number again and replace it if
        // another task has it by then; a number that was already stored is not checked.
        task_.fields.insert(QStringLiteral("bh"), taskrecords::NewCertificateNumber());
        task_.newCertificateNumber = true;
    }
    if (IsBlank(task_.fields.value(QStringLiteral("jlbh")))) {
        task_.fields.insert(QStringLiteral("jlbh"), taskrecords::NewRecordNumber());
        task_.newRecordNumber = true;
    }
    // hjwd and hjsd have no widget, so the values from dm go into task_.fields and are saved from
    // there; an AmbientTemp of "23.5" is stored as "23.5℃".
    if (IsBlank(task_.fields.value(QStringLiteral("hjwd"))))
        task_.fields.insert(QStringLiteral("hjwd"), dm->AmbientTemp + QStringLiteral("℃"));
    if (IsBlank(task_.fields.value(QStringLiteral("hjsd"))))
        task_.fields.insert(QStringLiteral("hjsd"), dm->Humidity + QStringLiteral("%RH"));
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it)
        setFieldText(it.key(), task_.fields.value(it.key()));

    // cl_xh and the two units come with the full row that LoadTask() reads; they are not in
    // EditorColumns(), so saving leaves them unchanged.
    const bool switchTask = taskrecords::IsSwitchTask(task_.fields.value(QStringLiteral("cl_xh")));
    points_->setTitles(taskrecords::PointTitles(QStringLiteral("标准点"), task_.fields.value(QStringLiteral("cl_dwh")),
                                                task_.fields.value(QStringLiteral("sc_dwh")), switchTask));
    // A switch task keeps its converted columns here; only the switch goes.
    switchButton->setVisible(!switchTask);
    applyView();
    showVerifyingUnit();
    ApplyClassToVerdicts();
    dateArmed_ = true;
    unsaved_->remember();
    return true;
}

// Refreshes the read-only unit box from the id in task_.fields. The edits are cleared first, so a
// blank id or a unit that is not found leaves them empty instead of showing the previous unit.
void Tfmjzrwbj::showVerifyingUnit()
{
    for (QLineEdit *edit : std::as_const(unitFields_))
        edit->clear();
    const QString id = task_.fields.value(QStringLiteral("jddwxxid"));
    if (IsBlank(id))
        return;
    QSqlQuery q(dm->ADOC);
    if (!dm->OpenVerifyingUnit(q, id.toInt()) || !q.next())
        return;
    for (auto it = unitFields_.cbegin(); it != unitFields_.cend(); ++it)
        it.value()->setText(q.value(it.key()).toString());
}

// Rebuilds the verdict list through ClassVerdictItems() from its present items and the class text.
// A blank class leaves the list as it is.
void Tfmjzrwbj::ApplyClassToVerdicts()
{
    const QString classText = fieldText(QStringLiteral("jddj")).trimmed();
    if (classText.isEmpty())
        return;
    QStringList items;
    for (int i = 0; i < jdjl->count(); ++i)
        items << jdjl->itemText(i);
    // clear() would lose the current conclusion, so it is kept and set again; as the combo is
    // editable, it stays even when no new item equals it.
    const QString current = jdjl->currentText();
    const QSignalBlocker block(jdjl);
    jdjl->clear();
    jdjl->addItems(ClassVerdictItems(items, classText));
    jdjl->setCurrentText(current);
}

// Sets the expiry date from a calibration date the user changes. Half-typed text such as "2024-05"
// does not parse, so jsrq keeps its value until the date is complete.
void Tfmjzrwbj::calibrationDateChanged()
{
    if (!dateArmed_)
        return;
    const QDate date = QDate::fromString(fieldText(QStringLiteral("rq")).trimmed(), kDateFormat);
    if (date.isValid())
        jsrq->setDate(ValidUntil(QDateTime(date, QTime(0, 0))).date());
}

void Tfmjzrwbj::shiftValidUntil(int months)
{
    // With no date set there is nothing to shift; counting from 1900-01-01 would give a
    // meaningless date.
    if (jsrq->date() == jsrq->minimumDate())
        return;
    jsrq->setDate(ShiftValidUntil(QDateTime(jsrq->date(), QTime(0, 0)), months).date());
}

// View 0 shows both pairs, 1 hides the raw columns f23 and f24, 2 hides the converted f33 and f34.
// The standard point in f22 is not touched.
void Tfmjzrwbj::applyView()
{
    for (int c : {taskrecords::ColF23, taskrecords::ColF24})
        DBGridEh1->setColumnHidden(c, !taskrecords::RawShown(view));
    for (int c : {taskrecords::ColF33, taskrecords::ColF34})
        DBGridEh1->setColumnHidden(c, !taskrecords::ConvertedShown(view));
}

void Tfmjzrwbj::RzBitBtnSwitchClick()
{
    view = taskrecords::NextView(view);
    applyView();
}

void Tfmjzrwbj::commitGridEdits()
{
    // An open cell editor hands its text to the row when it loses the focus.
    QWidget *focused = QApplication::focusWidget();
    // isAncestorOf() is false for the grid itself, so the focus moves only when a child such as a
    // cell editor has it.
    for (QTableView *grid : {DBGridEh1, DBGridEh2})
        if (focused && grid->isAncestorOf(focused))
            grid->setFocus();
}

// Gathers everything before writing: open cell text goes to the rows, pending rows are posted and
// the widgets are copied into task_.fields, since SaveTask() reads only task_ and the tables. On
// failure the dialog stays open with its input, so the user can try again.
bool Tfmjzrwbj::SaveRecord()
{
    commitGridEdits();
    R_bzj->post();
    r_temp->post();
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it)
        task_.fields.insert(it.key(), fieldText(it.key()));
    if (!taskrecords::SaveTask(task_, *R_bzj, *r_temp)) {
        ShowSaveFailed();
        return false;
    }
    accept();
    return true;
}

void Tfmjzrwbj::CancelRecord()
{
    reject();
}

void Tfmjzrwbj::AddStandard()
{
    const std::optional<QSqlRecord> chosen = PickStandard(this);
    if (!chosen)
        return;
    // The values must follow the order of StandardColumns(), because the row is filled by
    // position.
    QStringList values;
    for (const char *column : {"mc", "xh", "lc", "jddj", "zhbh", "zhyxq"})
        values << chosen->value(QLatin1String(column)).toString();
    R_bzj->post();
    const int row = R_bzj->appendRow(values);
    DBGridEh2->setCurrentIndex(R_bzj->index(row, 0));
}

// Kind 0 is the customer and fills name and address, sjdw from mc and sjdz from dz; any other kind
// is the manufacturer and fills only zzcj. When nothing is chosen the fields stay as they are.
void Tfmjzrwbj::pickOrganisation(int kind)
{
    const std::optional<QSqlRecord> chosen = PickOrganisation(kind, this);
    if (!chosen)
        return;
    if (kind == 0) {
        setFieldText(QStringLiteral("sjdw"), chosen->value(QStringLiteral("mc")).toString());
        setFieldText(QStringLiteral("sjdz"), chosen->value(QStringLiteral("dz")).toString());
    } else {
        setFieldText(QStringLiteral("zzcj"), chosen->value(QStringLiteral("mc")).toString());
    }
}

void Tfmjzrwbj::pickStandardFields()
{
    const std::optional<QSqlRecord> chosen = PickStandard(this);
    if (!chosen)
        return;
    // Task column on the left, column of the chosen standard on the right. The expiry differs in
    // more than the prefix: bz_yxq comes from zhyxq.
    const std::pair<const char *, const char *> map[] = {{"bz_mc", "mc"},     {"bz_zhbh", "zhbh"}, {"bz_xh", "xh"},
                                                         {"bz_lc", "lc"},     {"bz_jddj", "jddj"}, {"bz_yxq", "zhyxq"}};
    for (const auto &[column, source] : map)
        setFieldText(QLatin1String(column), chosen->value(QLatin1String(source)).toString());
}

void Tfmjzrwbj::pickPerson(const QString &column)
{
    const std::optional<QSqlRecord> chosen = PickPerson(this);
    if (chosen)
        setFieldText(column, chosen->value(QStringLiteral("ry")).toString());
}

void Tfmjzrwbj::pickVerifyingUnit()
{
    const std::optional<QSqlRecord> chosen = PickVerifyingUnit(this);
    if (!chosen)
        return;
    // Only the id is kept, because showVerifyingUnit() reads the unit's texts from the database.
    // The id has no widget, so SaveRecord() passes it on as it stands in task_.fields.
    task_.fields.insert(QStringLiteral("jddwxxid"), chosen->value(QStringLiteral("id")).toString());
    showVerifyingUnit();
}
