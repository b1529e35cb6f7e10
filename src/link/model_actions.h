#pragma once
// Which module actions an identified calibrator offers. Each model family has a row of
// actions switched on, switched off, shown and hidden; the connect action and the reply
// parser choose the row, ModelActionRules remembers the result, and the main window combines
// it with "has a window" in one place: an action is enabled only when its module is built
// and the model allows it. A row names only what differs from the design state, so the rules
// start from none at every new or failed connection, never from the last calibrator's.
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

enum class ModelMenu {
    Unchanged,      // the modular 026 / 086: their identity reply sets the actions
    OldPressure,    // an old pressure module (QK3886, QK3866) as the main device
    MultiChannel,   // the 12-channel model
    Binary,         // binary serial family and the QK487 / QK482
    BinaryNoNotebook, // the same, without the notebook (QK487, QK482)
    SingleText,     // every other text-protocol model
    Modular,        // the row the modular models' identity reply applies
};

struct ModelMenuRow {
    QStringList on;
    QStringList off;
    QStringList shown;
    QStringList hidden;
};

// The row of a family; empty for Unchanged.
const ModelMenuRow &ModelMenuRowOf(ModelMenu menu);

// The model's say on each action: allowed or not, shown or hidden; no entry = design state.
class ModelActionRules {
public:
    void apply(ModelMenu menu);
    void setAllowed(const QString &action, bool allowed) { allowed_.insert(action, allowed); }
    void setShown(const QString &action, bool shown) { shown_.insert(action, shown); }
    // True unless the model switched the action off.
    bool allowed(const QString &action) const { return allowed_.value(action, true); }
    // The model's visibility, or none when the design state holds.
    std::optional<bool> shown(const QString &action) const;
    void clear();

private:
    QHash<QString, bool> allowed_;
    QHash<QString, bool> shown_;
};
