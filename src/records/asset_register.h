#pragma once
// The asset register's rules: numbering, the save checks in their order, the delete guards,
// the list statements (search, tree nodes) and the asset tree's contents. No widgets.
#include "row_store.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QStringList>

inline const QStringList kAssetStates{QStringLiteral("在用"), QStringLiteral("限用"), QStringLiteral("准用"),
                                      QStringLiteral("在库"), QStringLiteral("封存"), QStringLiteral("报废"),
                                      QStringLiteral("损坏")};
inline const QString kAllStates = QStringLiteral("全部");
inline const QStringList kPeriodUnits{QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("日")};
inline const QStringList kAbcClasses{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};

// Number of a new asset of a category: its code, the day "yymmdd", a 4-digit counter.
QString NextAssetNumber(const QString &categoryCode, const QDate &today = QDate::currentDate(), CodeUse use = CodeUse::Propose);

// The first failing save check of an asset, in the editor's order; `categoryName` is what the
// category field shows.
std::optional<SaveProblem> CheckAsset(const QSqlRecord &asset, const QString &categoryName);

// Why the asset cannot be deleted (attachments, then maintenance, repair and sending records),
// or an empty text when nothing holds it.
QString AssetDeleteBlocker(int assetId);
// Deletes the asset in one transaction that checks the guards again; false when a guard holds
// (its message shown) or the delete failed.
[[nodiscard]] bool DeleteAsset(int assetId);

// The copy of an asset for a new one: every column but id and the certificate number zsbh.
void CopyAssetFields(const QSqlRecord &source, QSqlRecord &target);

// A node of the asset tree: kind 1 category, 2 ABC class, 3 classification; key 0 for the
// three roots, the category id or 1 for the others.
struct AssetNode {
    int kind = 0;
    int key = 0;
    QString caption;
    QList<AssetNode> children;
};
// The three roots "类别", "ABC", "分类" with their children.
QList<AssetNode> LoadAssetNodes();

// The grid's columns in order (column, caption); the statements select id first, then these.
struct GridColumn {
    QString field;
    QString caption;
};
const QList<GridColumn> &AssetGridColumns();

// All assets with their category name, the keyword (as typed, unless blank) as a substring of
// the searched columns, the state unless "全部"; ordered by number.
ListQuery FindAssetsQuery(const QString &keyword, const QString &state);
// The assets of a tree node (category by name, ABC class or classification) in the state.
ListQuery AssetsOfNodeQuery(const AssetNode &node, const QString &state);
