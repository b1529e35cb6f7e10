#pragma once
// Small helpers of the records tests: rows written straight into the test database, single
// values read back, and answers given to a modal dialog the code under test opens.
#include <QApplication>
#include <QDialog>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <utility>

#include "dblink.h"
#include "row_store.h"

namespace fixture {

using Values = QList<std::pair<QString, QVariant>>;

inline int insert(const QString &table, const Values &values)
{
    QStringList names, marks;
    QSqlQuery q(dm->ADOC);
    for (const auto &[name, value] : values) {
        names << name;
        marks << QStringLiteral("?");
    }
    q.prepare(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, names.join(','), marks.join(',')));
    for (const auto &[name, value] : values)
        q.addBindValue(value);
    if (!q.exec())
        qWarning() << q.lastError().text();
    return q.lastInsertId().toInt();
}

inline QVariant scalar(const QString &statement, const QVariantList &params = {})
{
    QSqlQuery q(dm->ADOC);
    q.prepare(statement);
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec() || !q.next())
        return {};
    return q.value(0);
}

// The second column of every row the list statement gives (the first shown column: a number).
inline QStringList listedNumbers(const ListQuery &query)
{
    QSqlQuery q(dm->ADOC);
    q.prepare(query.statement);
    for (const QVariant &p : query.params)
        q.addBindValue(p);
    QStringList numbers;
    if (q.exec())
        while (q.next())
            numbers << q.value(1).toString();
    return numbers;
}

inline int count(const QString &table)
{
    return scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt();
}

// Acts on the next modal dialog once it is open (the code under test is blocked in exec()).
template <typename Dialog>
void whenModal(std::function<void(Dialog *)> act)
{
    QTimer::singleShot(0, [act] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            if (auto *other = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                other->reject();
            return;
        }
        act(dialog);
    });
}

} // namespace fixture
