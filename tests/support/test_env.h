#pragma once
// A program folder for one test: a temporary directory holding fresh copies of the shipped
// databases and settings file, set as the program's folder, with a recording message seam.
// With start = true the data module is created and started on it (and is the global dm).
#include "recording_seam.h"

#include <QTemporaryDir>

#include <memory>

class Tdm;

class TestEnv {
public:
    enum Start { Started, NotStarted };
    explicit TestEnv(Start start = Started);
    ~TestEnv();

    QString dir() const { return dir_.path(); }
    QString path(const QString &name) const { return dir_.filePath(name); }
    Tdm *data() const { return dm_.get(); }
    // Creates and starts the data module when the constructor did not.
    bool startDataModule();

    RecordingSeam seam;

    // The shipped template databases of the build.
    static QString templateDir();

private:
    QTemporaryDir dir_;
    std::unique_ptr<Tdm> dm_;
};
