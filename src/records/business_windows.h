#pragma once
// The business list and report windows as configurations of the shared list windows: orders
// Tfmjddd, receipts Tfmskd, invoices Tfmkpd; invoice statistics Tfmkptjb, receipt statistics
// Tfmsktjb and the order execution table Tfmddzxb.
#include "date_reports.h"
#include "master_detail.h"
#include "settlements.h"

MasterDetailConfig OrderListConfig();
MasterDetailConfig SettlementListConfig(Settlement kind);
DateReportConfig InvoiceStatisticsReport();
DateReportConfig ReceiptStatisticsReport();
DateReportConfig ExecutionReport();

void ShowOrders();
void ShowSettlements(Settlement kind);
void ShowInvoiceStatistics();
void ShowReceiptStatistics();
void ShowExecutionTable();
// The customer list for maintenance, modal.
void OpenCustomers();
