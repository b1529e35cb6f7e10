/*
 * Helpers that fill and read a signal type combo, empty or show reading log n of dm, and reach the
 * device behind a link, with null checks on dm and on the device.
 */
#include "realtime_parts.h"

#include "dblink.h"
#include "device_link.h"
#include "reading_log_viewer.h"
#include "reply_parser.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QStandardItemModel>

void FillTypeCombo(QComboBox *combo, const SignalTypeList &types)
{
    // Filling is no choice of the user: it raises no change event.
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (const tdw &type : types)
        combo->addItem(type.Name);
    // Nothing is selected after filling, so ChosenType() gives nullptr until an item is picked.
    combo->setCurrentIndex(-1);
}

const tdw *ChosenType(const QComboBox *combo, const SignalTypeList &types)
{
    const int index = combo->currentIndex();
    // One index serves combo and list, so types must be the list the combo was filled from; the
    // result points into it.
    return index >= 0 && index < types.size() ? &types.at(index) : nullptr;
}

void ResetReadingLog(int n)
{
    if (QStandardItemModel *log = dm ? dm->rmcl(n) : nullptr)
        log->removeRows(0, log->rowCount());
}

void ShowReadingLog(int n, QWidget *parent)
{
    Tfmsjjl viewer(dm ? dm->rmcl(n) : nullptr, parent);
    viewer.exec();
}

ReplyParser *ParserOf(const TBjb &link)
{
    return link.Device ? dynamic_cast<ReplyParser *>(link.Device->replyHandler()) : nullptr;
}

bool SendNamedCommand(TBjb &link, const QString &name, const QString &fields)
{
    return link.Device && link.Device->SendDeviceCommand(name, fields);
}
