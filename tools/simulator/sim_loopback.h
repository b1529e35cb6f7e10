#pragma once
// A simulated instrument wired to itself, for trying the program without an instrument: it
// answers every reading request of its family with a reading that follows what it was told to
// put out, and its pressure side reads the pressure applied by hand (the pump).
// - text models: each measuring module reads the value output last (any output module), in
//   answers to "ULM" and in what it reports in real-time control; "UYL" reads the pressure;
// - old pressure modules (no output of their own): "MRMD" reads the pressure (kPa) and
//   "MRMDD" a two-wire transmitter on it, in mA (or V after "1:W:WORK:2");
// - the binary family: its readings in real-time control are the value output last.
#include <QObject>
#include <QString>

namespace qksim {

class BinaryDevice;
class BinaryReadingStream;
class InstrumentState;
class RealtimeDevice;
class SimCalibrator;

class LoopBack : public QObject {
    Q_OBJECT
public:
    // A text or old-protocol instrument; realtime is the text models' reporting side.
    LoopBack(SimCalibrator *device, RealtimeDevice *realtime);
    explicit LoopBack(BinaryDevice *device);

    // The pressure applied, in kPa.
    void setPressure(double kPa);
    double pressure() const { return pressureKpa_; }

    // The transmitter on an old module's electrical input: its range in kPa, 4-20 mA (1-5 V).
    void setTransmitterRange(double lowKpa, double highKpa);

    // What the old module's electrical input reads at the pressure applied.
    QString electricalReading() const;

private:
    void followOutput();
    void refreshOldReadings();

    SimCalibrator *device_ = nullptr;
    RealtimeDevice *realtime_ = nullptr;
    InstrumentState *state_ = nullptr;
    BinaryReadingStream *stream_ = nullptr;
    double pressureKpa_ = 0;
    double lowKpa_ = 0;
    double highKpa_ = 1000;
};

} // namespace qksim
