#pragma once
// Stored monitoring runs (cljl/cljlsub) and programmed outputs (cksc/ckscsub). Each save and
// delete writes the record and its rows in one transaction; false means nothing was written.
#include "monitor_rules.h"
#include "program_rules.h"

#include <QString>
#include <QVariantMap>

class QSqlDatabase;

// A record's own row as column → value (the columns of its table).
using RecordRow = QVariantMap;

namespace MonitorStore {
// Another run (another id) with this name exists.
bool NameTaken(const QString &name, int id);
RecordRow Load(int id);
QList<MonitorSample> LoadSamples(int id);
// Inserts (id 0) or updates the run, then replaces its samples; returns the run's id, 0 on failure.
[[nodiscard]] int Save(int id, const RecordRow &row, const QList<MonitorSample> &samples);
[[nodiscard]] bool Remove(int id);
// Why "保存" is refused now (still recording, name of another run); empty when it may save.
QString SaveRefusal(bool recording, const QString &name, int id);
} // namespace MonitorStore

namespace ProgramStore {
bool NameTaken(const QString &name, int id);
RecordRow Load(int id);
QList<ProgramStep> LoadSteps(int id);
[[nodiscard]] int Save(int id, const RecordRow &row, const QList<ProgramStep> &steps);
[[nodiscard]] bool Remove(int id);
// Why "保存" is refused, checked in the editor's order; empty when it may save.
QString SaveRefusal(const QString &name, bool signalChosen, int stepCount, int id);
} // namespace ProgramStore
