#pragma once
// The property bar's "加入" and "提交": one command for every kind, driven by the kind's add and
// submit row (workspace/add_submit_kinds.h). "加入" appends the bar as one line of the task's
// working table (or of the selected quotation plan) with the amounts the kind computes and
// prepares the bar for the next line; "提交" turns a document with lines into its header form
// with the date, the totals and the defaults, and button 1 reads "确定".
//
// A press writes its business rows in one transaction: a busy database shows
// "数据库被占用，稍候请按确定重新尝试。" and the whole write runs again; any other error shows
// "Menu.bjfadel   " followed by its number and the press fails, nothing of it written: the
// caller ends the program.
// A value its column cannot hold (letters in a number row, no date in a date row) refuses the
// Add with a beep and "错误！<caption>非法，请重新录入。", its row made current.

#include "data/busy_retry.h"
#include <QList>
#include <QString>

namespace biz {

struct AddSubmitKind;
class DataSession;
class DocumentSession;
class PropertyValues;

// What a press came to. The bar's handler reads it: the edit command follows only a press that did
// nothing of its own, and a refused press leaves the document, the bar and its message line as the
// refusal left them.
enum class PressOutcome {
    None,       // nothing to do: no add and submit row, a Submit without lines, a query, a line tied
                // to a recorded voucher
    Added,      // a line written and the bar prepared for the next
    Submitted,  // the header shown under "确定" (the records kinds: posted at once)
    Refused,    // refused with a beep, a message or a box; nothing written
    Failed,     // an error it cannot go on from, its number shown; the caller ends the program
};

// AddOrSubmitDocument(index): 0 "加入", 1 "提交", for the current task's kind; a kind without an
// add and submit row does nothing.
PressOutcome AddOrSubmitDocument(DocumentSession& docs, int index);

// An amount a kind computes on its line from the bar's values.
struct LineAmount {
    QString code;  // "T14"
    double value;
};
// The amounts a kind's Add computes: the counter sale's T14, the wholesale's T71, T73 and T72,
// a price difference's T75 (none when the tax invoice names neither kind); none for the other
// kinds, from the bar's `rows` (found by the captions the dictionary of `data` gives). The edit of
// a line computes them as the Add does.
QList<LineAmount> lineAmountsFromBar(const DataSession& data, const PropertyValues& rows, const AddSubmitKind& row);

// The texts of the command.
inline const QString kAddSubmitErrorTag = kMenuErrorTag;
inline const QString kNoQuotationPlan =
    QStringLiteral("没有建立报价方案！请先在任务条内点击鼠标右键，建立报价方案后加入商品资料。");
inline const QString kReplaceSameGoods = QStringLiteral("已经存在了一个相同纪录将，将已经存在的纪录删除吗？");
inline const QString kReplaceSameGoodsTitle = QStringLiteral("数据安全提示");

}  // namespace biz
