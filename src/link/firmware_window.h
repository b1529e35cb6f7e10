#pragma once
// "自动升级": replaces the firmware of a calibrator linked over USB-HID from one or more
// update files (*.bin). The window chooses the files and shows the progress; the update
// itself is FirmwareUpdate, driven by the calibrator's status reports.
#include <QDialog>

class DeviceLink;
class FirmwareUpdate;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class DeviceTimer;

class Tfmautosj : public QDialog {
    Q_OBJECT
public:
    // The link the calibrator is reached through (not owned; may be null: nothing is sent).
    explicit Tfmautosj(DeviceLink *link, QWidget *parent = nullptr);
    ~Tfmautosj() override;

    // "选择": chooses the update files and, when the calibrator is ready, starts the update.
    void RzBitBtn1Click();
    // Clearing progress, once a second while the calibrator clears its flash.
    void Timer1Timer();
    FirmwareUpdate *updater() const { return update_; }

    QPlainTextEdit *RzMemo1;      // the chosen file names
    QPushButton *RzBitBtn1;       // "选择"
    QPushButton *RzBitBtn2;       // "关闭"
    QProgressBar *RzProgressBar1; // "总体进度"
    QProgressBar *RzProgressBar2; // "分段进度"
    QProgressBar *RzProgressBar3; // thin bar: block number modulo 100
    QLabel *Label5;               // status text
    QLabel *Label8;               // "实际用时"
    QLabel *Label6;               // the fixed notice
    QPlainTextEdit *Memo1;        // one line per packet: block + ":" + packet
    DeviceTimer *Timer1;

public Q_SLOTS:
    // Closing stops the update: nothing is sent after the window has closed.
    void done(int result) override;

private:
    void onClearingStarted(int fileIndex, int clearingStep);
    void onStreamingStarted();
    void onPacketSent(int block, int packet);
    void onFailed(const QString &message);
    void showElapsed();

    DeviceLink *link_;
    FirmwareUpdate *update_;
    int clearingStep_ = 1;
};

// Registers the opener of the main window's action act_xt_update ("固件更新").
void RegisterFirmwareActions();
