#pragma once
// The field checks of the kinds whose lines come from a recorded source voucher: the purchase and
// wholesale price adjustments (购进退补价, 批发退补价) and returns (购进退出, 批发退回).
//
// A line is tied while the bar's source-number row names a recorded voucher of the source kind,
// and free-standing otherwise; the row is read afresh at every test. Entering a number of the
// row's list copies the voucher's lines into the task's working table, each with what is still
// open on it (the voucher's price plus the posted adjustments of that line, the quantity less its
// posted returns), and opens the copied lines for editing. One copier serves the four kinds; a
// SourceVoucherKind says where they differ. The rest of each check is its chain: shared steps,
// and a lock per row that refuses an edit of a tied line.

#include "documents/field_check_protocol.h"
#include "workspace/task_kinds.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace dao {
class Database;
}

namespace biz {

// Where a copied column's value comes from.
enum class CopiedFrom {
    Line,                // the source line's own field
    Header,              // the voucher header's field
    LinePlusAdjustment,  // the line's field plus the sum of the posted adjustments' `adjustment`
    LineLessReturned,    // the line's field less the sum of the posted returns' returned quantity
};
struct CopiedColumn {
    CopiedColumn(const char* field, CopiedFrom from = CopiedFrom::Line, const char* adjustment = "")
        : field(QString::fromLatin1(field)), from(from), adjustment(QString::fromLatin1(adjustment)) {}
    QString field;       // the working table's column, and the source's field of the same name
    CopiedFrom from = CopiedFrom::Line;
    QString adjustment;  // LinePlusAdjustment: T114 or T115
};

// The line the grid shows, and the bar loads for editing, after a copy.
enum class CopiedLineCursor { Last, FirstOfNumber };

struct SourceVoucherKind {
    TaskKindId kind = TaskKindId::None;
    // The source documents (购进制单, 批发制单): their header table, their line table
    // (header table + "_All") and the number field both carry.
    TaskKindId source = TaskKindId::None;
    // The key test of a source number: true when no voucher header carries it.
    bool (*sourceMissing)(dao::Database& business, const QString& number) = nullptr;
    QString numberCaption;  // "购进单据编号", "批发单据编号"
    // The posted returns of the source kind (their line table), and their returned quantity.
    TaskKindId returns = TaskKindId::None;
    QString returnedField;
    // The posted price adjustments of the source kind; None: the copy adds no differences.
    TaskKindId adjustments = TaskKindId::None;
    // The copied columns, in the order the copy names them.
    QList<CopiedColumn> columns;
    // A voucher still open as a suspended task is refused (box, nothing copied, number kept).
    bool suspendedRefused = false;
    // A voucher without lines is refused with a beep and "此单据不含单据明细！" (else accepted).
    bool linelessRefused = false;
    CopiedLineCursor cursor = CopiedLineCursor::Last;
    // What a number that is no list item sets besides the mode (a free-standing line begins).
    std::function<void(FieldCheckCall&)> freeStanding;
};

const SourceVoucherKind& purchasePriceAdjustment();
const SourceVoucherKind& wholesalePriceAdjustment();
const SourceVoucherKind& purchaseReturn();
const SourceVoucherKind& wholesaleReturn();

// Whether the bar's line is tied: the last row of the kind's number caption names a recorded
// source voucher.
bool isTiedLine(const SourceVoucherKind& kind, FieldCheckCall& call);

// The source-number row. Not a list item: accepted as typed, the bar set to 新建 without its
// action (values kept), the kind's free-standing rows set, nothing copied. A list item: a
// suspended voucher (where the kind tests it) stops here; a number already copied into the
// working table is refused with a beep and "此单据已经录入！"; otherwise every line of the voucher
// is copied in one transaction, the sums of the posted lines read inside it, the grid re-read
// and moved to the kind's line, and the bar switched to 编辑 on it. A copy that fails is rolled
// back entirely: the number is refused with the database's message, the grid and the mode stay
// as they were, and entering the number again copies.
void copySourceVoucher(const SourceVoucherKind& kind, FieldCheckCall& call);

// A lock of a row on a tied line: the message, a beep, and whether the check refuses outright
// (-1) or leaves the caller's preset (which refuses a text or list edit).
struct TiedLock {
    QString message;
    bool beep = true;
    bool explicitRefusal = false;
};

// One rule of a source-voucher kind's chain: on a tied line the lock (when the row has one)
// decides; otherwise the step.
struct SourceVoucherRule {
    SourceVoucherRule(CaptionKey key, std::optional<TiedLock> lock, CheckStep step, bool lockAfterStep = false)
        : key(std::move(key)), lock(std::move(lock)), step(std::move(step)), lockAfterStep(lockAfterStep) {}
    CaptionKey key;
    std::optional<TiedLock> lock;
    CheckStep step;
    // The lock applies only after the step accepted the value (a listed unit or place of a tied
    // line); otherwise it comes first and the step runs only for a free-standing line.
    bool lockAfterStep = false;
};
CheckChain sourceVoucherChain(const SourceVoucherKind& kind, const QList<SourceVoucherRule>& rules);

// The chains of the four kinds.
CheckChain purchasePriceAdjustmentChain();
CheckChain wholesalePriceAdjustmentChain();
CheckChain purchaseReturnChain();
CheckChain wholesaleReturnChain();

}  // namespace biz
