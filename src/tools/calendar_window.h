#pragma once
// "万年历": one month with Chinese lunar dates; the year and month fields step through the
// months, the month spin wrapping into the neighbouring year.
#include "calendar_month.h"

#include <QDialog>
#include <QSpinBox>

class QTableWidget;

// The month field: a step of its buttons is told apart from typing.
class MonthSpinBox : public QSpinBox {
    Q_OBJECT
public:
    using QSpinBox::QSpinBox;
    void stepBy(int steps) override;
Q_SIGNALS:
    void stepped();
};

class Tfmwnl : public QDialog {
    Q_OBJECT
public:
    explicit Tfmwnl(QWidget *parent = nullptr, const QDate &today = QDate::currentDate());
    const CalendarDate &calendar() const { return calendar_; }
    QTableWidget *grid() const { return grid_; }

    void ShowMonth();

private:
    void monthStepped();
    void redraw();

    CalendarDate calendar_;
    QSpinBox *year_;
    MonthSpinBox *month_;
    QTableWidget *grid_;
};
