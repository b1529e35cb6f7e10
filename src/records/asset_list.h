#pragma once
// The asset list Tfmsbxx ("资产信息"): the register searched by keyword and state or by a
// node of the category / ABC / classification tree, read lazily; below it the current
// asset's pictures, documents and its maintenance, sending and repair records.
#include "asset_records.h"
#include "attachments.h"
#include "single_window.h"

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class SqlListModel;

class Tfmsbxx : public SingleWindow {
    Q_OBJECT
public:
    explicit Tfmsbxx(QWidget *parent = nullptr);

    // --- the register -------------------------------------------------------------------------
    void FindAssets();
    void LoadAssetTree();
    void FilterAssetsByNode(QTreeWidgetItem *item);
    void addAsset();
    void editAsset();
    void copyAsset();
    void DeleteAsset();
    void manageCategories();
    int currentAssetId() const;

    // --- attachments --------------------------------------------------------------------------
    enum AttachmentTab { Pictures, Documents };
    void LoadPictureList();
    void LoadDocumentList();
    void addAttachment(AttachmentTab tab);
    void deleteAttachment(AttachmentTab tab);
    void ViewPicture();
    void ViewDocument();
    void DownloadAttachment(AttachmentTab tab);

    // --- the record tabs ----------------------------------------------------------------------
    void loadRecords(RecordKind kind);
    void newRecord(RecordKind kind);
    void editRecord(RecordKind kind);
    void deleteRecord(RecordKind kind);
    void exportRecords(RecordKind kind);
    int currentRecordId(RecordKind kind) const;

    QTableView *grid = nullptr;
    SqlListModel *q_sbxx = nullptr;
    QTreeWidget *tree = nullptr;
    QComboBox *stateBox = nullptr;
    QLineEdit *keywordEdit = nullptr;
    QLabel *counter = nullptr;
    QTabWidget *tabs = nullptr;
    QListWidget *pictureList = nullptr;
    QListWidget *documentList = nullptr;
    std::array<QTableView *, 3> recordGrids{};
    std::array<SqlListModel *, 3> recordModels{};

protected:
    void showEvent(QShowEvent *event) override;

private:
    void openList(const ListQuery &query);
    void openEditor(int editMode, int recordId);
    void currentAssetChanged();
    void updateCounter();
    QWidget *buildAttachmentTab(AttachmentTab tab);
    QWidget *buildRecordTab(RecordKind kind);
    QListWidget *listOf(AttachmentTab tab) const { return tab == Pictures ? pictureList : documentList; }
    void fillAttachments(AttachmentTab tab);

    int total_ = 0;
    bool started_ = false;
};

// Shows the asset register (one instance).
void ShowAssetRegister();

// The check before an asset is deleted: the operator types back four digits shown as pictures.
// The shell installs its confirmation-code dialog at start; without one no asset is deleted.
using CodeConfirmation = std::function<bool(const QString &reason, QWidget *parent)>;
void SetCodeConfirmation(CodeConfirmation confirm);
