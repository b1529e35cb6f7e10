/*
 * Draws one set of points as a blue line and saves the picture as a BMP file. The constructor ties
 * series, chart and axes together once; SetPoints then swaps the data and rescales those same
 * axes, so it can be called again for another set. The checkbox switches the point labels
 * directly, and saving grabs the view as it stands, labels included.
 */
#include "chart_window.h"

#include "publicfun.h"
#include "ui_seam.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QLoggingCategory>
#include <QPixmap>
#include <QPushButton>
#include <QValueAxis>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcChart, "control.chart", QtWarningMsg)

QString BitmapFileName(const QString &chosen)
{
    // Only the ending counts: "scan.BMP" is kept, "scan.1" becomes "scan.1.bmp".
    if (chosen.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive))
        return chosen;
    return chosen + QStringLiteral(".bmp");
}

TFmtbcx::TFmtbcx(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Fmtbcx"));
    setWindowTitle(QStringLiteral("图表显示"));
    resize(720, 480);

    series = new QLineSeries;
    series->setColor(Qt::blue);
    series->setPointLabelsFormat(QStringLiteral("@yPoint"));
    series->setPointLabelsVisible(false);
    auto *chart = new QChart;
    chart->addSeries(series);
    // Default axes are made for the series already in the chart, so this has to follow addSeries;
    // SetPoints looks these axes up later.
    chart->createDefaultAxes();
    chart->setBackgroundBrush(Qt::white);
    chart->legend()->setVisible(true);
    ct1 = new QChartView(chart, this);
    ct1->setObjectName(QStringLiteral("ct1"));

    CheckBox1 = new QCheckBox(QStringLiteral("显示值"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    actsave = new QPushButton(QStringLiteral("导出"), this);
    actsave->setObjectName(QStringLiteral("actsave"));
    Actcancel = new QPushButton(QStringLiteral("关闭"), this);
    Actcancel->setObjectName(QStringLiteral("Actcancel"));
    for (QPushButton *b : {actsave, Actcancel})
        b->setAutoDefault(false);

    auto *bar = new QHBoxLayout;
    bar->addWidget(CheckBox1);
    bar->addStretch();
    bar->addWidget(actsave);
    bar->addWidget(Actcancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(ct1, 1);

    connect(CheckBox1, &QCheckBox::toggled, series, &QLineSeries::setPointLabelsVisible);
    connect(actsave, &QPushButton::clicked, this, [this] { (void)SaveChart(); });
    connect(Actcancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFmtbcx::SetPoints(const QList<QPointF> &points)
{
    // An empty list clears the line but leaves the axes at their last range.
    series->replace(points);
    series->setName(QString());
    if (points.isEmpty())
        return;
    double minX = points.first().x(), maxX = minX, minY = points.first().y(), maxY = minY;
    for (const QPointF &p : points) {
        minX = qMin(minX, p.x());
        maxX = qMax(maxX, p.x());
        minY = qMin(minY, p.y());
        maxY = qMax(maxY, p.y());
    }
    // A flat line still gets a visible band.
    if (maxY == minY) {
        minY -= 1;
        maxY += 1;
    }
    const auto axesX = ct1->chart()->axes(Qt::Horizontal);
    const auto axesY = ct1->chart()->axes(Qt::Vertical);
    // The x axis spans at least 1, so a single point at x = 5 gets 5 to 6 and not a range of no
    // width.
    if (!axesX.isEmpty())
        axesX.first()->setRange(minX, qMax(maxX, minX + 1));
    if (!axesY.isEmpty())
        axesY.first()->setRange(minY, maxY);
}

bool TFmtbcx::SaveChart()
{
    const QString chosen = Ui().saveFileName(QStringLiteral("保存图表"), ExeDir(), QStringLiteral("Bitmaps (*.bmp)"));
    // A cancelled dialog has to be caught here, since BitmapFileName would turn the empty name
    // into ".bmp".
    if (chosen.isEmpty())
        return false;
    const QString path = BitmapFileName(chosen);
    if (!ct1->grab().save(path, "BMP")) {
        qCWarning(lcChart) << "chart not written:" << path;
        ShowInfo(QStringLiteral("图表保存失败！"));
        return false;
    }
    return true;
}
