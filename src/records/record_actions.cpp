#include "record_actions.h"

#include "action_registry.h"
#include "asset_editor.h"
#include "asset_list.h"
#include "date_reports.h"

void RegisterRecordActions()
{
    ActionRegistry &registry = ActionRegistry::instance();
    registry.add(QStringLiteral("act_zc_sbxx"), [] { ShowAssetRegister(); });
    registry.add(QStringLiteral("act_zc_whjh"), [] { ShowPlan(PlanKind::Maintenance); });
    registry.add(QStringLiteral("act_zc_sjjh"), [] { ShowPlan(PlanKind::Sending); });
    registry.add(QStringLiteral("act_zc_whtj"), [] { ShowStatistics(RecordKind::Maintenance); });
    registry.add(QStringLiteral("act_zc_sjtj"), [] { ShowStatistics(RecordKind::Sending); });
    registry.add(QStringLiteral("act_zc_wxtj"), [] { ShowStatistics(RecordKind::Repair); });
}

void OpenAssetForViewing(int assetId)
{
    ViewAsset(assetId);
}
