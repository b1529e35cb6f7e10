#pragma once
// How a pressure editor tells the operator why a rule stopped: the message, then the place it
// is about shown (the first page, the field focused, or the grid cell made current on its page).
#include "grid_texts.h"

class QTableWidget;
class VerificationEditor;

namespace pressure {

void ShowRefusal(VerificationEditor &editor, const gridtexts::Outcome &outcome, QTableWidget *grid = nullptr);

} // namespace pressure
