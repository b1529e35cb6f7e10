#pragma once
// A started data module, the device link on a pty to the calibrator simulator, and the reply
// parser installed: what the program runs, with the instrument on the other end of a wire.
#include "dblink.h"
#include "device_link.h"
#include "reply_parser.h"
#include "sim_calibrator.h"
#include "sim_endpoints.h"
#include "sim_uploads.h"
#include "calibrator_state.h"
#include "test_env.h"
#include "test_time.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QVariantList>

struct ParserRig {
    TestEnv env;
    DeviceLink device{dm->Link, dm->AuxLink, &dm->CommLog};
    ReplyParser parser{&device};
    qksim::SimCalibrator sim;
    qksim::SerialEndpoint pty{&sim};
    qksim::SimUploads records{&sim};
    TBjb &link = *dm->Link;

    ParserRig()
    {
        device.setReplyHandler(&parser);
        link.AwaitFirstByte = false;
        (void)device.openSerial(pty.portPath());
        // Lets a reply gather before it is read, as the setting "延时" does.
        device.ReplyDelay = 5;
    }

    // Sends bytes from the instrument and waits until the parser has logged them.
    bool deliver(const QByteArray &bytes, int replies = 1)
    {
        const qsizetype before = dm->CommLog.size();
        sim.sendRaw(bytes);
        return qktest::waitFor([&] { return dm->CommLog.size() >= before + replies; }, 3000);
    }

    // The instrument identifies itself as a text-protocol model.
    bool identify(const QString &identity, const QStringList &modules = {})
    {
        const qsizetype before = sim.received.size();
        sim.sendRaw(qksim::replies::identity(identity, modules));
        // The parser sends "RTCO", waits, then "COMI".
        return qktest::waitFor([&] {
            for (qsizetype i = before; i < sim.received.size(); ++i)
                if (sim.received.at(i).name == QLatin1String("COMI"))
                    return true;
            return false;
        }, 3000);
    }

    // A notebook download from a pressure module: the notebook row the window makes first.
    int startMemoryDownload()
    {
        QSqlQuery q(dm->ADOC);
        if (!dm->OpenQuery(q, "insert into jlysb (jqbh) values (?)", {link.DeviceId}))
            return 0;
        const int calibrator = q.lastInsertId().toInt();
        if (!dm->OpenQuery(q, "insert into jlb (fid, sbbh) values (?, 'JLB240501001')", {calibrator}))
            return 0;
        dm->ImportNotebookId = q.lastInsertId().toInt();
        dm->ImportRecordNo = 1;
        dm->DumpImporting = true;
        parser.uploads().ResetDumpBuffer();
        return dm->ImportNotebookId;
    }

    // The instrument identifies itself as an old pressure module.
    bool identifyOld(const QString &identity)
    {
        sim.setProtocol(qksim::SimCalibrator::Protocol::OldAscii);
        sim.setIdentity(identity);
        if (!device.SendDeviceCommand(QStringLiteral("1:R:OTYPE:0:\n\r")))
            return false;
        return qktest::waitFor([&] { return link.OldProtocol && link.DeviceId == identity; }, 3000);
    }
};

// A QK388 notebook record of 2020-05-01 09:30:05: 123.456 kPa, a current output of 4.0000 mA.
inline qksim::MdataRecordData currentOutputRecord()
{
    qksim::MdataRecordData record;
    record.seconds = 3600 * 24 * 121 + 9 * 3600 + 30 * 60 + 5;
    record.pressure = 123456;
    record.decimals = 3;
    record.unit = 1;
    record.outputKind = 3;
    record.output = 40000;
    record.outputDecimals = 4;
    return record;
}

inline QVariant dbValue(const QString &statement, const QVariantList &params = {})
{
    QSqlQuery query(dm->ADOC);
    if (!dm->OpenQuery(query, statement, params) || !query.next())
        return QVariant();
    return query.value(0);
}

inline QList<QStringList> dbRows(const QString &statement, const QVariantList &params = {})
{
    QList<QStringList> rows;
    QSqlQuery query(dm->ADOC);
    if (!dm->OpenQuery(query, statement, params))
        return rows;
    while (query.next()) {
        QStringList row;
        for (int i = 0; i < query.record().count(); ++i)
            row << query.value(i).toString();
        rows << row;
    }
    return rows;
}
