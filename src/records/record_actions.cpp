/*
 * Binds action names to the functions that open the windows of the asset and business records, and
 * passes on requests to view a single asset.
 */
#include "record_actions.h"

#include "action_registry.h"
#include "asset_editor.h"
#include "asset_list.h"
#include "business_windows.h"
#include "date_reports.h"

// Registering opens nothing; a window appears only when its handler is run. The handlers capture
// nothing, so they stay valid after this function returns. Plans, statistics and settlements each
// share one function, and the enum value in the handler picks the variant.
void RegisterRecordActions()
{
    ActionRegistry &registry = ActionRegistry::instance();
    registry.add(QStringLiteral("act_zc_sbxx"), [] { ShowAssetRegister(); });
    registry.add(QStringLiteral("act_zc_whjh"), [] { ShowPlan(PlanKind::Maintenance); });
    registry.add(QStringLiteral("act_zc_sjjh"), [] { ShowPlan(PlanKind::Sending); });
    registry.add(QStringLiteral("act_zc_whtj"), [] { ShowStatistics(RecordKind::Maintenance); });
    registry.add(QStringLiteral("act_zc_sjtj"), [] { ShowStatistics(RecordKind::Sending); });
    registry.add(QStringLiteral("act_zc_wxtj"), [] { ShowStatistics(RecordKind::Repair); });
    registry.add(QStringLiteral("act_jd_dd"), [] { ShowOrders(); });
    registry.add(QStringLiteral("act_jd_sk"), [] { ShowSettlements(Settlement::Receipt); });
    registry.add(QStringLiteral("act_jd_kp"), [] { ShowSettlements(Settlement::Invoice); });
    registry.add(QStringLiteral("act_jd_sktj"), [] { ShowReceiptStatistics(); });
    registry.add(QStringLiteral("act_jd_kptj"), [] { ShowInvoiceStatistics(); });
    registry.add(QStringLiteral("act_jd_ys"), [] { ShowExecutionTable(); });
    registry.add(QStringLiteral("act_jd_khxx"), [] { OpenCustomers(); });
}

// Callers need only this module's small header, not the asset editor's.
void OpenAssetForViewing(int assetId)
{
    ViewAsset(assetId);
}
