/*
 * Shows a month as a grid of six weeks, driven by a year and a month field. Any change of either
 * field passes its text to the calendar date and redraws the grid from that date. A step of the
 * month field additionally raises its own signal, which carries months 0 and 13 over into the
 * neighbouring year.
 */
#include "calendar_window.h"

#include "tool_widgets.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <QVBoxLayout>

// Weeks start on Sunday.
namespace {
constexpr int kWeeks = 6;
constexpr int kDaysPerWeek = 7;
constexpr int kFirstYear = 1910, kLastYear = 2100;
}

// The base class steps first, so the new value is set and its valueChanged handlers have run
// before stepped goes out. Typing does not come through here, so a typed 13 is not wrapped; the
// calendar just ignores it.
void MonthSpinBox::stepBy(int steps)
{
    QSpinBox::stepBy(steps);
    Q_EMIT stepped();
}

Tfmwnl::Tfmwnl(QWidget *parent, const QDate &today)
    : QDialog(parent)
    , calendar_(today)
{
    QVBoxLayout *layout = SetupToolDialog(this, QStringLiteral("fmwnl"), QStringLiteral("万年历"));
    auto *row = new QHBoxLayout;
    year_ = new QSpinBox(this);
    year_->setObjectName(QStringLiteral("eyear"));
    year_->setRange(kFirstYear, kLastYear);
    // 0 and 13 exist only so that a step can wrap into the neighbouring year.
    month_ = new MonthSpinBox(this);
    month_->setObjectName(QStringLiteral("emonth"));
    month_->setRange(0, 13);
    row->addWidget(new QLabel(QStringLiteral("年份"), this));
    row->addWidget(year_);
    row->addWidget(new QLabel(QStringLiteral("月份"), this));
    row->addWidget(month_);
    row->addStretch();
    layout->addLayout(row);

    grid_ = new QTableWidget(kWeeks, kDaysPerWeek, this);
    grid_->setObjectName(QStringLiteral("hxc"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    QStringList heads;
    const QLocale locale;
    // QLocale numbers Sunday as 7, while the first column here is 0.
    for (int d = 0; d < kDaysPerWeek; ++d)
        heads << locale.dayName(d == 0 ? 7 : d, QLocale::ShortFormat);
    grid_->setHorizontalHeaderLabels(heads);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->horizontalHeader()->setDefaultSectionSize(72);
    grid_->verticalHeader()->setDefaultSectionSize(44);
    // The 72 and 44 repeat the section sizes set above and must change with them: 72 × 7 + 4 makes
    // the grid 508 wide.
    grid_->setFixedSize(72 * kDaysPerWeek + 4, 44 * kWeeks + grid_->horizontalHeader()->sizeHint().height() + 4);
    layout->addWidget(grid_);
    AddCloseButton(this, layout, QStringLiteral("关闭( &C )"));

    {
        const QSignalBlocker b1(year_), b2(month_);
        year_->setValue(today.year());
        month_->setValue(today.month());
    }
    connect(year_, &QSpinBox::valueChanged, this, &Tfmwnl::ShowMonth);
    connect(month_, &QSpinBox::valueChanged, this, &Tfmwnl::ShowMonth);
    connect(month_, &MonthSpinBox::stepped, this, &Tfmwnl::monthStepped);
    // The fields were filled before the signals were connected, so the first month has to be drawn
    // explicitly.
    ShowMonth();
}

// The leading :: picks the free function of the same name, which this member would otherwise hide.
// The grid is redrawn even when the texts changed nothing.
void Tfmwnl::ShowMonth()
{
    ::ShowMonth(calendar_, year_->text(), month_->text());
    redraw();
}

// Stepping up from December 2024 leaves 13 in the field, and the calendar stays in December.
// WrapMonth then yields 2025 and 1; writing the year shows December 2025 for a moment, and writing
// the month ends at January 2025.
void Tfmwnl::monthStepped()
{
    int year = year_->value(), month = month_->value();
    if (!WrapMonth(year, month))
        return;
    // Each write shows the month again, as typing the two values would.
    year_->setValue(year);
    month_->setValue(month);
}

// Cell i goes to row i / 7 and column i % 7, so cell 13 is the Saturday of the second week.
// setItem takes ownership of the new item and deletes the one it replaces, so repeated redraws do
// not pile up items.
void Tfmwnl::redraw()
{
    const QVector<CalendarCell> cells = MonthCells(calendar_.year(), calendar_.month());
    for (int i = 0; i < cells.size(); ++i) {
        const CalendarCell &c = cells[i];
        auto *item = new QTableWidgetItem(QStringLiteral("%1\n%2").arg(c.date.day()).arg(c.lunarText));
        item->setData(Qt::UserRole, c.date);
        item->setTextAlignment(Qt::AlignCenter);
        // Gray is tested first, so weekend days of the neighbouring months are gray and not red.
        if (!c.inMonth)
            item->setForeground(Qt::gray);
        else if (i % kDaysPerWeek == 0 || i % kDaysPerWeek == kDaysPerWeek - 1)
            item->setForeground(Qt::red);
        item->setToolTip(c.date.toString(QStringLiteral("yyyy-MM-dd")));
        grid_->setItem(i / kDaysPerWeek, i % kDaysPerWeek, item);
        if (c.date == calendar_.date())
            grid_->setCurrentCell(i / kDaysPerWeek, i % kDaysPerWeek);
    }
}
