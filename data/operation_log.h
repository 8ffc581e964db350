#pragma once
// The operation log: one row per user action in the table 日志 of Only.mdb, echoed on top of the
// display pane's 日志 tab.

#include "data/operation_log_state.h"

#include <QString>

namespace biz {

class DataSession;

// Logs one action for the current user at the present moment. A text of blanks only, and the
// same text as the last one logged, are ignored. Never raises and never shows a message: a
// failed write leaves no row and no echo line, and is not taken as the last action.
void WriteOperationLog(DataSession& data, const QString& action);

}  // namespace biz
