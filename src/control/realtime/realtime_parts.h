#pragma once
// Pieces the real-time windows share: type combos, the reading logs, the parser they register
// with, the named commands they send, and their layout.
#include "calibrator_state.h"

#include <QString>

#include <initializer_list>

class QComboBox;
class QDialog;
class QLineEdit;
class QPushButton;
class QObject;
class QWidget;
class ReplyParser;

// The widget with its object name (the name the parser and the tests find it by).
template <typename W>
W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

// Lays the window out as its two halves side by side over the "关闭" button (`RzBitBtn3`),
// which it returns. Enter in a value field sends the value, so neither `buttons` nor the close
// button may take it as a default.
QPushButton *LayOutHalves(QDialog *window, QWidget *left, QWidget *right, std::initializer_list<QPushButton *> buttons);

// One entry per type, by name, in list order; nothing chosen.
void FillTypeCombo(QComboBox *combo, const SignalTypeList &types);
// The type of the chosen entry, or null while none is chosen.
const tdw *ChosenType(const QComboBox *combo, const SignalTypeList &types);

// Makes the chosen type the one the next command of the module carries (TBjb.ModuleNo and
// TBjb.SignalCode). Without a chosen type the user is told and false comes back.
bool UseChosenType(TBjb &link, const tdw *type, const QString &module);
// The output button of a panel whose type is in use: the typed value is checked against the
// type's range; out of range it is refused and selected, a text that is no number is replaced
// by the panel's last accepted value; the value kept is shown and sent for the module.
void SendPanelOutput(TBjb &link, QLineEdit *field, const tdw &type, QString &lastAccepted, const QString &module);

// Empties reading log n (1..12).
void ResetReadingLog(int n);
// Shows the reading-log viewer on log n modally.
void ShowReadingLog(int n, QWidget *parent);

// A named command of the text protocol through the link's device; false when not sent.
bool SendNamedCommand(TBjb &link, const QString &name, const QString &fields = QString());
// Takes a text-protocol calibrator out of real-time control and back to its own keys and
// display, as a real-time window does on closing: "RTCO", the switch wait, "COMI" (its outputs
// end with the remote control). False when `window` went during the wait (nothing more sent).
bool LeaveRealtimeControl(TBjb &link, QObject *window);
