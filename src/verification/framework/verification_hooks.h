#pragma once
// The dialogs the list and the editor call that live elsewhere or come later: the reference
// pickers (set to the core pickers by default), the history picker of earlier places and
// basis documents, the verification module picker, the binary command that leaves remote
// operation, and the report designer's attachment to an editor. Each is a plain function the
// program wires at start and a test replaces; an empty hook means "not available" and is
// treated as a cancelled dialog.
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;
class VerificationEditor;

struct VerificationHooks {
    VerificationHooks();

    std::function<std::optional<QSqlRecord>(QWidget *parent)> pickStandard;      // bzj row
    std::function<std::optional<QSqlRecord>(QWidget *parent)> pickDeviceType;    // sjb row
    std::function<std::optional<QSqlRecord>(QWidget *parent)> pickVerifyingUnit; // jddwxx row
    std::function<std::optional<QSqlRecord>(QWidget *parent)> pickPerson;        // ry row
    std::function<std::optional<QSqlRecord>(int unitKind, QWidget *parent)> pickOrganisation; // dwxx row

    // The history picker: kind 0 places of verification, 1 basis documents of the record kind;
    // the chosen value, or nothing.
    std::function<std::optional<QString>(int historyKind, const QString &recordKind, QWidget *parent)> pickHistory;

    // The verification module picker with its role (1 output module only, 0 both); it stores
    // the chosen module in the main link. True on OK.
    std::function<bool(int role, QWidget *parent)> pickModule;

    // Sends a binary-family command with one argument on the main link.
    std::function<void(int code, const QString &argument)> sendBinaryCommand;

    // The density query window on its natural-gas page with a composition (seventeen texts,
    // mole per cent, in the listed component order) and a visible "保存"; the composition it
    // closes with on OK, or nothing.
    std::function<std::optional<QStringList>(const QStringList &composition, QWidget *parent)> queryGasComposition;

    // Called once for every editor after its controls exist: the report designer and the
    // "打印" menu attach themselves here.
    std::function<void(VerificationEditor &editor)> attachToEditor;
};

// The hooks in force; the defaults reach the core pickers and the main link.
VerificationHooks &Hooks();
