#pragma once
// One settlement of a journal row from the property bar: in a 结算 task whose bar shows its
// settlement rows (button 0 reads "结算"), "编辑" loads a row of the settlement journal and the
// press posts the amount the bar holds against that row.
//
// Written together or not at all: a settlement row (Jie2Suan4_All) under the task's key; an entry
// in the account book named after the row's document kind (the book made when missing), on the
// debit or credit side that the row's T86 names, numbered after the book's last entry and carrying
// its running balance on; the row's new settled amount with its pending amount cleared; and the
// settled flags of the journal by one rule (documents/settled_amounts.h). A stored pending amount
// of another row is left to the settlement dialog. The bar's settlement rows are emptied after a
// posting, so that a further press cannot post them again against another row.
//
// The row's amounts are read when the posting writes: a settlement of the same row posted since
// the bar was filled (at another station, or in another task) is added to, not overwritten. When
// it has left less open than the bar's amount, nothing is written and the bar says so
// (settledMeanwhileText); the row is loaded again with "编辑".
//
// A busy database shows "数据库被占用，稍候请按确定重新尝试。" and the whole posting runs again;
// any other error shows "Menu.bjfadel   " and its number and ends the program, nothing posted.

#include <QString>

namespace biz {

class DocumentSession;

// What the bar says when the row was settled meanwhile and has less open than the amount.
QString settledMeanwhileText(double settled, double open, double amount);

// The command, for the 结算 branch of EditDocumentLine.
void PostSettlementFromBar(DocumentSession& docs);

}  // namespace biz
