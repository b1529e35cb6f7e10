/*
 * Runs the asset register window, where a category tree and a filter line choose the rows of the
 * asset grid and the grid's current row decides what the tabs below show. Both ways of filtering
 * end in openList; a change of row then leads to currentAssetChanged, which refreshes the counter,
 * the attachment lists and the record grids. Changes go through modal dialogs or free functions,
 * after which the affected list is read again. The constructor only builds and connects the
 * widgets; data is loaded when the window is first shown.
 */
#include "asset_list.h"

#include "asset_editor.h"
#include "dblink.h"
#include "icons.h"
#include "list_grid.h"
#include "lookup_lists.h"
#include "picture_viewer.h"
#include "publicfun.h"
#include "ui_seam.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The tree roles and the attachment roles share the same numbers. They do not clash because they
// are stored on items of different widgets.
constexpr int kNodeKindRole = Qt::UserRole;
constexpr int kNodeKeyRole = Qt::UserRole + 1;
constexpr int kAttachmentIdRole = Qt::UserRole;
constexpr int kExtensionRole = Qt::UserRole + 1;

// A QPointer turns null by itself when the window is destroyed, so it never dangles between two
// openings.
QPointer<Tfmsbxx> fmsbxx;
// Empty until SetCodeConfirmation is called; Tfmsbxx::DeleteAsset refuses to work while it is.
CodeConfirmation codeConfirmation;

// The attachment icons, slots 0 to 5: spreadsheet, document, presentation, PDF, picture, other.
QIcon attachmentIcon(IconSlot slot)
{
    // Indexed directly by the slot, so the order of the entries must follow the slot numbers, and
    // a new slot needs an entry here.
    static const struct {
        const char *text;
        QColor colour;
    } looks[] = {{"XLS", {33, 115, 70}}, {"DOC", {43, 87, 154}}, {"PPT", {183, 71, 42}},
                 {"PDF", {200, 30, 30}}, {"IMG", {120, 80, 160}}, {"...", {110, 110, 110}}};
    QPixmap picture(48, 48);
    // A new pixmap has undefined content; without this fill the area around the rounded card would
    // show garbage.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(looks[slot].colour);
    // The card spans x 6 to 42 and y 2 to 46, which centres it in the 48 by 48 picture. The text
    // below uses the same rectangle.
    p.drawRoundedRect(QRectF(6, 2, 36, 44), 4, 4);
    p.setPen(Qt::white);
    QFont font;
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(6, 2, 36, 44), Qt::AlignCenter, QString::fromLatin1(looks[slot].text));
    return QIcon(picture);
}

QToolBar *makeToolBar(QWidget *parent)
{
    auto *bar = new QToolBar(parent);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return bar;
}

} // namespace

Tfmsbxx::Tfmsbxx(QWidget *parent)
    : SingleWindow(parent)
{
    setObjectName(QStringLiteral("fmsbxx"));
    setWindowTitle(QStringLiteral("资产信息"));
    Tfmico *icons = Tfmico::instance();

    auto *top = makeToolBar(this);
    top->addAction(icons->icon(Tfmico::Add), QStringLiteral("新增"), this, &Tfmsbxx::addAsset);
    top->addAction(icons->icon(Tfmico::Edit), QStringLiteral("修改"), this, &Tfmsbxx::editAsset);
    top->addAction(icons->icon(Tfmico::Delete), QStringLiteral("删除"), this, &Tfmsbxx::DeleteAsset);
    top->addAction(icons->icon(Tfmico::Copy), QStringLiteral("复制"), this, &Tfmsbxx::copyAsset);
    // The expanding blank widget takes up the free width and so pushes the close button to the
    // right end of the bar.
    auto *spacer = new QWidget(top);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    top->addWidget(spacer);
    top->addAction(icons->icon(Tfmico::Close), QStringLiteral("退出"), this, &QWidget::close);

    auto *titleBar = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("资产信息"), this);
    QFont titleFont = title->font();
    titleFont.setPointSize(titleFont.pointSize() + 4);
    titleFont.setBold(true);
    title->setFont(titleFont);
    counter = new QLabel(this);
    counter->setObjectName(QStringLiteral("counter"));
    auto *exportButton = new QToolButton(this);
    exportButton->setIcon(icons->icon(Tfmico::Export));
    exportButton->setToolTip(QStringLiteral("导出Excel"));
    titleBar->addWidget(title);
    titleBar->addWidget(counter);
    titleBar->addStretch();
    titleBar->addWidget(exportButton);

    // Left: categories and the tree.
    auto *left = new QWidget(this);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto *leftButtons = new QHBoxLayout;
    auto *categories = new QPushButton(QStringLiteral("类别管理"), left);
    auto *refresh = new QPushButton(QStringLiteral("刷新"), left);
    leftButtons->addWidget(categories);
    leftButtons->addWidget(refresh);
    tree = new QTreeWidget(left);
    tree->setObjectName(QStringLiteral("tree"));
    tree->setHeaderHidden(true);
    leftLayout->addLayout(leftButtons);
    leftLayout->addWidget(tree, 1);

    // Right: filters, the grid, the tabs.
    auto *filters = new QHBoxLayout;
    stateBox = new QComboBox(this);
    stateBox->setObjectName(QStringLiteral("stateBox"));
    stateBox->addItems(kAssetStates);
    stateBox->addItem(kAllStates);
    // Works only after the item has been added, because a combo box that is not editable ignores a
    // text it does not contain.
    stateBox->setCurrentText(kAllStates);
    keywordEdit = new QLineEdit(this);
    keywordEdit->setObjectName(QStringLiteral("keywordEdit"));
    auto *find = new QPushButton(QStringLiteral("查找"), this);
    filters->addWidget(new QLabel(QStringLiteral("状态"), this));
    filters->addWidget(stateBox);
    filters->addWidget(new QLabel(QStringLiteral("关键字"), this));
    filters->addWidget(keywordEdit, 1);
    filters->addWidget(find);

    grid = MakeListGrid(QStringLiteral("grid"), this);
    q_sbxx = new SqlListModel(this);
    // Only the asset grid is lazy; the record grids leave this at its default. The total for the
    // counter comes from CountRows instead of the model.
    q_sbxx->setLazy(true);
    grid->setModel(q_sbxx);

    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabs"));
    tabs->addTab(buildAttachmentTab(Pictures), QStringLiteral("资产图片"));
    tabs->addTab(buildAttachmentTab(Documents), QStringLiteral("相关资料"));
    // The record tabs follow the two attachment tabs in the order of kRecordKinds. Their grids are
    // found by kind, not by tab position.
    for (RecordKind kind : kRecordKinds)
        tabs->addTab(buildRecordTab(kind), KindInfo(kind).tabCaption);

    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto *vertical = new QSplitter(Qt::Vertical, right);
    vertical->addWidget(grid);
    vertical->addWidget(tabs);
    vertical->setStretchFactor(0, 3);
    vertical->setStretchFactor(1, 2);
    rightLayout->addLayout(filters);
    rightLayout->addWidget(vertical, 1);

    auto *horizontal = new QSplitter(Qt::Horizontal, this);
    horizontal->addWidget(left);
    horizontal->addWidget(right);
    // Only the right side has a stretch factor, so a wider window benefits the grid and the tabs
    // while the tree keeps its width.
    horizontal->setStretchFactor(1, 1);
    horizontal->setSizes({200, 900});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addLayout(titleBar);
    layout->addWidget(horizontal, 1);

    connect(exportButton, &QToolButton::clicked, this, [this] { dm->ExportGridToXls(grid); });
    connect(categories, &QPushButton::clicked, this, &Tfmsbxx::manageCategories);
    connect(refresh, &QPushButton::clicked, this, &Tfmsbxx::LoadAssetTree);
    connect(tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { FilterAssetsByNode(item); });
    connect(find, &QPushButton::clicked, this, &Tfmsbxx::FindAssets);
    connect(keywordEdit, &QLineEdit::returnPressed, this, &Tfmsbxx::FindAssets);
    // A double click first makes its row current, so editAsset can work from the current row and
    // needs no index.
    connect(grid, &QTableView::doubleClicked, this, &Tfmsbxx::editAsset);
    // Must come after setModel, which gives the view a new selection model; a connection made
    // earlier would listen to the old one. Moving between columns is ignored. An invalid index has
    // row -1, so going from no row to row 0 counts as a change.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &now, const QModelIndex &before) {
        if (now.row() != before.row())
            currentAssetChanged();
    });
}

void Tfmsbxx::showEvent(QShowEvent *event)
{
    SingleWindow::showEvent(event);
    // Show events come again whenever the window is hidden and shown. The flag keeps later ones
    // from discarding the user's filter and position.
    if (started_)
        return;
    started_ = true;
    tabs->setCurrentIndex(0);
    LoadAssetTree();
    FindAssets();
    // Comes after FindAssets because the grid gets its columns when the list is opened.
    restoreGridWidths();
}

// --- register --------------------------------------------------------------------------------

void Tfmsbxx::openList(const ListQuery &query)
{
    // Counted before the list is opened, since opening it can change the current row, and
    // updateCounter then already reads total_.
    total_ = CountRows(query);
    OpenListGrid(grid, q_sbxx, query, AssetGridColumns());
    // With no rows there is none to become current, so the tabs would go on showing the previous
    // asset. This call empties them and sets the counter's position to 0.
    if (q_sbxx->rowCount() == 0)
        currentAssetChanged();
}

void Tfmsbxx::FindAssets()
{
    // A keyword that does not fit leaves the present list untouched.
    if (!KeywordFits(keywordEdit->text()))
        return;
    ShowWait();
    // Uses the keyword and the state but not the tree node. As adding, editing, copying and
    // deleting end here too, they replace a list that was filtered by node.
    openList(FindAssetsQuery(keywordEdit->text(), stateBox->currentText()));
    HideWait();
}

void Tfmsbxx::LoadAssetTree()
{
    ShowWait();
    tree->clear();
    const QIcon nodeIcon = Tfmico::instance()->icon(Tfmico::Asset);
    // Stores kind and key on the item, which is all that FilterAssetsByNode needs to rebuild the
    // node after a click.
    const auto add = [&](QTreeWidgetItem *item, const AssetNode &node) {
        item->setText(0, node.caption);
        item->setIcon(0, nodeIcon);
        item->setData(0, kNodeKindRole, node.kind);
        item->setData(0, kNodeKeyRole, node.key);
    };
    // Shows two levels, the roots and their direct children. Creating an item with a parent also
    // inserts it and hands over its ownership.
    for (const AssetNode &root : LoadAssetNodes()) {
        auto *rootItem = new QTreeWidgetItem(tree);
        add(rootItem, root);
        for (const AssetNode &child : root.children)
            add(new QTreeWidgetItem(rootItem), child);
    }
    tree->expandAll();
    HideWait();
}

void Tfmsbxx::FilterAssetsByNode(QTreeWidgetItem *item)
{
    // Nodes without a positive key do not filter; missing data also reads as 0 and ends here.
    if (!item || item->data(0, kNodeKeyRole).toInt() <= 0)
        return;
    const AssetNode node{item->data(0, kNodeKindRole).toInt(), item->data(0, kNodeKeyRole).toInt(), item->text(0), {}};
    ShowWait();
    // Combines the node with the chosen state; the keyword has no effect on this list.
    openList(AssetsOfNodeQuery(node, stateBox->currentText()));
    HideWait();
}

int Tfmsbxx::currentAssetId() const
{
    // The callers treat 0 as no current asset and test for it before acting.
    return CurrentId(grid);
}

void Tfmsbxx::updateCounter()
{
    const QModelIndex index = grid->currentIndex();
    // Rows count from 0 but the user sees them from 1: the third row has index 2 and shows as 3.
    // Without a current row the position is 0.
    counter->setText(CounterText(index.isValid() ? index.row() + 1 : 0, total_));
}

void Tfmsbxx::currentAssetChanged()
{
    // Also runs without a current asset. The id is then 0, which leaves the attachment lists empty
    // and queries the records of asset 0. Hidden tabs are refreshed as well, so switching tabs
    // needs no loading.
    updateCounter();
    LoadPictureList();
    LoadDocumentList();
    for (RecordKind kind : kRecordKinds)
        loadRecords(kind);
}

void Tfmsbxx::openEditor(int editMode, int recordId)
{
    // The pair of arguments selects the task: 0 and 0 for a new asset, 0 and an id for a copy of
    // that asset, 1 and an id for editing it. The list is read again only after the dialog was
    // accepted.
    Tfmsbxxbj editor(this);
    editor.EditMode = editMode;
    editor.RecordId = recordId;
    if (editor.exec() == QDialog::Accepted)
        FindAssets();
}

void Tfmsbxx::addAsset()
{
    openEditor(0, 0);
}

void Tfmsbxx::editAsset()
{
    const int id = currentAssetId();
    if (id == 0)
        ShowInfo(QStringLiteral("没有数据可提供操作！"));
    else
        openEditor(1, id);
}

void Tfmsbxx::copyAsset()
{
    const int id = currentAssetId();
    if (id == 0)
        ShowInfo(QStringLiteral("请选择有效的数据源！"));
    else
        openEditor(0, id);
}

void Tfmsbxx::DeleteAsset()
{
    const int id = currentAssetId();
    if (id == 0) {
        ShowInfo(QStringLiteral("没有数据可提供操作！"));
        return;
    }
    // The blocker is asked for first, so the user does not type a code for an asset that cannot be
    // deleted anyway.
    const QString blocker = AssetDeleteBlocker(id);
    if (!blocker.isEmpty()) {
        ShowInfo(blocker);
        return;
    }
    // Taken from the grid while the row still exists; the name goes into the code request and the
    // number into the last question.
    const QSqlRecord asset = q_sbxx->record(grid->currentIndex().row());
    const QString reason = QStringLiteral("你需要删除一个资产设备，名称：") + asset.value(QStringLiteral("mc")).toString()
                           + QStringLiteral("，需要输入验证码！");
    // Without a confirmation function the deletion is refused instead of going ahead with the
    // yes/no question alone.
    if (!codeConfirmation) {
        ShowInfo(QStringLiteral("验证码功能不可用，无法删除！"));
        return;
    }
    if (!codeConfirmation(reason, this))
        return;
    if (!ConfirmYesNo(QStringLiteral("确定要删除编号为 ") + asset.value(QStringLiteral("bh")).toString() + QStringLiteral(" 数据吗？")))
        return;
    // The :: is needed because the member of the same name hides the free function that deletes by
    // id.
    if (!::DeleteAsset(id))
        return;
    // Reloads before the message, so the deleted asset is already gone from the grid behind it.
    FindAssets();
    ShowInfo(QStringLiteral("删除成功！"));
}

void Tfmsbxx::manageCategories()
{
    Tfmsbfl categories(this);
    categories.PickMode = 0;
    categories.exec();
    // The tree is rebuilt however the dialog was closed, as its result does not tell whether
    // categories were changed. The asset grid keeps its rows.
    LoadAssetTree();
}

// --- attachments -----------------------------------------------------------------------------

QWidget *Tfmsbxx::buildAttachmentTab(AttachmentTab tab)
{
    // Serves both kinds of attachment and stores the new list in pictureList or documentList. Both
    // tabs must exist before currentAssetChanged runs, because it fills both lists.
    auto *page = new QWidget(this);
    auto *bar = makeToolBar(page);
    Tfmico *icons = Tfmico::instance();
    bar->addAction(icons->icon(Tfmico::Add), QStringLiteral("新增"), this, [this, tab] { addAttachment(tab); });
    bar->addAction(icons->icon(Tfmico::Delete), QStringLiteral("删除"), this, [this, tab] { deleteAttachment(tab); });
    bar->addAction(icons->icon(Tfmico::Search), QStringLiteral("查看"), this,
                   [this, tab] { tab == Pictures ? ViewPicture() : ViewDocument(); });
    bar->addAction(icons->icon(Tfmico::Save), QStringLiteral("下载"), this, [this, tab] { DownloadAttachment(tab); });
    auto *list = new QListWidget(page);
    list->setObjectName(tab == Pictures ? QStringLiteral("pictureList") : QStringLiteral("documentList"));
    list->setViewMode(QListView::IconMode);
    list->setIconSize(tab == Pictures ? QSize(48, 48) : QSize(32, 32));
    list->setResizeMode(QListView::Adjust);
    // Keeps the user from dragging the icons out of their places.
    list->setMovement(QListView::Static);
    (tab == Pictures ? pictureList : documentList) = list;
    connect(list, &QListWidget::itemDoubleClicked, this, [this, tab] { tab == Pictures ? ViewPicture() : ViewDocument(); });
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(list, 1);
    return page;
}

void Tfmsbxx::fillAttachments(AttachmentTab tab)
{
    QListWidget *list = listOf(tab);
    // Cleared before anything else, so a missing asset or a failed read leaves an empty list and
    // not the files of the previous asset.
    list->clear();
    const int asset = currentAssetId();
    if (asset == 0)
        return;
    ShowWait();
    QList<AttachmentItem> items;
    if (ListAttachments(asset, tab == Pictures ? kPictureKind : kDocumentKind, items)) {
        for (const AttachmentItem &a : std::as_const(items)) {
            // Pictures share one icon, while documents get theirs by extension. Passing the list
            // as parent inserts the item and makes the list its owner.
            auto *item = new QListWidgetItem(attachmentIcon(tab == Pictures ? PictureIcon : DocumentIconSlot(a.extension)), a.name, list);
            item->setData(kAttachmentIdRole, a.id);
            item->setData(kExtensionRole, a.extension);
        }
    }
    HideWait();
}

void Tfmsbxx::LoadPictureList()
{
    fillAttachments(Pictures);
}

void Tfmsbxx::LoadDocumentList()
{
    fillAttachments(Documents);
}

void Tfmsbxx::addAttachment(AttachmentTab tab)
{
    const int asset = currentAssetId();
    if (asset == 0) {
        ShowInfo(QStringLiteral("请选择设备！"));
        return;
    }
    // Qt separates the choices by ;; and takes the patterns from the brackets. The first choice is
    // the one preselected, here the one with all patterns.
    const QString filter = tab == Pictures
                               ? QStringLiteral("全部(*.bmp *.jpg);;Windows  位图(*.bmp);;jpg(*.jpg)")
                               : QStringLiteral("ALL(*.jpg *.bmp *.doc *.xls *.xlsx *.docx *.ppt *.wav *.PDF *.pdf *.JPEG *.jpeg);;"
                                                "windows  位图(*.bmp);;Word 文件(*.doc *.docx);;Excel  文件(*.xls *.xlsx);;"
                                                "Point 文件 (*.ppt);;声音文件(*.wav);;PDF(*.PDF *.pdf);;jpeg 图(*.jpeg *.jpg)");
    const QString path = Ui().openFileName(QString(), QString(), filter);
    if (path.isEmpty())
        return;
    // Only a positive result counts as stored; otherwise the list stays as it is.
    if (AddAttachment(asset, tab == Pictures ? kPictureKind : kDocumentKind, path) > 0)
        fillAttachments(tab);
}

void Tfmsbxx::deleteAttachment(AttachmentTab tab)
{
    QListWidgetItem *item = listOf(tab)->currentItem();
    if (!item) {
        ShowInfo(QStringLiteral("请选择正确的数据！"));
        return;
    }
    const QString question = tab == Pictures ? QStringLiteral("确定要删除该图片[%1]吗").arg(item->text())
                                             : QStringLiteral("确定要删除该资料[%1]吗").arg(item->text());
    if (!ConfirmYesNo(question))
        return;
    if (!DeleteAttachment(item->data(kAttachmentIdRole).toInt()))
        return;
    // Clears the list and destroys its items, so the item pointer must not be used from here on.
    fillAttachments(tab);
    ShowInfo(QStringLiteral("删除成功！"));
}

void Tfmsbxx::ViewPicture()
{
    QListWidgetItem *item = pictureList->currentItem();
    if (!item) {
        ShowInfo(QStringLiteral("请选择正确的数据。"));
        return;
    }
    ShowWait();
    QByteArray content;
    const bool read = ReadAttachment(item->data(kAttachmentIdRole).toInt(), content);
    // The picture is null both after a failed read and for bytes Qt cannot decode. The separate
    // flag tells them apart: only the second case gets the message below.
    const QImage picture = read ? QImage::fromData(content) : QImage();
    // Ends the wait display before a message or the modal viewer can open.
    HideWait();
    if (!read)
        return;
    if (picture.isNull()) {
        ShowInfo(QStringLiteral("没有图片可以提供放大服务！"));
        return;
    }
    Tfmtpfd viewer(this);
    viewer.setPicture(picture, item->text());
    viewer.setWindowTitle(QStringLiteral("图片浏览"));
    viewer.setWindowState(Qt::WindowMaximized);
    viewer.exec();
}

void Tfmsbxx::ViewDocument()
{
    QListWidgetItem *item = documentList->currentItem();
    if (!item) {
        ShowInfo(QStringLiteral("请选择正确的数据。"));
        return;
    }
    ShowWait();
    QByteArray content;
    const bool read = ReadAttachment(item->data(kAttachmentIdRole).toInt(), content);
    // The document is opened from a file, so the content is written out first. An empty path means
    // that writing failed, which is reported separately from a failed read.
    const QString path = read ? WriteForViewing(item->text(), content) : QString();
    HideWait();
    if (!read)
        return;
    if (path.isEmpty()) {
        ShowInfo(QStringLiteral("无法写入临时文件，资料不能打开！"));
        return;
    }
    Ui().openDocument(path);
}

void Tfmsbxx::DownloadAttachment(AttachmentTab tab)
{
    QListWidgetItem *item = listOf(tab)->currentItem();
    if (!item) {
        ShowInfo(QStringLiteral("请先选择正确的文件！"));
        return;
    }
    const QString extension = item->data(kExtensionRole).toString();
    // Limits the dialog to the stored type: an extension of .pdf gives the filter (*.pdf).
    const QString chosen = Ui().saveFileName(QString(), item->text(), QStringLiteral("(*%1)").arg(extension));
    if (chosen.isEmpty())
        return;
    const QString target = DownloadTarget(chosen, extension);
    // Tests the final target and not the chosen name, because DownloadTarget works the extension
    // in and the two can differ.
    if (QFileInfo::exists(target) && !ConfirmYesNo(QStringLiteral("该文件已经存在，是否 覆盖保存？")))
        return;
    QByteArray content;
    // The target is written only after the whole content has been read, so a failed read leaves an
    // existing file intact.
    if (ReadAttachment(item->data(kAttachmentIdRole).toInt(), content))
        WriteDownload(target, content);
}

// --- record tabs ------------------------------------------------------------------------------

QWidget *Tfmsbxx::buildRecordTab(RecordKind kind)
{
    // The kind's number is the index into recordGrids and recordModels, so the enum values must
    // stay within the size of both arrays.
    const int k = int(kind);
    auto *page = new QWidget(this);
    auto *bar = makeToolBar(page);
    Tfmico *icons = Tfmico::instance();
    bar->addAction(icons->icon(Tfmico::Add), QStringLiteral("新增"), this, [this, kind] { newRecord(kind); });
    bar->addAction(icons->icon(Tfmico::Edit), QStringLiteral("修改"), this, [this, kind] { editRecord(kind); });
    bar->addAction(icons->icon(Tfmico::Delete), QStringLiteral("删除"), this, [this, kind] { deleteRecord(kind); });
    bar->addAction(icons->icon(Tfmico::Export), QStringLiteral("Excel"), this, [this, kind] { exportRecords(kind); });
    recordGrids[k] = MakeListGrid(KindInfo(kind).table + QStringLiteral("Grid"), page);
    recordModels[k] = new SqlListModel(this);
    recordGrids[k]->setModel(recordModels[k]);
    // Captures the kind, so each grid's double click edits a record of its own kind.
    connect(recordGrids[k], &QTableView::doubleClicked, this, [this, kind] { editRecord(kind); });
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(recordGrids[k], 1);
    return page;
}

void Tfmsbxx::loadRecords(RecordKind kind)
{
    const int k = int(kind);
    // With no current asset this asks for the records of id 0, so the grid is still opened with
    // the columns of its kind.
    OpenListGrid(recordGrids[k], recordModels[k], RecordsOfAsset(kind, currentAssetId()), KindInfo(kind).columns);
}

int Tfmsbxx::currentRecordId(RecordKind kind) const
{
    return CurrentId(recordGrids[int(kind)]);
}

void Tfmsbxx::newRecord(RecordKind kind)
{
    const int asset = currentAssetId();
    if (asset == 0) {
        ShowInfo(QStringLiteral("请在设备信息中找到需要维护的设备！"));
        return;
    }
    // Only this kind's grid is read again; the asset grid and its current row stay as they are.
    if (NewRecord(kind, asset, this))
        loadRecords(kind);
}

void Tfmsbxx::editRecord(RecordKind kind)
{
    const int id = currentRecordId(kind);
    if (id == 0) {
        ShowInfo(KindInfo(kind).notFound());
        return;
    }
    // The false opens the record with saving enabled; passing true would only show it.
    if (OpenRecordEditor(kind, id, false, this))
        loadRecords(kind);
}

void Tfmsbxx::deleteRecord(RecordKind kind)
{
    const int id = currentRecordId(kind);
    if (id == 0) {
        ShowInfo(QStringLiteral("没有单据可提供删除！"));
        return;
    }
    if (!ConfirmYesNo(KindInfo(kind).deleteQuestion()))
        return;
    if (DeleteRecord(kind, id))
        loadRecords(kind);
}

void Tfmsbxx::exportRecords(RecordKind kind)
{
    dm->ExportGridToXls(recordGrids[int(kind)]);
}

void SetCodeConfirmation(CodeConfirmation confirm)
{
    // Replaces the function set before. Passing an empty one makes asset deletion unavailable
    // again.
    codeConfirmation = std::move(confirm);
}

void ShowAssetRegister()
{
    // The window is passed as a factory next to the shared pointer, so it need not be built before
    // ShowSingleWindow asks for it.
    ShowSingleWindow(fmsbxx, [] { return new Tfmsbxx; });
}
