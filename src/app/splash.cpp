/*
 * Shows a fixed-size animated picture and closes itself after a set number of timer ticks. Each
 * showing resets the tick count and starts the timer; each tick raises the count and asks for a
 * repaint, and the painting derives the needle and the progress bar from that count. The last tick
 * stops the timer and accepts the dialog.
 */
#include "splash.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QtMath>

QPointer<Tfmfirst> fmfirst;

Tfmfirst::Tfmfirst(QWidget *parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("fmfirst"));
    setFixedSize(712, 428);
    Timer1 = new QTimer(this);
    Timer1->setInterval(kTickMs);
    Timer1->setTimerType(Qt::PreciseTimer); // a coarse timer may run 5 % short over the 16 ticks
    connect(Timer1, &QTimer::timeout, this, &Tfmfirst::Timer1Timer);
}

void Tfmfirst::showEvent(QShowEvent *event)
{
    ticks_ = 0;
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    Timer1->start();
    QDialog::showEvent(event);
}

void Tfmfirst::Timer1Timer()
{
    ++ticks_;
    update();
    if (ticks_ >= kTicksShown) {
        // Stopped first because the timer repeats and would go on ticking after the dialog has
        // closed.
        Timer1->stop();
        accept();
    }
}

void Tfmfirst::paintEvent(QPaintEvent *)
{
    // A calibrator's dial whose needle sweeps across the scale while the program starts.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(18, 52, 104));
    sky.setColorAt(1, QColor(6, 20, 44));
    p.fillRect(rect(), sky);

    const QPointF centre(520, 250);
    const qreal radius = 130;
    p.setPen(QPen(QColor(120, 170, 230), 3));
    p.setBrush(QColor(10, 30, 64));
    p.drawEllipse(centre, radius, radius);
    for (int i = 0; i <= 10; ++i) {
        // Eleven marks span 270 degrees clockwise: mark 0 at 225 (lower left), mark 5 at 90 (top),
        // mark 10 at -45 (lower right). The sine is negated below because y grows downwards.
        const qreal angle = qDegreesToRadians(225.0 - 27.0 * i);
        const QPointF dir(qCos(angle), -qSin(angle));
        p.setPen(QPen(i > 8 ? QColor(230, 80, 60) : QColor(200, 220, 250), i % 5 == 0 ? 4 : 2));
        p.drawLine(centre + dir * (radius - 18), centre + dir * (radius - 4));
    }
    // At tick 8 of 16 progress is 0.5, so the needle points straight up and the bar is 150 pixels
    // long.
    const qreal progress = qMin(1.0, ticks_ / qreal(kTicksShown));
    const qreal needle = qDegreesToRadians(225.0 - 270.0 * progress);
    p.setPen(QPen(QColor(255, 170, 40), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre, centre + QPointF(qCos(needle), -qSin(needle)) * (radius - 26));
    p.setBrush(QColor(255, 170, 40));
    p.setPen(Qt::NoPen);
    p.drawEllipse(centre, 9, 9);

    QFont title = font();
    title.setPixelSize(44);
    title.setBold(true);
    p.setFont(title);
    // The dark copy is painted first, 3 pixels right and down, so the white text covers it and
    // leaves a shadow.
    p.setPen(QColor(0, 0, 0, 120));
    p.drawText(QPointF(43, 153), QStringLiteral("智能管理软件"));
    p.setPen(Qt::white);
    p.drawText(QPointF(40, 150), QStringLiteral("智能管理软件"));
    QFont sub = font();
    sub.setPixelSize(18);
    p.setFont(sub);
    p.setPen(QColor(170, 200, 240));
    p.drawText(QPointF(42, 190), QStringLiteral("多功能过程校验仪 · 检定 · 校准 · 记录"));
    p.drawText(QPointF(42, 380), QStringLiteral("正在启动…"));
    p.fillRect(QRectF(42, 392, 300 * progress, 6), QColor(255, 170, 40));
}
