#pragma once
// The calibrator's output signal names as the transmitter and recorder editors use them: the
// graduation lists they offer and the two parts of a chosen graduation.
#include <QString>
#include <QStringList>

namespace transmitters {

inline const QString kThermocouple = QStringLiteral("热电偶");
inline const QString kResistance = QStringLiteral("热电阻");

// A graduation text split into its kind (column xh1) and its code (column xh2), by
// characters: "热电偶 K" gives "热电偶" and "K", "热电阻 Pt100" gives "热电阻" and "Pt100"; an
// electrical signal ("mV", "mA+24V") is its own kind, whole, with no code.
struct GraduationParts {
    QString kind;
    QString code;
    bool thermocouple() const { return kind == kThermocouple; }
    bool resistance() const { return kind == kResistance; }
    // Whether the graduation has a reference table of electrical values.
    bool sensor() const { return thermocouple() || resistance(); }
};
GraduationParts SplitGraduation(const QString &fdh);

// The names the transmitter editor offers, in list order: those containing "热电".
QStringList TransmitterGraduations(const QStringList &signalNames);
// The names the recorder editor offers, in list order: those containing "热电" or "V" (so
// "mA+24V" is offered, "mA无源" is not).
QStringList RecorderGraduations(const QStringList &signalNames);

} // namespace transmitters

#include <functional>

namespace transmitters {

// The electrical value of a graduation at a temperature (mV for a thermocouple, Ω for a
// resistance thermometer); ok false when the table cannot be read or holds no row for the
// temperature (the lookup has told the operator).
using ReferenceValue = std::function<double(double t, bool *ok)>;

// The shipped reference table of the graduation's kind and code; empty for an electrical
// signal, which has no electrical reference values.
ReferenceValue ReferenceLookup(const GraduationParts &graduation);
// The same table read without a word to the operator, as a save compares the record with what
// its fields give: a graduation without a table, or a temperature beyond it, gives ok false.
ReferenceValue QuietReferenceLookup(const GraduationParts &graduation);

} // namespace transmitters
