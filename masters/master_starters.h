#pragma once
// The starters of the kinds that follow no document pattern: the six master-data kinds, whose
// task bar lists the records of a master table, the settlement, and the chart of accounts.
//
// Each master-data kind is a row of masterStarters(): its property rows, the line grid's
// permissions, the bar's buttons and options, its current cell, whether the number label is
// written and the window state saved. One sequence runs every row: the kind made current through
// the gate into a task, which asks the user's right at every start (the panes placed for it when
// it was not current), the kind's own steps before the list (the goods'
// Visible reset of the traders, the settlement list before the books), the record list, the key,
// the property rows, the bar's and grid's settings, and the first record shown. Only what one
// kind does alone is code of its own: the one-row bar of the departments, the settlement's
// values and list, the tree-only chart of accounts.

#include "masters/record_lists.h"
#include "workspace/task_kind_id.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace biz {

class DocumentSession;

namespace masters {

struct MasterStarter {
    TaskKindId kind = TaskKindId::None;
    QStringList propertyFields;  // empty: no property-layout table (departments)
    int shownCount = 0;
    bool textBoxEditors = false;     // every row edited in a text box (traders)
    QString hiddenField;             // a row held in the table but hidden (books: T191)
    // The line grid: new lines, deleting, changing (nullopt: left as it is).
    std::optional<bool> allowAddNew;
    bool allowDelete = false;
    bool allowUpdate = false;
    QString button0;                 // the first button's caption; empty: disabled
    bool optionsEnabled = false;
    bool numberLabel = false;        // "当前单据号: " and the key
    std::optional<std::pair<int, int>> currentCell;  // row, column
    bool savesState = false;
    bool focusesBar = true;
};

const QList<MasterStarter>& masterStarters();
const MasterStarter* findMasterStarter(TaskKindId kind);

// Runs the start of a master-data kind. False when the right was refused.
bool StartMasterData(DocumentSession& session, RecordLists& lists, const MasterStarter& starter);
// 结算: a numbered task with the settlement journal's columns and no row, the bar's search rows.
bool StartSettlement(DocumentSession& session, RecordNeighbours& neighbours);
// 科目明细: only the tree pane, with the chart of accounts.
bool StartAccountDetail(DocumentSession& session, RecordNeighbours& neighbours);

// Registers the eight starters with the session's task starters.
void registerMasterStarters(DocumentSession& session, RecordLists& lists);

}  // namespace masters
}  // namespace biz
