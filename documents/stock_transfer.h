#pragma once
// Goods moved between two storage places of the storage-place task (货位维护): by the property
// bar's "移库" from the bar's rows, or by a line of the line grid dropped on another place and
// its quantity typed on the number pad. Both go through MoveStock, which writes everything of
// one move in one transaction of the business database: a failure anywhere leaves the journal
// and both places as they were. The two front ends differ only where their row of
// TransferRules says so (which goods row counts, the order of the two places, a row brought to
// 0, the name written, the journal row). Stock may go below zero, as a sale may take it.

#include "data/busy_retry.h"
#include <QString>

namespace biz {

class DataSession;
class WorkspaceSession;

enum class TransferFrontEnd {
    Bar,  // "移库" from the bar's rows
    Pad,  // the number pad after a drop on the task bar
};

struct TransferRules {
    bool matchName = false;     // a goods row counts only with the code and the name; else by code
    bool targetFirst = false;   // the target place written before the source
    bool deleteAtZero = false;  // a row brought to 0 is deleted at once
    bool masterName = false;    // every row written takes the goods master's name
    bool journal = false;       // a row in the transfer journal Shang1Pin3Yi2Ku4_All
};
const TransferRules& transferRules(TransferFrontEnd frontEnd);

struct StockMove {
    QString source;  // place names (Huo4Wei4.T22)
    QString target;
    QString code;    // the goods
    QString name;
    double quantity = 0;
    QString remark;  // journal only
};

enum class MoveResult {
    Moved,
    UnknownPlace,
    Failed,  // an error the move cannot go on from, its number shown; the caller ends the program
};

// Moves the goods. A place name that names no storage place moves nothing: a beep and
// "货位“<name>”不存在，移库没有进行。" in the message line. A busy database shows
// "数据库被占用，稍候请按确定重新尝试。" and tries the step again; any other error rolls the
// move back, shows "Menu.bjfadel   " followed by its number and fails.
MoveResult MoveStock(WorkspaceSession& workspace, const StockMove& move, TransferFrontEnd frontEnd);

// "移库" (button 0 of the storage-place task): a complete bar moves its 货位 row's place to its
// T296 place. A quantity of 0 or less is refused (beep, message, the quantity row current).
// After a move every row of the bar reads " " and the task bar shows the selected place again.
// Any other button does nothing. False when the move failed: the caller ends the program.
bool AddStockTransfer(WorkspaceSession& workspace, int index);

inline const QString kTransferErrorTag = kMenuErrorTag;
QString unknownPlaceMessage(const QString& place);
// The refusal of a quantity of 0 or less by "移库".
QString transferQuantityMessage(const DataSession& data);

}  // namespace biz
