/*
 * Builds a fixed-size, frameless dialog and lets a timer dissolve it. The close button and a mouse
 * press both lead to Action1Execute, which only starts Timer1; Timer1Timer then lowers alpha_ tick
 * by tick and accepts the dialog at 0. Because showEvent resets alpha_, the same object can be
 * shown again after a fade.
 */
#include "about_box.h"

#include "icons.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TFmabout::TFmabout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Fmabout"));
    setFixedSize(524, 391);
    setStyleSheet(QStringLiteral("TFmabout { background: #f4f7fb; border: 1px solid #5b7fb0; }"));

    auto *layout = new QVBoxLayout(this);
    auto *top = new QFrame(this);
    top->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 #2f6fba, stop:1 #123468);"));
    auto *topLayout = new QHBoxLayout(top);
    auto *picture = new QLabel(top);
    picture->setPixmap(Tfmico::instance()->icon(Tfmico::Device, 64).pixmap(64, 64));
    topLayout->addWidget(picture);
    auto *title = new QLabel(QStringLiteral("智能管理软件"), top);
    QFont titleFont = title->font();
    titleFont.setPixelSize(30);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    topLayout->addWidget(title, 1);
    layout->addWidget(top);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    layout->addWidget(Label2);
    layout->addWidget(new QLabel(QStringLiteral("技术支持"), this));
    auto *RzMemo1 = new QPlainTextEdit(this);
    RzMemo1->setObjectName(QStringLiteral("RzMemo1"));
    RzMemo1->setReadOnly(true);
    RzMemo1->setFrameShape(QFrame::NoFrame);
    RzMemo1->setPlainText(QStringLiteral(
        "本软件配合多功能过程校验仪使用：联机、控制校验仪，读取校验仪中的记录，"
        "按检定规程完成二次仪表的检定与校准，并生成记录与证书。\n"
        "使用中遇到问题，请将“通讯指令”中的通讯记录与问题描述一并提交给技术支持人员。"));
    layout->addWidget(RzMemo1, 1);
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("Action1"));
    connect(close, &QPushButton::clicked, this, &TFmabout::Action1Execute);
    layout->addWidget(close, 0, Qt::AlignRight);

    // Only prepared here: the timer stays idle until Action1Execute, so showing the dialog starts
    // no fade.
    Timer1 = new QTimer(this);
    Timer1->setInterval(kFadeTickMs);
    connect(Timer1, &QTimer::timeout, this, &TFmabout::Timer1Timer);
}

void TFmabout::showEvent(QShowEvent *event)
{
    // A finished fade leaves both values at 0; without this reset the next showing would be
    // invisible.
    alpha_ = 255;
    setWindowOpacity(1.0);
    const QString version = QCoreApplication::applicationVersion();
    Label2->setText(QStringLiteral("版本:") + (version.isEmpty() ? QStringLiteral("1.0.0") : version));
    QDialog::showEvent(event);
}

void TFmabout::mousePressEvent(QMouseEvent *event)
{
    Action1Execute();
    QDialog::mousePressEvent(event);
}

void TFmabout::Action1Execute()
{
    // Starting a running timer leaves alpha_ alone, so further clicks do not begin the fade again.
    Timer1->start();
}

void TFmabout::Timer1Timer()
{
    // From 255 in steps of 5, the 51st tick reaches 0. The clamp keeps the test for 0 working with
    // a step that does not divide 255.
    alpha_ = qMax(0, alpha_ - kFadeStep);
    // The divisor must be floating point: as integers, 250 / 255 would already give 0.
    setWindowOpacity(alpha_ / 255.0);
    if (alpha_ == 0) {
        Timer1->stop();
        accept();
    }
}
