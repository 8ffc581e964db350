#pragma once
// The cumulative daily sales report in the text report window: one window, made on first use and
// gone when closed, so that the next report starts from today again. Its 刷新 writes the report
// anew from the start date the window shows.

namespace biz {

class QueriesSession;

// Menu.LJXSRBB_Click: the window shown and focused, the report written into it anew.
void ShowCumulativeSalesReport(QueriesSession& session);

}  // namespace biz
