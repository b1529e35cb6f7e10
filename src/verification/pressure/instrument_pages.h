#pragma once
// What the editors of the pressure controller and the static pressure sensor share beyond the
// pressure-family editor and module_pages.h: the basis text a device type brings to a new
// record, the family's configuration as these two modules start from it, and their test-page
// part.
#include "pressure_math.h"
#include "test_pages.h"
#include "verification_config.h"

#include <QString>

#include <functional>

class QGridLayout;
class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;
class VerificationEditor;

namespace pressure {

// The basis text a device type gives a new record or a copy of the module whose record kind is
// `module` ("压力控制器", "压力传感器"); "" leaves yjwj as it is.
QString InstrumentBasis(const QString &module, const QString &jdff);

// The family's configuration for a module whose device type is `deviceType` alone: its djlx,
// the device type and tightness ("合格") of a new record, the list without the duplex column
// and without a device-type filter, the range text always bracketed.
VerificationConfig InstrumentFamilyConfig(const QString &deviceType);

// The label of a field as the designer's field list pairs it with its control.
QLabel *TaggedLabel(const EditorField &field, QWidget *parent);

} // namespace pressure

// The test-page part both editors build on: one page "常规检定" over advs4 with its buttons
// named as the report bindings know them, the basis text that only a new record or a copy takes
// from its device type, and field reactions held back while a record is being loaded.
class InstrumentPages : public TestPages {
    Q_OBJECT
public:
    QTableWidget *grid() const { return gridOf(0); } // advs4
    QPushButton *button(Step step) const { return buttonOf(0, step); }
    void ApplyMethod();
    void reload() override;

protected:
    // `module`: the record kind, which is also the module's device type.
    InstrumentPages(VerificationEditor &editor, const QString &name, const QString &module,
                    const QString &computeCaption);
    // A field of the test page, with its tagged label, at (row, pair) of `fields` (label in
    // column 2 × pair, control right of it); combo fields get their items.
    QWidget *addPageField(const char *column, QGridLayout *fields, int row, int pair);
    // Runs `react` on a change of a combo field, once the record is loaded.
    void onComboChange(const char *column, std::function<void()> react);
    void methodChanged() override { ApplyMethod(); }
    QWidget *page() const { return pageOf(0); }

private:
    QString module_;
    bool live_ = false;
};
