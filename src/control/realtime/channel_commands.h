#pragma once
// What the 12-channel real-time window sends, apart from its widgets: the channel records of
// each row action (added through the link's AddChannelRecord), the sampling-rate record the
// window writes itself, and the batch limit of one send.
#include "calibrator_state.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>

// The arguments of one AddChannelRecord call.
struct ChannelRecordArgs {
    int typeCode = 0;
    double value = 0;
    int mode = 0;       // 3: temperature output
    bool flag = false;  // the on flag: 24 V switch operation, resistance thermometer
    int selector = 0;   // 1 read once, 2 read continuously, 0 stop
    QString switches;   // sixteen "0"/"1", switch 1 first
};

enum class ChannelAction { Type, ReadOnce, Continuous, Stop };

constexpr int kFrequencyCode = 12;        // followed by its peak voltage and pulse count
constexpr int kPeakVoltageCode = 13;
constexpr int kPulseCountCode = 14;
constexpr int kTemperatureTypeFrom = 51;  // type codes above 50 are thermocouples / RTDs
constexpr int kMaxRecordsPerSend = 12;    // two reports of six records

// The record of a type change, a read request or a stop on a channel of the kind; a switch
// input (64) uses type 1 with all sixteen inputs on and its 24 V flag, every other kind its
// type code with nothing set (a switch output's type change leaves all switches off).
ChannelRecordArgs ChannelActionRecord(ChannelAction action, int kind, int typeCode, bool loop24V);
// The records of a switch output: the row's sixteen switch states.
ChannelRecordArgs SwitchOutputRecord(bool loop24V, const QString &switches);
// The records of an analog output of the typed value, sign included: a temperature type in
// temperature mode (code mod 100, on flag for resistance thermometers), the frequency output
// followed by its peak voltage and pulse count.
QList<ChannelRecordArgs> AnalogOutputRecords(int typeCode, double value, double pulsePeak, int pulseCount);
// Adds the records to the link's buffer; false when one was refused.
bool AddChannelRecords(TBjb &link, int channel, const QList<ChannelRecordArgs> &records);

// A group command sends what is pending before a row whose records would make one send
// carry more than it can.
constexpr bool FlushBeforeRow(int pending, int rowRecords)
{
    return pending > 0 && pending + rowRecords > kMaxRecordsPerSend;
}

// Rate code of the rate combo's text ("2000" -> 18); 0 for a text not offered.
int SampleRateCode(const QString &rateText);
// The sampling-rate record of channel n for its chosen type (the cold-junction request is the
// link's AddChannelQuery(channel, kCompensation, 1)).
std::array<std::uint8_t, 10> SampleRateRecord(int channel, int typeCode, const QString &rateText);
// Makes the record the only one in the link's buffer (TBjb.ChannelBuf, ChannelLen 10).
void PutSingleRecord(TBjb &link, const std::array<std::uint8_t, 10> &record);

// "01" .. "09", "10" .. "12": the row number in the names of the switch boxes.
QString TwoDigitText(int n);
