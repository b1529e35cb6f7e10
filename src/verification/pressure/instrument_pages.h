#pragma once
// What the editors of the pressure controller and the static pressure sensor share beyond the
// pressure-family editor: the basis text a device type brings to a new record, the family's
// fields under the names these two editors give them, and telling the operator why a rule
// stopped, pointing at the field or the grid cell it names.
#include "pressure_math.h"
#include "verification_config.h"

#include <QString>

class QLabel;
class QTableWidget;
class QWidget;
class VerificationEditor;

namespace pressure {

// The basis text a device type gives a new record or a copy of the module whose record kind is
// `module` ("压力控制器", "压力传感器"); "" leaves yjwj as it is.
QString InstrumentBasis(const QString &module, const QString &jdff);

// The family's common fields without the maximum-permissible-error field (jddj), which these
// modules use for something else or not at all.
QList<EditorField> InstrumentCommonFields();

// The family's configuration for a module whose device type is `deviceType` alone: its djlx,
// the device type and tightness ("合格") of a new record, the list without the duplex column
// and without a device-type filter, the range text always bracketed.
VerificationConfig InstrumentFamilyConfig(const QString &deviceType);

// Shows the message of a rule that stopped; then the first page, the named field or the named
// cell of `grid` (on its page) takes the focus.
void Refuse(VerificationEditor &editor, const Outcome &outcome, QTableWidget *grid = nullptr);

// The label of a field as the designer's field list pairs it with its control.
QLabel *TaggedLabel(const EditorField &field, QWidget *parent);

} // namespace pressure
