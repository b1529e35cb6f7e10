/*
 * Describes the order, receipt and invoice lists and three date reports as configurations, and
 * opens each in a single window. A configuration holds columns, sums and callbacks; the generic
 * windows call these to build queries, open an editor or delete a record. The lists open their
 * editors for saving, while the reports open them with saving disabled. A window pointer per list
 * and report is kept here so that a second request can find the window already open.
 */
#include "business_windows.h"

#include "business_dialogs.h"
#include "business_editors.h"
#include "lookup_lists.h"
#include "publicfun.h"

#include <QPointer>

MasterDetailConfig OrderListConfig()
{
    MasterDetailConfig c;
    c.caption = QStringLiteral("检定订单");
    c.name = QStringLiteral("fmjddd");
    c.columns = OrderGridColumns();
    c.lineColumns = OrderLineGridColumns();
    c.lineSums = {QStringLiteral("jdfy")};
    c.query = OrderListQuery;
    c.lineQuery = OrderLinesQuery;
    c.openEditor = [](int editMode, int id, QWidget *parent) { return OpenOrderEditor(editMode, id, false, parent); };
    // The blocker is asked first, so a person who can't delete the order learns why instead of
    // being asked to confirm. DeleteOrder runs only after a yes, and the result is true only if it
    // succeeds.
    c.remove = [](int id, const QString &number) {
        const QString blocker = OrderDeleteBlocker(id);
        if (!blocker.isEmpty()) {
            ShowInfo(blocker);
            return false;
        }
        return ConfirmYesNo(QStringLiteral("确定要删除该 '%1' 检定订单吗？").arg(number)) && DeleteOrder(id);
    };
    return c;
}

MasterDetailConfig SettlementListConfig(Settlement kind)
{
    const SettlementInfo &info = SettlementOf(kind);
    MasterDetailConfig c;
    c.caption = info.caption;
    c.name = info.name;
    c.columns = info.columns;
    c.lineColumns = info.lineColumns;
    c.sumColumn = info.amount;
    c.lineSums = {QStringLiteral("dj"), info.amount};
    // The kind is captured by value because the window calls these functions long after this one
    // has returned.
    c.query = [kind](const DateRange &range, const QString &keyword) { return SettlementListQuery(kind, range, keyword); };
    c.lineQuery = [kind](int id) { return SettlementLinesQuery(kind, id); };
    c.openEditor = [kind](int editMode, int id, QWidget *parent) { return OpenSettlementEditor(kind, editMode, id, false, parent); };
    c.remove = [kind, caption = info.caption](int id, const QString &number) {
        return ConfirmYesNo(QStringLiteral("确定要删除该 '%1' %2吗？").arg(number, caption)) && DeleteSettlement(kind, id);
    };
    return c;
}

namespace {
// Returns no value when nothing was picked, which keeps a cancelled choice apart from a record
// whose name is empty.
std::optional<QString> pickInvoicedName(QWidget *parent)
{
    if (const auto row = PickInvoicingData(parent))
        return row->value(QStringLiteral("khmc")).toString();
    return std::nullopt;
}
} // namespace

DateReportConfig InvoiceStatisticsReport()
{
    DateReportConfig c;
    c.caption = QStringLiteral("开票统计");
    c.name = QStringLiteral("fmkptjb");
    c.rangeCaption = QStringLiteral("时间");
    // The names fplx and khmc are the keys under which the query below reads the chosen values;
    // rename them in both places.
    c.filters = {{"fplx", "发票类型", {"增值税", "普通发票", "全部"}, "全部", {}},
                 {"khmc", "开户单位", {}, {}, pickInvoicedName}};
    c.columns = SettlementOf(Settlement::Invoice).columns;
    c.sumColumn = QStringLiteral("kpje");
    c.startMonths = -3;
    c.queryOnShow = true;
    c.query = [](const DateRange &range, const FilterValues &f) {
        return InvoiceStatisticsQuery(range, f.value(QStringLiteral("fplx")), f.value(QStringLiteral("khmc")));
    };
    c.notFound = QStringLiteral("没有找到开票单可供修改或查看！");
    // Opened as an existing record (EditMode 1) but view-only, so the invoice can be looked at
    // from the report without being saved.
    c.open = [](int id, QWidget *parent) { OpenSettlementEditor(Settlement::Invoice, 1, id, true, parent); };
    return c;
}

DateReportConfig ReceiptStatisticsReport()
{
    DateReportConfig c;
    c.caption = QStringLiteral("收款统计");
    c.name = QStringLiteral("fmsktjb");
    c.rangeCaption = QStringLiteral("时间");
    c.filters = {{"skzh", "收款账户", {}, {}, [](QWidget *parent) { return PickListValue(QStringLiteral("收款账户"), parent); }},
                 {"fkdw", "开户单位", {}, {}, [](QWidget *parent) -> std::optional<QString> {
                      // The return type is written out because the two returns, a QString and
                      // std::nullopt, would not let the compiler deduce one.
                      if (const auto customer = PickCustomer(parent))
                          return customer->value(QStringLiteral("mc")).toString();
                      return std::nullopt;
                  }}};
    c.columns = SettlementOf(Settlement::Receipt).columns;
    c.sumColumn = QStringLiteral("je");
    c.startMonths = -3;
    c.queryOnShow = true;
    c.query = [](const DateRange &range, const FilterValues &f) {
        return ReceiptStatisticsQuery(range, f.value(QStringLiteral("skzh")), f.value(QStringLiteral("fkdw")));
    };
    c.notFound = QStringLiteral("没有找到收款单可供修改或查看！");
    c.open = [](int id, QWidget *parent) { OpenSettlementEditor(Settlement::Receipt, 1, id, true, parent); };
    return c;
}

DateReportConfig ExecutionReport()
{
    DateReportConfig c;
    c.caption = QStringLiteral("订单执行表");
    c.name = QStringLiteral("fmddzxb");
    c.rangeCaption = QStringLiteral("时间");
    c.filters = {{"khmc", "送检单位", {}, {}, pickInvoicedName}};
    c.columns = ExecutionColumns();
    c.sumColumn = QStringLiteral("jdfy");
    c.startMonths = -3;
    c.queryOnShow = true;
    c.query = [](const DateRange &range, const FilterValues &f) { return ExecutionQuery(range, f.value(QStringLiteral("khmc"))); };
    // The fee total has a query of its own, so it must be given the same range and customer as the
    // row query or the total won't match the rows.
    c.sumQuery = [](const DateRange &range, const FilterValues &f) { return ExecutionFeesQuery(range, f.value(QStringLiteral("khmc"))); };
    c.notFound = QStringLiteral("没有找到订单可供修改或查看！");
    // Rows here are order lines, so the id is a line's. OrderOfLine turns it into the order's id,
    // and two lines of one order open the same order.
    c.open = [](int lineId, QWidget *parent) { OpenOrderEditor(1, OrderOfLine(lineId), true, parent); };
    return c;
}

namespace {
// A QPointer turns null when its window is destroyed, so no dangling pointer is left and the
// window can be created anew.
QPointer<MasterDetailWindow> fmjddd;
// Indexed by int(kind), so the Settlement values used here must be 0 and 1; a further kind needs a
// larger array.
QPointer<MasterDetailWindow> settlementLists[2];
QPointer<DateReportWindow> fmkptjb;
QPointer<DateReportWindow> fmsktjb;
QPointer<DateReportWindow> fmddzxb;
} // namespace

void ShowOrders()
{
    // The window is built inside the function passed on, so its configuration is made only if that
    // function is called.
    ShowSingleWindow(fmjddd, [] { return new MasterDetailWindow(OrderListConfig()); });
}

void ShowSettlements(Settlement kind)
{
    ShowSingleWindow(settlementLists[int(kind)], [kind] { return new MasterDetailWindow(SettlementListConfig(kind)); });
}

void ShowInvoiceStatistics()
{
    ShowSingleWindow(fmkptjb, [] { return new DateReportWindow(InvoiceStatisticsReport()); });
}

void ShowReceiptStatistics()
{
    ShowSingleWindow(fmsktjb, [] { return new DateReportWindow(ReceiptStatisticsReport()); });
}

void ShowExecutionTable()
{
    ShowSingleWindow(fmddzxb, [] { return new DateReportWindow(ExecutionReport()); });
}

// Shows the customer table for upkeep, not for choosing, so the result of exec() is not used. The
// call returns once the dialog is closed.
void OpenCustomers()
{
    Tfmkh customers;
    customers.PickMode = 0;
    customers.exec();
}
