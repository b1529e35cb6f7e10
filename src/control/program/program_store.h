#pragma once
// Stored programmed outputs (cksc/ckscsub). Each save and delete writes the program and its
// steps in one transaction; false means nothing was written.
#include "program_rules.h"
#include "run_rows.h"

namespace ProgramStore {
bool NameTaken(const QString &name, int id);
RecordRow Load(int id);
QList<ProgramStep> LoadSteps(int id);
[[nodiscard]] int Save(int id, const RecordRow &row, const QList<ProgramStep> &steps);
[[nodiscard]] bool Remove(int id);
// Why "保存" is refused, checked in the editor's order; empty when it may save.
QString SaveRefusal(const QString &name, bool signalChosen, int stepCount, int id);
} // namespace ProgramStore
