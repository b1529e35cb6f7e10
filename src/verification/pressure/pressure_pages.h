#pragma once
// The base of the pressure-family editors' test pages: the buttons placed beside a field ("计算" beside jddj, "获取" beside bhgxm), the fixed
// parts of the basic page (read-only range text and certificate kind), the controls the report
// designer binds only through its field list, the labels of the controls a page creates
// itself, a computation run on a grid's cells, and Enter moving along a grid. The free helpers
// behind them are those of module_pages.h.
#include "grid_texts.h"
#include "module_pages.h"
#include "test_pages.h"

#include <functional>
#include <initializer_list>

class QLabel;
class QPushButton;

class PressurePages : public TestPages {
    Q_OBJECT
protected:
    PressurePages(VerificationEditor &editor, const QString &name);

    // Runs a computation on a grid's cells and writes back what it wrote (rows computed before
    // a stop keep their results); a stop is shown at its cell. True when nothing stopped.
    bool computeOnGrid(QTableWidget *grid, const std::function<gridtexts::Outcome(gridtexts::Grid *)> &compute);
    // A button right of a field's control.
    QPushButton *addButtonBeside(const QString &column, const QString &caption, const char *objectName);
    // The range text is composed, the certificate kind follows the task boxes: neither is typed.
    void fixRangeAndKind();
    // These columns' controls and the verifying organisation's fields are bound from the
    // designer's field list only, never by a double-click on the control.
    void bindFromFieldListOnly(std::initializer_list<const char *> columns);
    // Enter, ending the typing of a cell, makes the next cell to the right current.
    void moveRightOnEnter(QTableWidget *grid);
    // The label of a control the page creates itself, tagged as its field.
    static QLabel *fieldLabel(const EditorField &field, QWidget *parent);
};
