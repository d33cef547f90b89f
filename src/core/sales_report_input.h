// What a sales report reads from the workspace: the order and money tables,
// the report's selection records turned into key filters, and the names of
// the keys. Interface thread.
#pragma once
#include "book/sales_reports.h"
#include "core/workspace.h"

namespace vondrel::core {

// The input of sales report 1..7 (its selection records in the report
// slot); a selection record without entries lets every key pass. The
// tables are referenced, not copied: valid while `ws` is unchanged.
book::SalesInput SalesReportInput(const Workspace& ws, int report);

// The stored definition of sales report 1..7 (period, type, interval;
// relative intervals brought up to date), without a table.
logs::TReports StoredSalesReport(const Workspace& ws, int report);

// Computes sales report 1..7 of the workspace into r with the stored options.
bool ComputeWorkspaceSalesReport(const Workspace& ws, int report, logs::TReports& r);

}  // namespace vondrel::core
