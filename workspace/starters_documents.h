#pragma once
// The starters of the document and record kinds: each opens a new task of its kind in the
// workspace by one sequence, run with the kind's starter row in the registry of task kinds
// (task_kinds.h):
//
//  1. the kind made current and the user's right to it checked, through the gate into a task
//     (EnterTaskKind; a refusal empties the current kind and ends the start, nothing else
//     touched); when it was not current already, the panes are placed for it;
//  2. no new rows in the line grid; 3. a new key, reserved in the kind's header table;
//  4. the working table; 5.-6. the line grid bound to it with the kind's displayed fields and
//     captioned; 7.-8. the property-layout table made anew with the kind's rows;
//  9. the goods-class tree (purchase kinds); 10. the property bar lists the shown rows;
//  then the kind's closing steps (current cell, number label, line-grid permissions, buttons,
//  options, the task listed, its state saved, focus) in the kind's order.
//
// Called from the function panel, with no kind current (the panes are placed), and by the
// posting after a document, with the kind still current (the panes stay as the user left them);
// the right is checked on both ways, so a right taken away while the user worked in the kind
// refuses the next document.
//
// A start that fails after its kind was made current gives back what it had made: the reserved
// number, the working table, the layout table and the task-list row are removed and no kind is
// left current, before the error goes on to the caller.

#include "workspace/starters.h"

#include <QString>

namespace biz {

class WorkspaceSession;

struct StarterKind;

// Runs the starter sequence with the row of `kind`. True when a new task of the kind is current
// at the end; false when the right was refused or the start was given up with a message (the
// settings lack the supervision record's columns). Errors of the databases go to the caller
// after the start's leftovers are removed.
bool RunDocumentStarter(WorkspaceSession& ws, const StarterKind& kind);

// The purchase and stock kinds.
void StartPurchaseDocument(WorkspaceSession& ws);     // 购进制单
void StartPurchasePriceAdjust(WorkspaceSession& ws);  // 购进退补价
void StartPurchaseReturn(WorkspaceSession& ws);       // 购进退出
void StartOpeningStock(WorkspaceSession& ws);         // 商品初装
void StartGoodsMaintenance(WorkspaceSession& ws);     // 商品资料维护
void StartLossGain(WorkspaceSession& ws);             // 损益单
void StartStocktaking(WorkspaceSession& ws);          // 盘点
void StartDisassembly(WorkspaceSession& ws);          // 拆装
void StartProductIntake(WorkspaceSession& ws);        // 产品进仓
// The sales kinds.
void StartCounterRetail(WorkspaceSession& ws);         // 柜台零售
void StartWholesaleDocument(WorkspaceSession& ws);     // 批发制单
void StartWholesaleReturn(WorkspaceSession& ws);       // 批发退回
void StartWholesalePriceAdjust(WorkspaceSession& ws);  // 批发退补价
void StartSalesOrder(WorkspaceSession& ws);            // 销售订单
void StartReceivablesEntry(WorkspaceSession& ws);      // 应收应付登记
// The service records.
void StartAttendanceSheet(WorkspaceSession& ws);    // 考勤单
void StartComplaint(WorkspaceSession& ws);          // 投诉单
void StartConsultation(WorkspaceSession& ws);       // 咨询单
void StartSupervisionRecord(WorkspaceSession& ws);  // 监理纪录

// Registers the starter of every kind with a starter row (documents, sales and service
// records) with the session's task starters (starters.h), with the steps they ask of the
// documents. The main window's creation calls it; calling it again changes nothing.
void registerDocumentStarters(WorkspaceSession& session, DocumentStarterSteps& steps);

}  // namespace biz
