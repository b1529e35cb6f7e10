#pragma once
// "实时控制" of the binary serial family: the generic real-time window driving the calibrator
// with binary commands. Real-time control is entered with command 14 and left with 25; the
// measurement side is module "4"; the packet parser writes the readings through
// BinaryRealtimeView while the window is open.
#include "binary_family.h"
#include "realtime_window.h"

#include <QPointer>

class DeviceLink;

class Tfmsskz455 : public Tfmsskz, public BinaryRealtimeView {
    Q_OBJECT
public:
    explicit Tfmsskz455(TBjb &link, QWidget *parent = nullptr);
    ~Tfmsskz455() override;

    void FormShow() override;
    void FormClose() override;
    void CSCChange() override;
    void CCLChange() override;
    void RzBitBtn1Click() override;
    void bjl4Click() override;

    // BinaryRealtimeView
    void ShowMeasurement(const QString &value, const QString &unit) override;
    void ShowReference(const QString &caption) override;
    void ShowSecondReference(const QString &caption) override;

private:
    void detachFromDevice();

    QPointer<DeviceLink> device_;
};

// Binary commands of real-time control.
constexpr int kBinaryRemoteCommand = 42;   // sent before the window opens
constexpr int kBinaryEnterRealtime = 14;
constexpr int kBinaryLeaveRealtime = 25;
constexpr int kBinaryRemoteWaitMs = 100;   // after command 42, before the window shows
