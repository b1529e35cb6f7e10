/*
 * Fills the hook table with defaults that forward to the core pickers, the main link's device and
 * the report tools. pickHistory, pickModule and queryGasComposition stay empty until the program
 * assigns them. All callers of Hooks() share one table, so a replaced entry holds for every later
 * call.
 */
#include "verification_hooks.h"

#include "binary_family.h"
#include "dblink.h"
#include "pickers.h"
#include "report_designer.h"
#include "report_export.h"
#include "calibrator_state.h"
#include "verification_editor.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QToolButton>

VerificationHooks::VerificationHooks()
    : pickStandard([](QWidget *parent) { return PickStandard(parent); })
    , pickDeviceType([](QWidget *parent) { return PickDeviceType(parent); })
    , pickVerifyingUnit([](QWidget *parent) { return PickVerifyingUnit(parent); })
    , pickPerson([](QWidget *parent) { return PickPerson(parent); })
    , pickOrganisation([](int kind, QWidget *parent) { return PickOrganisation(kind, parent); })
    , sendBinaryCommand([](int code, const QString &argument) {
        // Without a main link or device the command is dropped silently; the caller gets no
        // result.
        if (dm && dm->Link && dm->Link->Device)
            SendBinaryCommand(*dm->Link->Device, code, argument);
    })
    , attachToEditor([](VerificationEditor &editor) {
        // Every editor carries the report designer and the "打印" menu of its templates.
        ReportDesigner *designer =
            AttachReportTools(&editor, editor.designButton(), editor.printButton(), editor.designDock());
        QObject::connect(&editor, &VerificationEditor::escapePressed, designer, &ReportDesigner::HideFieldPicker);
        if (auto *exporter = designer->findChild<ReportExport *>()) {
            // Zero or less leaves the exporter's own blank-mark setting untouched.
            if (editor.config().blankMarkClearRows > 0)
                exporter->setBlankBelowRule(true, editor.config().blankMarkClearRows);
            exporter->setRules(editor.config().exportRules);
        }
        // Runs last, so the callback finds the export rules already set; calling an empty
        // std::function would throw.
        if (editor.config().configureReports)
            editor.config().configureReports(editor, *designer);
    })
{
}

VerificationHooks &Hooks()
{
    // Built on the first call, defaults included, so assignments made afterwards are not
    // overwritten.
    static VerificationHooks hooks;
    return hooks;
}
