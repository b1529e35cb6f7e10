#pragma once
// A calibrator link: what is known of the connected calibrator (identity, model, transport
// and protocol), the parameters of the next command and the last readings. The data module
// owns two: the main calibrator and the auxiliary pressure device.
#include <QString>

class TBjb {
public:
    QString DeviceId;   // identity text, blank when nothing is identified
    QString ModelCode;  // first three characters of the identity, or the old module's code

    // Transport flags.
    bool SerialLink = false;
    bool NetLink = false;
    bool HidPresent = false;
    bool Connected = false;

    // Protocol flags.
    bool OldProtocol = false;
    bool BinarySerial = false;
    bool IsMultiChannel = false;
    bool AltTypeCodes = false;

    // Parameters of the next command and the chosen modules.
    int ModuleNo = 0;
    QString SignalCode;
    QString RangeCode;
    int OutputModule = 0;
    int MeasureModule = 0;
};
