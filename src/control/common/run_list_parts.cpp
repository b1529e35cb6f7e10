/*
 * Builds the widgets, the filter clause and the counter text that the run lists have in common;
 * nothing here keeps state between calls.
 */
#include "run_list_parts.h"

#include "dblink.h"
#include "icons.h"
#include "publicfun.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

// The widgets have no parent until the row is set into a widget's layout; that widget then owns
// them, and the three references only borrow.
QHBoxLayout *KeywordSearchRow(QLineEdit *&ekey, QPushButton *&find, QLabel *&lbl)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("关键字")));
    ekey = new QLineEdit;
    ekey->setObjectName(QStringLiteral("ekey"));
    row->addWidget(ekey);
    find = new QPushButton(Tfmico::instance()->icon(Tfmico::Search), QStringLiteral("查找"));
    row->addWidget(find);
    lbl = new QLabel;
    row->addWidget(lbl);
    row->addStretch();
    return row;
}

QTableView *ReadOnlyRowGrid(const QString &name)
{
    auto *grid = new QTableView;
    grid->setObjectName(name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    return grid;
}

void AppendNameFilter(QString &statement, QVariantList &params, const QString &keyword)
{
    if (IsBlank(keyword))
        return;
    // The statement must have no WHERE yet, and ORDER BY can only be added after this call.
    statement += QStringLiteral(" WHERE mc LIKE ? ESCAPE '\\'");
    params << QLatin1Char('%') + EscapeLike(keyword.trimmed()) + QLatin1Char('%');
}

QString RowCounterText(int currentRow, int rowCount)
{
    // Row 2 of 7 reads 3/7; with no current row Qt gives -1, which reads 0/7.
    return QStringLiteral("当前:%1/总计：%2").arg(currentRow + 1).arg(rowCount);
}
