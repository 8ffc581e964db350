#pragma once
// Small goods routines the document code shares: lookups between goods code and name, the goods
// snapshot of a posted line (NowCommodity), the next free goods code under a class, and the purge
// of goods records this workstation created on the fly and never completed.

#include "runtime/variant.h"

#include <QString>

namespace dao {
class Database;
}

namespace biz {

class DataSession;
struct PlaceLookupCache;

// T10 of the first goods row whose T5 is the code; "" when there is none.
QString GoodsNameByCode(dao::Database& business, const QString& code);
// T5 of the first goods row whose T10 is the name; "" when there is none.
QString GoodsCodeByName(dao::Database& business, const QString& name);
// As GoodsNameByCode, but a single blank when there is none.
QString GoodsNameByCodeOrSpace(dao::Database& business, const QString& code);

// Appends the snapshot of a goods item for the task's key `taskKey`: a copy of its goods row (36
// fields) stamped with the key (T47), today (T49) and its total stock over the places now (T55
// and T265). A blank code writes nothing; a code that is no goods item inserts nothing. The rows
// are written stamped in one statement, so no other snapshot row is ever touched. Errors go to
// the caller.
void SnapshotGoods(PlaceLookupCache& stock, dao::Database& business, const QString& taskKey, const QString& goodsCode);

// The named field of the last snapshot row stamped with the key; the text "' '" when there is
// none (callers splice the result into SQL, where it reads as a quoted blank).
runtime::Variant GoodsSnapshotField(dao::Database& business, const QString& documentKey, const QString& fieldName);

// The first code "<prefix><serial>" (serial 1, 2, ... written with at least five digits: 00001)
// that no line of the working table of the task `taskKey` carries and, when goods codes begin with the
// prefix, no goods row carries. When no goods row has that code, unit rows left over under it
// are deleted. Errors go to the caller.
QString NextGoodsCode(dao::Database& business, const QString& taskKey, const QString& prefix);

// Deletes this workstation's unfinished goods records (smallest unit still blank or Null, or purchase
// price 0, DeleteKey = StationKey()) with their unit rows; nothing while a 商品初装 or 购进制单
// task is open. A goods item that any other table (document lines, working tables, stock tables,
// snapshots...) refers to by its code is kept. A busy database is waited for with the busy message
// and the purge runs again; any other error shows "Menu.bjfadel   " and its number and ends the
// program.
void PurgeUnfinishedGoods(const DataSession& data);

// The marker of this workstation, written into Shang1Pin3.DeleteKey of goods records created on
// the fly: a random identifier made at its first use and kept in the per-user settings store
// (section "工作站", key "StationKey" under the program's title), so it stays the same across
// runs and differs between workstations.
QString StationKey();

}  // namespace biz
