/*
 * Shows stored notebooks in a tree with the entries of the selected one, and starts downloads from
 * the linked calibrator. The link's flags choose one of three ways: a memory dump watched by a
 * timer, a binary download after choosing a device number, or a plain upload request. Received
 * data is stored elsewhere; this window learns of the end through the upload writer's signals or
 * the NotebookView interface and then rebuilds its tree. A memory dump shares its state through dm
 * and the parser's upload writer, so these are prepared before the command is sent.
 */
#include "notebook_window.h"

#include "binary_family.h"
#include "dblink.h"
#include "device_clock.h"
#include "device_link.h"
#include "notebook_records.h"
#include "publicfun.h"
#include "record_tree.h"
#include "reply_parser.h"
#include "single_window.h"
#include "item_record.h"
#include "calibrator_state.h"
#include "uploads.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QPointer<Tfmjlb> fmjlb;

namespace {
// Also the step in which idle time is counted, so idleLimitMs takes effect in multiples of this.
constexpr int kWatchTickMs = 500;
// The first QK386 dump chunk announces where the memory begins and ends within this.
constexpr int kFirstChunkWaitMs = 250;

// Only calibrators may have children here; notebooks are leaves, and their entries go to the grid
// instead.
QTreeWidgetItem *nodeItem(const notebookrecords::Node &node, int level)
{
    const bool calibrator = level == notebookrecords::kCalibratorLevel;
    return MakeRecordNode(Tbglb{node.id, node.parentId, level, node.caption},
                          calibrator ? QStyle::SP_ComputerIcon : QStyle::SP_FileDialogDetailedView, calibrator);
}

// Null when either dm or its link is absent, so callers need a single test.
TBjb *mainLink()
{
    return dm ? dm->Link : nullptr;
}

} // namespace

// --- device-number chooser ---------------------------------------------------------------------

Tfmjlbsel::Tfmjlbsel(const QStringList &numbers, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fmjlbsel"));
    setWindowTitle(QStringLiteral("设备号选择"));
    auto *layout = new QVBoxLayout(this);
    RzRadioGroup1 = new QGroupBox(QStringLiteral("设备号选择"));
    RzRadioGroup1->setObjectName(QStringLiteral("RzRadioGroup1"));
    auto *items = new QVBoxLayout(RzRadioGroup1);
    group_ = new QButtonGroup(this);
    // The button id is the position in numbers, so that chosen() can be used as an index into the
    // same list. No button is checked at the start.
    for (int i = 0; i < numbers.size(); ++i) {
        auto *button = new QRadioButton(numbers.at(i));
        group_->addButton(button, i);
        items->addWidget(button);
    }
    layout->addWidget(RzRadioGroup1);
    auto *buttons = new QHBoxLayout;
    RzBitBtn1 = new QPushButton(QStringLiteral("选择"));
    RzBitBtn2 = new QPushButton(QStringLiteral("关闭"));
    buttons->addStretch();
    buttons->addWidget(RzBitBtn1);
    buttons->addWidget(RzBitBtn2);
    layout->addLayout(buttons);
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] {
        // The dialog is accepted only with a number chosen, otherwise it stays open. With an empty
        // list, closing or cancelling is the only way out.
        if (chosen() < 0) {
            ShowInfo(QStringLiteral("请选择有效的设备号！"));
            return;
        }
        accept();
    });
    connect(RzBitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

int Tfmjlbsel::chosen() const
{
    return group_->checkedId();
}

// --- notebook window ---------------------------------------------------------------------------------

Tfmjlb::Tfmjlb(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("fmjlb"));
    setWindowTitle(QStringLiteral("记录本"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(this);
    auto *bar = new QToolBar;
    RzToolButton3 = new QToolButton;
    RzToolButton3->setObjectName(QStringLiteral("RzToolButton3"));
    RzToolButton3->setText(QStringLiteral("下载数据"));
    bar->addWidget(RzToolButton3);
    QAction *act_del = bar->addAction(QStringLiteral("删除"));
    act_del->setObjectName(QStringLiteral("act_del"));
    QAction *act_dc = bar->addAction(QStringLiteral("导出"));
    act_dc->setObjectName(QStringLiteral("act_dc"));
    RzToolButton4 = new QToolButton;
    RzToolButton4->setObjectName(QStringLiteral("RzToolButton4"));
    RzToolButton4->setText(QStringLiteral("刷新"));
    bar->addWidget(RzToolButton4);
    QAction *act_close = bar->addAction(QStringLiteral("退出"));
    act_close->setObjectName(QStringLiteral("act_close"));
    layout->addWidget(bar);

    auto *split = new QSplitter(Qt::Horizontal);
    ET = new QTreeWidget;
    ET->setObjectName(QStringLiteral("ET"));
    ET->setHeaderHidden(true);
    // Every row is one line of text with an icon: the view need not measure each of the
    // thousands of runs a day can hold.
    ET->setUniformRowHeights(true);
    ET->setEditTriggers(QAbstractItemView::NoEditTriggers);
    split->addWidget(ET);
    DBGridEh2 = new QTableView;
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    DBGridEh2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    split->addWidget(DBGridEh2);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);
    entries_ = new QSqlQueryModel(this);
    watch_ = new DeviceTimer(this);
    // The interval is set here, but the timer runs only during a memory download, started at the
    // end of memoryDownload.
    watch_->setInterval(kWatchTickMs);

    connect(RzToolButton3, &QToolButton::clicked, this, &Tfmjlb::RzToolButton3Click);
    connect(RzToolButton4, &QToolButton::clicked, this, &Tfmjlb::LoadNotebookTree);
    connect(act_del, &QAction::triggered, this, &Tfmjlb::act_delExecute);
    connect(act_dc, &QAction::triggered, this, &Tfmjlb::act_dcExecute);
    connect(act_close, &QAction::triggered, this, [this] { CloseChildWindow(this); });
    connect(ET, &QTreeWidget::itemExpanded, this, &Tfmjlb::fillChildren);
    connect(ET, &QTreeWidget::itemSelectionChanged, this, &Tfmjlb::ETClick);
    connect(watch_, &DeviceTimer::timeout, this, &Tfmjlb::watchDownload);

    // The parser rebuilds the tree at the end of a download while this window is open.
    if (ReplyParser *parser = (mainLink() ? ParserOf(*mainLink()) : nullptr)) {
        connect(&parser->uploads(), &UploadWriter::notebookUploadEnded, this, &Tfmjlb::LoadNotebookTree);
        connect(&parser->uploads(), &UploadWriter::notebookDownloadEnabled, this, &Tfmjlb::downloadEnabled);
    }
}

// The link may be gone already, which the QPointer shows, or may have another view registered by
// now; that registration is left alone.
Tfmjlb::~Tfmjlb()
{
    // A download still running ends without a window to refresh.
    if (binaryDevice_ && binaryDevice_->NotebookWindow == this)
        binaryDevice_->NotebookWindow = nullptr;
}

void Tfmjlb::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show loads the tree; later reloads come from the refresh button, a deletion
    // or a download.
    if (shown_)
        return;
    shown_ = true;
    LoadNotebookTree();
}

// Drops the tree, the selection and the entry grid, then reads the calibrators anew. Notebooks are
// read at once only for the linked calibrator, through its expansion at the end.
void Tfmjlb::LoadNotebookTree()
{
    {
        // The block covers just the clearing, to keep ETClick from running on it. It must end
        // before setExpanded below, because the notebooks are loaded by the itemExpanded signal.
        const QSignalBlocker block(ET);
        ET->clear();
    }
    entries_->clear();
    DBGridEh2->setModel(nullptr);
    QTreeWidgetItem *linked = nullptr;
    // The linked calibrator is found by comparing its number with the caption. An empty DeviceId
    // is excluded, as it would match a calibrator stored without a number.
    const TBjb *link = mainLink();
    for (const auto &node : notebookrecords::Calibrators()) {
        QTreeWidgetItem *item = nodeItem(node, notebookrecords::kCalibratorLevel);
        ET->addTopLevelItem(item);
        if (link && !link->DeviceId.isEmpty() && node.caption == link->DeviceId)
            linked = item;
    }
    if (linked)
        linked->setExpanded(true);
}

void Tfmjlb::fillChildren(QTreeWidgetItem *item)
{
    // Passes once per item; closing and reopening a calibrator does not read its notebooks again
    // until the tree is rebuilt.
    if (!TakeChildrenToLoad(item))
        return;
    QList<QTreeWidgetItem *> children;
    for (const auto &node : notebookrecords::Notebooks(RecordNode(item).Id))
        children.append(nodeItem(node, notebookrecords::kNotebookLevel));
    item->addChildren(children);
    ChildrenLoaded(item);
}

void Tfmjlb::ETClick()
{
    QTreeWidgetItem *item = SelectedNode(ET);
    if (!item || RecordNode(item).Level != notebookrecords::kNotebookLevel) {
        entries_->clear();
        DBGridEh2->setModel(nullptr);
        return;
    }
    // The wait notice spans the query and the filling of the grid. The method has no return
    // between here and HideWait, and a new one would have to hide the notice itself.
    ShowWait();
    QSqlQuery q(dm->ADOC);
    if (dm->OpenQuery(q, notebookrecords::EntryStatement(), {RecordNode(item).Id})) {
        entries_->setQuery(std::move(q));
        // Titles are paired with the columns of EntryStatement by index. They are set after
        // setQuery, because the model accepts them only for columns it already has.
        const QStringList titles = notebookrecords::EntryTitles();
        for (int c = 0; c < titles.size(); ++c)
            entries_->setHeaderData(c, Qt::Horizontal, titles.at(c));
        DBGridEh2->setModel(entries_);
    }
    HideWait();
}

void Tfmjlb::act_delExecute()
{
    QTreeWidgetItem *item = SelectedNode(ET);
    if (!item) {
        ShowInfo(QStringLiteral("请选择有效的数据！"));
        return;
    }
    const Tbglb record = RecordNode(item);
    // Calibrator rows cannot be deleted from this window; only their notebooks can.
    if (record.Level == notebookrecords::kCalibratorLevel) {
        ShowInfo(QStringLiteral("无法删除机器编号！"));
        return;
    }
    if (!ConfirmYesNo(QStringLiteral("确定要删除该记录本") + record.Caption + QStringLiteral(" 的所有数据吗？")))
        return;
    if (!notebookrecords::DeleteNotebook(record.Id))
        return;
    LoadNotebookTree();
}

void Tfmjlb::act_dcExecute()
{
    ExportWholeGrid(DBGridEh2);
}

// Needs a link with a known device number, since the notebooks are stored under it. The flags are
// tested in order: OldProtocol wins over BinarySerial, and the upload request is the remaining
// case. That request returns at once, and notebookUploadEnded rebuilds the tree later.
void Tfmjlb::RzToolButton3Click()
{
    TBjb *link = mainLink();
    if (!link || IsBlank(link->DeviceId)) {
        ShowInfo(QStringLiteral("请联机后再进行本次操作！"));
        return;
    }
    if (!ConfirmYesNo(QStringLiteral("确定要下载记录本中的数据吗？")))
        return;
    if (link->OldProtocol)
        memoryDownload();
    else if (link->BinarySerial)
        binaryDownload();
    else if (link->Device)
        (void)RequestUpload(*link->Device, UploadWriter::UploadKind::Notebook);
}

void Tfmjlb::memoryDownload()
{
    TBjb *link = mainLink();
    ReplyParser *parser = (link ? ParserOf(*link) : nullptr);
    if (!parser)
        return;
    // The notebook row is created before any data is requested, because the import needs its id to
    // file the entries.
    const int notebook = notebookrecords::AppendMemoryNotebook(link->DeviceId);
    if (notebook <= 0)
        return;
    // The import state and the empty buffer must be in place before the command goes out, so that
    // the first reply finds them ready.
    dm->ImportNotebookId = notebook;
    dm->DumpImporting = true;
    dm->ImportRecordNo = 1;
    parser->uploads().ResetDumpBuffer();
    // The window deletes itself on close, which can happen during the wait below. After that no
    // member may be touched, hence the check of alive.
    QPointer<Tfmjlb> alive(this);
    if (!link->Device->SendDeviceCommand(QStringLiteral("1:R:MDATA:0:0:\n\r"))) {
        parser->uploads().AbandonNotebookDownload();
        LoadNotebookTree();
        return;
    }
    if (link->ModelCode.left(5) == QLatin1String("QK386")) {
        PumpDelay(kFirstChunkWaitMs);
        if (!alive)
            return;
        // The expected length is the distance between the announced ends: a start of 4096 and an
        // end of 12288 give 8192. Both are widened before the subtraction, so an end below the
        // start gives a negative number.
        UploadWriter &writer = parser->uploads();
        writer.DumpValidLen = qint64(writer.DumpEnd) - qint64(writer.DumpStart);
    }
    if (!dm->DumpImporting)
        return; // already ended during the wait
    // The button stays off during the import. It comes back through downloadEnabled, or through
    // watchDownload when the calibrator falls silent.
    RzToolButton3->setEnabled(false);
    ShowWait(QStringLiteral("正在下载数据，请耐心等候..."));
    // The progress sum includes the record number, which starts at 1, so -1 makes the first tick
    // count as progress.
    lastProgress_ = -1;
    idleMs_ = 0;
    watch_->start();
}

// Runs on each timer tick and looks for signs of life from the calibrator. It stops quietly when
// the import has ended elsewhere or the parser is gone.
void Tfmjlb::watchDownload()
{
    ReplyParser *parser = (mainLink() ? ParserOf(*mainLink()) : nullptr);
    if (!dm || !dm->DumpImporting || !parser) {
        watch_->stop();
        return;
    }
    // Adds up the dump length, the record number and the size of the log. The sum is only compared
    // for change, so a drop, for instance after a buffer was emptied, counts as activity too.
    const qint64 progress = qint64(parser->uploads().DumpLen) + dm->ImportRecordNo + dm->CommLog.size();
    if (progress != lastProgress_) {
        lastProgress_ = progress;
        idleMs_ = 0;
        return;
    }
    // With the default limit of 30000 and ticks of 500, the sixtieth tick in a row without change
    // reaches the limit; one change sets the count back to 0.
    idleMs_ += kWatchTickMs;
    if (idleMs_ < idleLimitMs)
        return;
    // The calibrator stopped answering: the download is given up and may be asked again.
    watch_->stop();
    parser->uploads().AbandonNotebookDownload();
    HideWait();
    RzToolButton3->setEnabled(true);
    // The timer is stopped and the import abandoned before the message appears, so no further tick
    // can report the same interruption while it is open.
    ShowInfo(QStringLiteral("记录本数据下载中断，请重新下载！"));
    LoadNotebookTree();
}

// Follows the upload writer's signal. Enabling the button means the download is over, so the idle
// watch ends with it; disabling leaves the watch as it is.
void Tfmjlb::downloadEnabled(bool enabled)
{
    RzToolButton3->setEnabled(enabled);
    if (enabled)
        watch_->stop();
}

// Called after RzToolButton3Click has checked the link, so mainLink() is not null here. The method
// lists the device numbers, lets the user choose one, finds or creates its notebook and starts the
// download.
void Tfmjlb::binaryDownload()
{
    TBjb *link = mainLink();
    if (!link->Device)
        return;
    ShowWait(QStringLiteral("正在读取记录本设备号"));
    if (uploads::FindOrAppendCalibrator(link->DeviceId) <= 0) {
        HideWait();
        return;
    }
    // Listing waits for the calibrator, and meanwhile the window or the link may go away; both
    // pointers are checked before they are used again.
    QPointer<Tfmjlb> alive(this);
    QPointer<DeviceLink> device = link->Device;
    // Comparing this count before and after tells why the listing failed: 2 before and 3 after
    // means a command went unacknowledged and is reported here, while an unchanged count stays
    // silent.
    const int unacknowledged = device->UnacknowledgedCommands();
    bool listed = false;
    const QStringList numbers = ListNotebookDevices(*device, binproto::kNotebookListWaitMs, &listed);
    HideWait();
    if (!alive || !device)
        return;
    if (!listed) {
        // The calibrator did not take the request: there is nothing to choose from. A closed
        // port was said by the link already.
        if (device->UnacknowledgedCommands() != unacknowledged)
            ShowInfo(binproto::kNotAcknowledgedMessage);
        return;
    }
    Tfmjlbsel chooser(numbers, this);
    if (chooser.exec() != QDialog::Accepted || !alive || chooser.chosen() < 0)
        return;
    const QString number = numbers.at(chooser.chosen());
    const int notebook = FindOrAppendNotebook(link->DeviceId, number);
    if (notebook <= 0)
        return;
    ShowWait(QStringLiteral("正在下载设备号:") + number + QStringLiteral(" 的数据！"));
    // The end of the download is reported to the link's notebook view, not by the upload writer.
    binaryDevice_ = link->Device;
    // Registered before the start, so an end reported early still reaches this window.
    // binaryDevice_ remembers which link to sign off from in the destructor, even if the main link
    // has changed by then.
    link->Device->NotebookWindow = this;
    // Counted afresh, because the listing above may have changed the number.
    const int unacknowledgedBefore = link->Device->UnacknowledgedCommands();
    // On success the wait notice stays up, as the data is still to come; on failure it is taken
    // down below.
    if (StartBinaryNotebookDownload(*link->Device, notebook, number))
        return;
    HideWait();
    if (binaryDevice_ && binaryDevice_->UnacknowledgedCommands() != unacknowledgedBefore)
        ShowInfo(binproto::kNotAcknowledgedMessage);
}

void OpenNotebookWindow()
{
    ShowSingleWindow(fmjlb, [] { return new Tfmjlb; });
}
