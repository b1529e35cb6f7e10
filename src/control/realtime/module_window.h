#pragma once
// "QK02X/086 实时控制": one panel per module slot of the multi-module calibrators ("026" with
// four slots, "086" with two). Output panels set a type and value for their module,
// measurement panels show the module's readings, zero it and keep its reading log. The reply
// parser writes into the panels' controls by name ("esc" + n, "lscfz" + n, ...). A lost link
// is said once and the readings it showed are cleared.
#include "process_run.h"
#include "reading_log.h"
#include "realtime_rules.h"
#include "reply_parser.h"
#include "calibrator_state.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class Tfmsskz0 : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPanels = 4;
    // The height that shows the upper row of panels only (the two-module model).
    static constexpr int kTwoModuleHeight = 278;

    struct Panel {
        QFrame *panel = nullptr;
        QLabel *rzsc = nullptr;  // "输出" / "测量"
        QLabel *ltd = nullptr;   // "通道 一" ...
        QComboBox *CSC = nullptr;
        QLabel *llc = nullptr;
        QLineEdit *esc = nullptr;
        QLabel *lscdw = nullptr;
        QPushButton *RzBitBtn = nullptr;
        QLabel *lsc = nullptr;
        QLabel *lscfz = nullptr;
        QPushButton *bjl = nullptr;
        QToolButton *SpeedButton = nullptr;
        int kind = KindNone;
        SignalTypeList types;
        // The last value this panel accepted, checked against this panel's type.
        QString lastOutput;
        ZeroSequence zero{ZeroSequence::Continuous};
        // A measurement slot's reading log, open while the window lives.
        std::optional<ReadingLogUse> log;
    };

    // Switches the calibrator into real-time control and builds the panels of its slots.
    explicit Tfmsskz0(TBjb &link, QWidget *parent = nullptr);
    ~Tfmsskz0() override;

    Panel &panel(int n) { return panels_[size_t(n - 1)]; }
    std::optional<tdw> CurrentType;

    void CSCChange(int n);
    void RzBitBtnClick(int n);
    void bjlClick(int n);
    void SpeedButtonClick(int n);

    void done(int result) override;

private:
    void buildPanel(int n);
    void detachFromParser();
    // The link is gone: what the panels showed as read from it is no reading any more.
    void clearReadings();

    TBjb &link_;
    std::array<Panel, kPanels> panels_;
    WidgetRealtimeControls controls_;
    QPointer<ReplyParser> parser_;
    DriveCheck linkCheck_;
    bool closed_ = false;
};
