#pragma once
// The asset editor Tfmsbxxbj ("资产信息") and the editors of the three records per asset:
// maintenance Tfmsbwhbj, inspection-sending Tfmsbsjbj and repair Tfmsbwxbj.
#include "asset_records.h"
#include "record_dialog.h"

class Tfmsbxxbj : public RecordDialog {
    Q_OBJECT
public:
    explicit Tfmsbxxbj(QWidget *parent = nullptr);

    // A category was picked: the asset takes it and a new number of its code.
    void categoryPicked(const QSqlRecord &category);
    void pickCategory();

protected:
    void prepareNew() override;
    void afterLoad() override;
    std::optional<SaveProblem> check() override;

private:
    void pickField(const QString &field);
};

// Opens an asset in the editor with saving disabled (the navigation page, the plans, the
// record editors' asset button).
void ViewAsset(int assetId, QWidget *parent = nullptr);

class AssetRecordEditor : public RecordDialog {
    Q_OBJECT
public:
    AssetRecordEditor(RecordKind kind, QWidget *parent = nullptr);

    int AssetId = 0;
    RecordKind kind() const { return kind_; }
    // The button of the asset number: the asset read-only, or a message without one.
    void viewAsset();

protected:
    void prepareNew() override;
    void afterLoad() override;
    std::optional<SaveProblem> check() override;

private:
    void pickField(const QString &field);
    RecordKind kind_;
};

class Tfmsbwhbj : public AssetRecordEditor {
    Q_OBJECT
public:
    explicit Tfmsbwhbj(QWidget *parent = nullptr) : AssetRecordEditor(RecordKind::Maintenance, parent) {}
};
class Tfmsbsjbj : public AssetRecordEditor {
    Q_OBJECT
public:
    explicit Tfmsbsjbj(QWidget *parent = nullptr) : AssetRecordEditor(RecordKind::Sending, parent) {}
};
class Tfmsbwxbj : public AssetRecordEditor {
    Q_OBJECT
public:
    explicit Tfmsbwxbj(QWidget *parent = nullptr) : AssetRecordEditor(RecordKind::Repair, parent) {}
};

// Opens the record in its editor: edit (EditMode 1) or view (saving disabled); true after OK.
bool OpenRecordEditor(RecordKind kind, int recordId, bool viewOnly, QWidget *parent = nullptr);
// A new record of the asset; true after OK.
bool NewRecord(RecordKind kind, int assetId, QWidget *parent = nullptr);
