#pragma once
// What a technician does to the control windows' widgets, and what the reading logs hold.
#include "dblink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>

// Chooses the entry with the text; false when the list has none.
inline bool choose(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text);
    if (index < 0)
        return false;
    combo->setCurrentIndex(index);
    return true;
}

// Replaces the field's text by typing.
inline void typeInto(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, text);
}

// A click on the box itself, as a user ticks it.
inline void tick(QCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Field of a row of reading log n.
inline QString logField(int log, int row, const char *field)
{
    const int c = int(Tdm::ReadingLogFields().indexOf(QLatin1String(field)));
    return dm->rmcl(log)->index(row, c).data().toString();
}
