#pragma once
// "实时控制" of the 12-channel calibrator: one row per channel with its type, value, action,
// sampling rate, cold-junction value, reading log and switch boxes; group output and group
// continuous reading over the ticked rows. Every command goes out as channel records built
// by channel_commands; the record parser writes readings into the rows through
// ChannelRealtimeView while the window is open.
#include "channel_commands.h"
#include "channel_records.h"
#include "reading_log.h"
#include "calibrator_state.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <memory>
#include <optional>

class DeviceLink;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class Tfmsskz096 : public QDialog, public ChannelRealtimeView {
    Q_OBJECT
public:
    explicit Tfmsskz096(TBjb &link, QWidget *parent = nullptr);
    ~Tfmsskz096() override;

    // The controls of row n; the record parser finds the same ones by their names.
    struct Row {
        QWidget *Panel = nullptr;          // "Panel" + n
        QCheckBox *CheckBox = nullptr;     // "CheckBox" + n, "CH" + n
        QLabel *marker = nullptr;          // "Label" + 2n: "输" or "测"
        QComboBox *types = nullptr;        // "RzComboBox" + n
        QLineEdit *value = nullptr;        // "RzEdit" + n
        QLabel *unit = nullptr;            // "Label" + (2n + 1)
        QComboBox *rate = nullptr;         // "ccy" + n
        QPushButton *action = nullptr;     // "RzBitBtn" + (20 + n)
        QLabel *range = nullptr;           // "Label" + (32 + n)
        QPushButton *BTWB = nullptr;       // "BTWB" + n, "温补值"
        QPushButton *log = nullptr;        // "RzBitBtn" + (54 + n), "记录"
        QLabel *ljl = nullptr;             // "ljl" + n
        QWidget *pl = nullptr;             // "pl" + n
        std::array<QCheckBox *, 16> rck{}; // "rck" + TwoDigitText(n) + b
        SignalTypeList typeList;           // what the type combo's entries carry
    };
    Row &row(int n) { return rows_[size_t(n - 1)]; }

    QCheckBox *RzCheckBox2; // "输出全选"
    QCheckBox *RzCheckBox3; // "测量全选"
    QPushButton *RzBitBtn17; // "选中输出"
    QPushButton *RzBitBtn18; // "选中连续读取" / "终止"
    QCheckBox *rtc;          // "热电偶内置温补"
    QPushButton *RzBitBtn1;  // "记录全清"
    QPushButton *RzBitBtn3;  // "关闭"
    QPushButton *RzBitBtn20; // "选中切档", never shown: the stop step

    void SetUpChannelRows();
    void ShowTypeRange(int n);
    void ApplyChannelType(int n);
    void RunChannelAction(int n);
    void SendSampleRate(int n);
    void ReadCjcValue(int n);
    void ShowChannelLog(int n);
    void SelectAll(bool outputRows, bool ticked);
    void RzBitBtn17Click();
    void RzBitBtn18Click();
    void RzBitBtn20Click();
    void RzBitBtn1Click();

    // ChannelRealtimeView
    void ShowChannelReading(int channel, const QString &text) override;
    QString ChannelUnit(int channel) const override;
    void ShowLogCount(int channel, int rows) override;
    void ShowSwitches(int channel, const std::array<std::uint8_t, 16> &switches) override;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildRow(int n, QWidget *parent);
    const tdw *chosenType(int n) const;
    bool isOutputRow(int n) const;
    bool isMeasureRow(int n) const;
    bool loop24V(int n) const;
    QString switchText(int n) const;
    // The records of output row n: its switch states, or its typed value with its sign (a
    // frequency output asks the pulse dialog, captioned as given, for its peak voltage and
    // count). nullopt with the message shown when the value is no number.
    std::optional<QList<ChannelRecordArgs>> outputRecords(int n, const QString &pulseCaption,
                                                          const QString &notNumberMessage);
    bool send();
    // Closing: every output channel this window drove gets its type record, which outputs
    // nothing.
    void EndOutputs();
    void detachFromDevice();

    TBjb &link_;
    std::array<Row, 12> rows_;
    QPointer<DeviceLink> device_;
    std::array<std::unique_ptr<ReadingLogUse>, 12> logs_;
    bool shown_ = false;
    bool closed_ = false;
    // Per channel, the type code of the output this window last sent on it, until a type
    // record ended it.
    static constexpr int kNotDriven = -1;
    std::array<int, 12> drivenTypes_;
};
