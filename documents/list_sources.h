#pragma once
// The drop-down lists of the property bar's list rows: the distinct values of one column of one
// table, as the row's entry in the task's property-layout table names them (DatabaseName,
// RecordsetName, FieldName), with the few kinds and captions that change the source first.

#include "workspace/property_table.h"
#include "workspace/task_kinds.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace biz {

struct AppState;
class DataSession;

// The values a list row offers, in the order the source yields them: each trimmed, Null and blank
// values left out, a value equal to an earlier one (after trimming, exactly) left out.
//
// The source, by the first rule that applies (the kind's descriptor and the trimmed caption
// compared exactly):
// - a kind with goodsNameList (柜台零售, 购进制单, 产品进仓, 商品初装, 批发制单) and 商品名称: every
//   goods of Shang1Pin3 when RecordsetName is exactly "Shang1Pin3", otherwise the goods that
//   have a row in RecordsetName;
// - a kind with promoterList (柜台零售, 批发制单) and 促销员: the row's layout entry is switched to
//   Index and FieldName "T37" first, then RecordsetName lists staff names;
// - a kind with goodsUnitList (批发退回) and 计量单位: the units (Ji4Liang2Gui1Ge2) of the goods
//   `goodsCode()` gives, the value of the bar's row 商品编号;
// - otherwise the table, stored query or SQL text RecordsetName.
// When the source has no column FieldName, the column the dictionary names in that code's AsIndex
// is listed instead. A source that cannot be opened or read, or a DatabaseName that is not one of
// the program's databases (in the program folder the state of `data` names), gives the values read
// so far (an empty list at worst).
QStringList ListSourceValues(const DataSession& data, const TaskKind& kind, const QString& taskKey, const QString& caption, const PropertyLayoutEntry& entry,
                             const std::function<QString()>& goodsCode);

// The unit names (T17, trimmed, duplicates and blanks kept) of the goods code's rows of
// Ji4Liang2Gui1Ge2 in the business database; empty when there are none or the query fails.
QStringList GoodsUnitNames(const DataSession& data, const QString& goodsCode);

// True for the database names the program's databases answer to ("DataVOV.mdb", ".\SysNC.mdb",
// the program folder followed by "Temp.mdb", ...).
bool isProgramDatabaseName(const AppState& state, const QString& name);

}  // namespace biz
