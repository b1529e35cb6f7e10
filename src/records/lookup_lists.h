#pragma once
// The asset categories (Tfmsbfl) and the named value lists (LookupList, Tfmsbfla), both on the
// reference-table skeleton: maintained in place, or opened to pick a row.
#include "pickers.h"

// Asset categories, table sbfl; a category that still has assets cannot be deleted.
class Tfmsbfl : public RefTableDialog {
    Q_OBJECT
public:
    explicit Tfmsbfl(QWidget *parent = nullptr);
};

// One named list of sbfla (ListName = its lbmc); every row posted here belongs to the list.
class Tfmsbfla : public RefTableDialog {
    Q_OBJECT
public:
    explicit Tfmsbfla(const QString &listName, QWidget *parent = nullptr);
    const QString ListName;
};
using LookupList = Tfmsbfla;

// Opens the category list in pick mode; the chosen sbfl row (id, fldm, flmc).
std::optional<QSqlRecord> PickCategory(QWidget *parent = nullptr);
// Opens a named list in pick mode; the chosen value.
std::optional<QString> PickListValue(const QString &listName, QWidget *parent = nullptr);
