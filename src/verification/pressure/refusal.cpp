/*
 * Turns a failed outcome into what the operator sees, in the order message, first page, field,
 * cell; a target the outcome leaves unset is skipped.
 */
#include "refusal.h"

#include "publicfun.h"
#include "verification_editor.h"

#include <QTabWidget>
#include <QTableWidget>

namespace pressure {

void ShowRefusal(VerificationEditor &editor, const gridtexts::Outcome &outcome, QTableWidget *grid)
{
    ShowInfo(outcome.message);
    if (outcome.firstPage)
        editor.pages()->setCurrentIndex(0);
    if (!outcome.field.isEmpty()) {
        if (QWidget *control = editor.control(outcome.field))
            control->setFocus();
    }
    if (grid && outcome.row >= 0 && outcome.column >= 0) {
        // The grid must be a direct child of its tab page.
        editor.pages()->setCurrentWidget(grid->parentWidget());
        grid->setCurrentCell(outcome.row, outcome.column);
    }
}

} // namespace pressure
