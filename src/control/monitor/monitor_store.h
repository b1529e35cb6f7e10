#pragma once
// Stored monitoring runs (cljl/cljlsub). Each save and delete writes the run and its samples
// in one transaction; false means nothing was written.
#include "monitor_rules.h"
#include "run_rows.h"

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
