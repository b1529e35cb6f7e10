#pragma once
// The dialogs of the flow-totalizer record: the flow-coefficient calculators ("流量系数计算"),
// the working state of a test ("工作状态参数设定") and a companion instrument ("配套仪表").
// The rules they apply live in totalizer_math.h.
#include "instantaneous_math.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TBjb;

namespace flow {

// Three independent calculators; nothing goes into the record (the operator copies K).
class Tfmlcxsjs : public QDialog {
    Q_OBJECT
public:
    explicit Tfmlcxsjs(QWidget *parent = nullptr);

    // Formula one (orifice), formula two (orifice, reference), formula three (vortex).
    QLineEdit *dp = nullptr, *density = nullptr, *qmax = nullptr, *orificeK = nullptr;
    QLineEdit *c = nullptr, *epsilon = nullptr, *diameter = nullptr, *pi = nullptr, *beta = nullptr,
              *referenceK = nullptr;
    QLineEdit *frequency = nullptr, *flow = nullptr, *vortexK = nullptr;
    QPushButton *computeOrifice = nullptr, *computeReference = nullptr, *computeFrequency = nullptr,
                *computeFlow = nullptr, *computeVortexK = nullptr, *densityQuery = nullptr;

    void ComputeOrifice();
    void ComputeReference();
    void ComputeFrequency();
    void ComputeFlow();
    void ComputeVortexK();
};

// The working state sz0, sz6 (with its signal ljllyl) and sz5 (with ljllwd) of the open record,
// edited in place on "保存" once the three values are there.
class Tfmgzztbj : public QDialog {
    Q_OBJECT
public:
    // Set-up of the accumulated tests, their run confirmation, and the output-signal limits.
    enum Form { SetUp, RunConfirmation, OutputSignal };

    Tfmgzztbj(TotalizerFields &fields, QWidget *parent = nullptr);

    // The labels and visibility of a form: header "补偿方式:" + fdh, the compensation labels with
    // the pressure companion's unit, and for OutputSignal the red note followed by the two
    // displayed flows.
    void prepare(Form form, const QString &pressureUnit, const QString &firstShown = QString(),
                 const QString &fifthShown = QString());

    QLineEdit *flowEdit = nullptr, *pressureEdit = nullptr, *pressureSignalEdit = nullptr, *temperatureEdit = nullptr,
              *temperatureSignalEdit = nullptr;
    QLabel *header = nullptr, *flowLabel = nullptr, *pressureLabel = nullptr, *temperatureLabel = nullptr,
           *pressureSignalLabel = nullptr, *temperatureSignalLabel = nullptr, *confirmNote = nullptr,
           *redNote = nullptr;
    QPushButton *saveButton = nullptr, *cancelButton = nullptr;
    int Mode = 0;

    // "保存": the three checks in order, then the values into the record.
    void Save();

private:
    TotalizerFields &fields_;
};

// One companion instrument edited in place: its ranges, output signal, class, the calibrator
// channel and signal standing in for it and its role.
class Tfmptybbj : public QDialog {
    Q_OBJECT
public:
    // `link` gives the signal types of each channel (the main link when null).
    Tfmptybbj(Companion &companion, bool heatMode, TBjb *link = nullptr, QWidget *parent = nullptr);

    QLineEdit *name = nullptr, *lc0 = nullptr, *lc1 = nullptr, *s0 = nullptr, *s1 = nullptr, *jddj = nullptr;
    QComboBox *unit = nullptr, *signalKind = nullptr, *signalUnit = nullptr, *channel = nullptr, *signal = nullptr,
              *role = nullptr;
    QPushButton *deriveButton = nullptr, *handbookButton = nullptr, *saveButton = nullptr, *cancelButton = nullptr;

    // The signal list of the chosen channel.
    void ChannelChanged();
    // "自动获取": the signal range of a resistance thermometer or thermocouple from its table.
    void DeriveSignalRange();
    // "保存": the fields into the companion, with its range texts.
    void Save();

private:
    Companion &companion_;
    TBjb *link_;
};

// "(" lo "～" hi ")" unit: the range texts of a companion and of the record.
QString RangeText(const QString &low, const QString &high, const QString &unit);

} // namespace flow
