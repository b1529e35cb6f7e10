/*
 * Lets the user pick update files, hands them to FirmwareUpdate and turns its signals into
 * progress bars, a status text and a packet log. A click checks the calibrator and loads the files
 * before start(). From then on the signals drive the window: clearing runs Timer1, streaming stops
 * it, and each sent packet moves the bars. The choose button stays disabled during a run and comes
 * back when start() refuses, the update fails or the last file is done. Closing the window by any
 * route passes through done(), which aborts the update.
 */
#include "firmware_window.h"

#include "action_registry.h"
#include "dblink.h"
#include "device_clock.h"
#include "device_link.h"
#include "firmware.h"
#include "publicfun.h"
#include "calibrator_state.h"
#include "ui_seam.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kMemoLines = 2000; // the packet lines kept in view
}

// The widgets, the timer and the updater are children of the dialog, so Qt deletes them with it.
// link_ is only borrowed and must outlive the window.
Tfmautosj::Tfmautosj(DeviceLink *link, QWidget *parent)
    : QDialog(parent),
      RzMemo1(new QPlainTextEdit(this)),
      RzBitBtn1(new QPushButton(QStringLiteral("选择"), this)),
      RzBitBtn2(new QPushButton(QStringLiteral("关闭"), this)),
      RzProgressBar1(new QProgressBar(this)),
      RzProgressBar2(new QProgressBar(this)),
      RzProgressBar3(new QProgressBar(this)),
      Label5(new QLabel(this)),
      Label8(new QLabel(QStringLiteral("实际用时"), this)),
      Label6(new QLabel(this)),
      Memo1(new QPlainTextEdit(this)),
      Timer1(new DeviceTimer(this)),
      link_(link),
      update_(new FirmwareUpdate(link, this))
{
    setObjectName(QStringLiteral("fmautosj"));
    setWindowTitle(QStringLiteral("自动升级"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(true);
    resize(560, 460);

    RzMemo1->setObjectName(QStringLiteral("RzMemo1"));
    RzMemo1->setReadOnly(true);
    RzMemo1->setMaximumHeight(80);
    RzBitBtn1->setObjectName(QStringLiteral("RzBitBtn1"));
    RzBitBtn2->setObjectName(QStringLiteral("RzBitBtn2"));
    // All three bars run from 0 to 100, so the handlers below can set percentages directly. The
    // thin bar's modulo value reaches at most 99.
    for (QProgressBar *bar : {RzProgressBar1, RzProgressBar2, RzProgressBar3}) {
        bar->setRange(0, 100);
        bar->setValue(0);
    }
    RzProgressBar1->setObjectName(QStringLiteral("RzProgressBar1"));
    RzProgressBar2->setObjectName(QStringLiteral("RzProgressBar2"));
    RzProgressBar3->setObjectName(QStringLiteral("RzProgressBar3"));
    RzProgressBar3->setTextVisible(false);
    RzProgressBar3->setMaximumHeight(6);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->hide();
    Label8->setObjectName(QStringLiteral("Label8"));
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setText(QStringLiteral("更新前确保仪器电量在80％以上。\n\n更新时请不要中断更新过程。\n\n更新完成后，请重新启动设备。"));
    Label6->setWordWrap(true);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Beyond this limit the text widget drops its oldest lines, which keeps memory bounded during
    // a long update.
    Memo1->setMaximumBlockCount(kMemoLines);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(firmware::kClearingTickMs);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(RzBitBtn1);
    buttons->addWidget(RzBitBtn2);
    auto *bars = new QGridLayout;
    bars->addWidget(new QLabel(QStringLiteral("总体进度"), this), 0, 0);
    bars->addWidget(RzProgressBar1, 0, 1);
    bars->addWidget(new QLabel(QStringLiteral("分段进度"), this), 1, 0);
    bars->addWidget(RzProgressBar2, 1, 1);
    bars->addWidget(RzProgressBar3, 2, 1);
    auto *side = new QVBoxLayout;
    side->addWidget(Label6);
    side->addStretch();
    auto *middle = new QHBoxLayout;
    middle->addWidget(Memo1, 1);
    middle->addLayout(side, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(RzMemo1);
    layout->addLayout(buttons);
    layout->addLayout(bars);
    layout->addWidget(Label5);
    layout->addWidget(Label8);
    layout->addLayout(middle, 1);

    connect(RzBitBtn1, &QPushButton::clicked, this, &Tfmautosj::RzBitBtn1Click);
    // close() ends in reject() and so in the overridden done(), which is how this button also
    // stops a running update.
    connect(RzBitBtn2, &QPushButton::clicked, this, &QDialog::close);
    connect(Timer1, &DeviceTimer::timeout, this, &Tfmautosj::Timer1Timer);
    connect(update_, &FirmwareUpdate::clearingStarted, this, &Tfmautosj::onClearingStarted);
    connect(update_, &FirmwareUpdate::streamingStarted, this, &Tfmautosj::onStreamingStarted);
    connect(update_, &FirmwareUpdate::packetSent, this, &Tfmautosj::onPacketSent);
    // This message appears for each finished file, while the button is given back only on
    // allFinished, so no new choice can interrupt a batch between two files.
    connect(update_, &FirmwareUpdate::fileFinished, this, [] { ShowInfo(QStringLiteral("更新完成")); });
    connect(update_, &FirmwareUpdate::allFinished, this, [this] {
        Label5->setText(QStringLiteral("更新完成"));
        RzBitBtn1->setEnabled(true);
    });
    connect(update_, &FirmwareUpdate::failed, this, &Tfmautosj::onFailed);
}

// Covers a window destroyed without having been closed. update_ still exists here, because QObject
// deletes children only after this body has run.
Tfmautosj::~Tfmautosj()
{
    update_->abort();
}

void Tfmautosj::done(int result)
{
    // The timer and the update stop before the base class ends exec(), so nothing is still running
    // when the caller continues. The destructor calls abort() again, so it must tolerate being
    // repeated.
    Timer1->stop();
    update_->abort();
    QDialog::done(result);
}

void Tfmautosj::RzBitBtn1Click()
{
    // The button is disabled during a run, but this method is public and can also be called
    // directly.
    if (update_->running())
        return;
    const QStringList names = Ui().openFileNames(QString(), QString(), QStringLiteral("二进制更新包 (*.bin)"));
    if (names.isEmpty()) {
        ShowInfo(QStringLiteral("请选择有效的文件"));
        return;
    }
    // The names are listed before the calibrator is checked. If it turns out not to be ready, the
    // method returns with the list as the only visible change.
    RzMemo1->setPlainText(names.join(QLatin1Char('\n')));
    // Only a calibrator that reported itself ready (A5 5A 00) is sent anything.
    if (!link_ || !link_->hasHidDevice() || !firmware::DeviceReady(*link_->link()))
        return;
    // Every file is read and checked before the first report goes out, so a bad file
    // never leaves the calibrator half updated.
    RzProgressBar3->hide();
    Label5->setText(QStringLiteral("正在读取文件......"));
    Label5->show();
    QList<firmware::UpdateFile> files;
    QString error;
    if (!firmware::LoadFiles(names, &files, &error)) {
        Label5->hide();
        ShowInfo(error);
        return;
    }
    Memo1->clear();
    RzProgressBar1->setValue(0);
    RzProgressBar2->setValue(0);
    // Disabled before start(), so the handlers that enable it again always act after this line.
    RzBitBtn1->setEnabled(false);
    if (!update_->start(files))
        RzBitBtn1->setEnabled(true);
}

void Tfmautosj::Timer1Timer()
{
    // The whole-number step is capped at 100. With clearingStep_ 30 each tick adds 3, so 33 ticks
    // give 99 and the next one stops at 100. This is an estimate from time, not feedback from the
    // calibrator.
    RzProgressBar2->setValue(std::min(100, RzProgressBar2->value() + 100 / clearingStep_));
    showElapsed();
}

void Tfmautosj::showElapsed()
{
    Label8->setText(QStringLiteral("实际用时 ") + QString::number(update_->elapsedSeconds()) + QStringLiteral(" 秒"));
}

void Tfmautosj::onClearingStarted(int fileIndex, int clearingStep)
{
    RzProgressBar3->hide();
    // The new file counts as 0 percent done, so the overall bar shows only its place among the
    // files.
    RzProgressBar1->setValue(firmware::OverallPercent(fileIndex, update_->fileCount(), 0));
    Label5->setText(QStringLiteral("设备数据清除中......"));
    RzProgressBar2->setValue(0);
    // Timer1Timer divides by this value, so it must be at least 1 and must be set before the timer
    // starts.
    clearingStep_ = std::max(1, clearingStep);
    showElapsed();
    Timer1->start();
}

void Tfmautosj::onStreamingStarted()
{
    // From here onPacketSent sets the section bar from real block numbers. A timer still ticking
    // would add its estimate on top.
    Timer1->stop();
    RzProgressBar3->show();
    Label5->setText(QStringLiteral("正在更新......"));
}

void Tfmautosj::onPacketSent(int block, int packet)
{
    // The percentage of the current file feeds both the section bar and, together with the file's
    // index, the overall bar.
    const int filePercent = firmware::CeilPercent(block, update_->layout().blocks);
    RzProgressBar2->setValue(filePercent);
    RzProgressBar1->setValue(firmware::OverallPercent(update_->fileIndex(), update_->fileCount(), filePercent));
    // Block 250 shows as 50: the bar starts over every 100 blocks, so movement stays visible even
    // when the percentages barely change.
    RzProgressBar3->setValue(block % 100);
    showElapsed();
    Memo1->appendPlainText(QString::number(block) + QLatin1Char(':') + QString::number(packet));
}

void Tfmautosj::onFailed(const QString &message)
{
    // Stopped while the calibrator was still clearing: the clearing progress only counted
    // time, and nothing of the file went over.
    if (Timer1->isActive())
        RzProgressBar2->setValue(0);
    // The running timer is what marks the clearing phase, so it may be stopped only after the test
    // above.
    Timer1->stop();
    Label5->show();
    Label5->setText(message);
    RzBitBtn1->setEnabled(true);
    ShowInfo(message);
}

void RegisterFirmwareActions()
{
    // The lambda looks up the link at every trigger, not at registration. Without one the window
    // still opens, but a click sends nothing. exec() blocks until the window closes, so the window
    // can live on the stack.
    ActionRegistry::instance().add(QStringLiteral("act_xt_update"), [] {
        // The main window's device link, which the main calibrator points at while it lives.
        Tfmautosj window(dm && dm->Link ? dm->Link->Device : nullptr, DialogParent());
        window.exec();
    });
}
