#pragma once
// Channel records of the 12-channel model (QK096) over USB-HID. A record is 10 bytes:
//   0 channel 1..12 (0: the instrument itself), 1 command, 2 flags, 3 type, 4..7 value or
//   switch states, 8..9 zero.
// An output report is the report id 0 and 63 bytes of records: six records and the first
// three bytes of a seventh; a second report carries records 7..12. Input reports carry up
// to six records; the HID receive path puts them into TBjb.ChannelInBuf / ChannelInLen.
#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

class DeviceLink;
class TBjb;

namespace chanproto {

constexpr int kRecordSize = 10;
constexpr int kChannelCount = 12;
constexpr int kReportBytes = 63;        // record bytes an output report carries
constexpr int kSecondReportFrom = 60;   // the second report starts with record 7
constexpr int kOneReportLimit = 68;     // more valid bytes than this need a second report
constexpr int kLoggedReportBytes = 63;  // the log shows the report id and 62 record bytes

// Byte 1 of a record.
constexpr std::uint8_t kSetting = 0;       // setting out, reading in
constexpr std::uint8_t kCompensation = 2;  // with byte 2 = 1: cold-junction query and answer
constexpr std::uint8_t kTemperature = 3;   // temperature output
constexpr std::uint8_t kIdentity = 0x30;
constexpr std::uint8_t kChannelList = 0x55;

// Added to the type byte: internal cold-junction compensation of a thermocouple, or 24 V
// operation of a switch channel.
constexpr std::uint8_t kTypeOption = 0x20;
// Added to the flag byte for the selectors 1 and 2 of input and switch channels.
constexpr std::uint8_t kSelector1 = 0x10;
constexpr std::uint8_t kSelector2 = 0x20;
// Bit 7 of byte 4 of a temperature record: the temperature is negative.
constexpr std::uint8_t kNegativeTemperature = 0x80;
// The top four bits of byte 4 of a negative setting (command 0): 0001 marks the sign, the
// other 28 bits hold the value in two's complement. A positive setting keeps them 0, so a
// setting's magnitude stays below 2^28.
constexpr std::uint8_t kNegativeSetting = 0x10;
constexpr std::int64_t kSettingValueLimit = std::int64_t(1) << 28;
// Temperatures travel in hundredths of a degree.
constexpr int kTemperatureScale = 100;

// Scale of a plain output value by type code (output channel list and the pulse parameters
// 13 and 14): the value times this travels as an integer.
int OutputScale(int typeCode);
// value × scale rounded down, and |value| × scale rounded up, without the binary noise of the
// product: 4.1 × 100000 gives 410000, 1.1 × 100 gives 110. False when the result is not a
// 32-bit value.
bool ScaledDown(double value, int scale, std::int64_t &result);
bool ScaledUp(double value, int scale, std::int64_t &result);
// A scaled setting the record can carry: its magnitude below 2^28.
bool FitsSettingValue(std::int64_t scaled);

// The output report that carries the buffer's bytes from..from+62 (bytes at or beyond the
// valid length as 0): the report id 0, those 63 bytes and a final 0, 65 bytes in all.
QByteArray OutputReport(const std::uint8_t *buffer, int bufferSize, int validLength, int from);

} // namespace chanproto

// The 12-channel real-time window as the record parser writes into it (channel n = 1..12).
class ChannelRealtimeView {
public:
    virtual ~ChannelRealtimeView() = default;
    virtual void ShowChannelReading(int channel, const QString &text) = 0;  // "RzEdit" + n
    virtual QString ChannelUnit(int channel) const = 0;                     // "Label" + (2n + 1)
    virtual void ShowLogCount(int channel, int rows) = 0;                   // "ljl" + n
    // The 16 switch boxes "rck" + two digits of n + i, switch 1 first.
    virtual void ShowSwitches(int channel, const std::array<std::uint8_t, 16> &switches) = 0;
};

// Empties TBjb.ChannelBuf and ChannelLen.
void ClearChannelRecords(TBjb &link);
// Appends the record of one channel, by its kind: an output channel (16) in mode 3 a
// temperature (flag = resistance thermometer, typeCode = sensor index) or in mode 0 a plain
// output value; an input channel (32) its type (flag = the flag bit) and selector; switch
// channels (48, 64) their type (flag = 24 V operation) and the 16 switches ("0"/"1", switch 1
// first). The type code is stored in the channel first. False when no record was added (no
// such channel, another kind or mode, a value that does not fit, the buffer full).
bool AddChannelRecord(TBjb &link, int channel, int typeCode, double value, int mode = 0, bool flag = false,
                      int selector = 0, const QString &switches = QString());
// Appends a query record: (0, kIdentity), (0, kChannelList), (channel, kIdentity), or
// (channel, kCompensation, 1).
bool AddChannelQuery(TBjb &link, int channel, std::uint8_t command, std::uint8_t flag = 0);
// Writes the records when a device is attached (TBjb.HidPresent): one report, or two when
// more than six records wait. Each report is logged "S: " + hexadecimal bytes, the second
// line repeating the first report's before its own. True when every report was written.
bool SendChannelRecords(DeviceLink &device);
// Handles the report in TBjb.ChannelInBuf: the instrument's identity, its channel list, the
// channels' identities, compensation values, readings of input channels and switch states.
// Channels outside 1..12 or not present are ignored.
void ParseChannelRecords(DeviceLink &device);
