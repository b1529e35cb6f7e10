/*
 * Holds the steps the real-time windows have in common, from filling a type combo to leaving
 * remote control. For an output, ChosenType finds the type, UseChosenType writes module and signal
 * code into the link, and SendPanelOutput then checks and sends the value, so the three run in
 * that order. The reading logs are reached by number through ReadingLog.
 */
#include "realtime_parts.h"

#include "dblink.h"
#include "device_link.h"
#include "publicfun.h"
#include "reading_log.h"
#include "reading_log_viewer.h"
#include "realtime_rules.h"
#include "reply_parser.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>

void FillTypeCombo(QComboBox *combo, const SignalTypeList &types)
{
    // Filling is no choice of the user: it raises no change event.
    const QSignalBlocker quiet(combo);
    combo->clear();
    // Entries keep the list's order, because ChosenType uses the combo index as the list index.
    for (const tdw &type : types)
        combo->addItem(type.Name);
    // Qt selects the first item added to an empty combo; this undoes it.
    combo->setCurrentIndex(-1);
}

const tdw *ChosenType(const QComboBox *combo, const SignalTypeList &types)
{
    // The pointer leads into the caller's list and holds only while that list is unchanged.
    const int index = combo->currentIndex();
    return index >= 0 && index < types.size() ? &types.at(index) : nullptr;
}

bool UseChosenType(TBjb &link, const tdw *type, const QString &module)
{
    if (!type) {
        ShowInfo(NoSignalTypeMessage());
        return false;
    }
    link.ModuleNo = module;
    link.SignalCode = QString::number(type->Code);
    return true;
}

void SendPanelOutput(TBjb &link, QLineEdit *field, const tdw &type, QString &lastAccepted, const QString &module)
{
    const OutputDecision decision = CheckOutputValue(field->text(), &type, lastAccepted, link);
    // Refused before lastAccepted or the link is touched, so the previous output stands.
    if (decision.kind == OutputDecision::OutOfRange) {
        ShowInfo(RealtimeOutOfRangeMessage());
        field->selectAll();
        field->setFocus();
        return;
    }
    // Text that is no number still leads to a send: with "5" accepted earlier, typing "abc" shows
    // the message, puts "5" back and sends it again.
    if (decision.kind == OutputDecision::NotNumber)
        ShowInfo(NotNumberMessage());
    else
        lastAccepted = decision.text;
    field->setText(lastAccepted);
    link.SetOutputValue(lastAccepted, module, QString());
}

void ResetReadingLog(int n)
{
    if (QStandardItemModel *log = ReadingLog(n))
        log->removeRows(0, log->rowCount());
}

void ShowReadingLog(int n, QWidget *parent)
{
    Tfmsjjl viewer(ReadingLog(n), parent);
    viewer.exec();
}

bool SendNamedCommand(TBjb &link, const QString &name, const QString &fields)
{
    return link.Device && link.Device->SendDeviceCommand(name, fields);
}

bool LeaveRealtimeControl(TBjb &link, QObject *window)
{
    // PumpDelay runs the event loop, in which the window can be deleted; the QPointer shows that
    // afterwards.
    QPointer<QObject> alive(window);
    SendNamedCommand(link, QStringLiteral("RTCO"));
    PumpDelay(kRealtimeSwitchWaitMs);
    if (!alive)
        return false;
    SendNamedCommand(link, QStringLiteral("COMI"));
    return true;
}

QPushButton *LayOutHalves(QDialog *window, QWidget *left, QWidget *right, std::initializer_list<QPushButton *> buttons)
{
    auto *close = named(new QPushButton(QStringLiteral("关闭"), window), QStringLiteral("RzBitBtn3"));
    for (QPushButton *b : buttons)
        b->setAutoDefault(false);
    close->setAutoDefault(false);
    auto *halves = new QHBoxLayout;
    halves->addWidget(left);
    halves->addWidget(right);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    auto *layout = new QVBoxLayout(window);
    layout->addLayout(halves, 1);
    layout->addLayout(bottom);
    return close;
}
