#pragma once
// What the property bar's "加入" and "提交" do for a kind: one row per kind that has them, read by
// the one add-and-submit command (documents/add_submit.h). The command's steps are written once;
// a row says which of them a kind runs, in which order its Submit runs them, which codes it shows
// and hides, which totals it writes where, and which named step of its own it adds. A kind
// without a row does nothing on either button.

#include <QList>
#include <QString>
#include <QStringList>

namespace biz {

enum class TaskKindId;

// How the command treats a kind's press.
enum class AddSubmitBranch {
    Standard,  // the completeness check, Add on 0, Submit on 1 with lines
    Query,     // 查询: button 0 runs the query named in the bar
    Settlement,  // 结算: button 0 reading "查询" shows the settlement list; no check, no line
    StockTransfer,  // 货位维护: button 0 "移库" moves goods between two places
};

// What "加入" does beyond copying the bar into a new line.
enum class AddStep {
    None,
    RetailAmount,      // T14 := (零售价 × 销售数量) × discount ÷ 100
    WholesaleAmounts,  // T71 := 售价 × 销售数量, T73 := 含税售价 × 销售数量, T72 := T73 − T71
    ReplaceSameGoods,  // a line with the bar's goods code already there: asked, Yes replaces it
    QuotationPlanLine, // the line goes to the plan selected in the task bar (Biao4Jia4Dan1_All)
    DifferenceAmount,  // T75 := quantity × T114 (税票 非增值税) or × T115 (增值税) [× discount ÷ 100]
    LedgerEntry,       // the entry goes to its book (Zhang4Bu2_All), on the tab "结转" with its counter-entry
};

// A test the bar's source-number row must pass before "加入" appends anything: a line of a recorded
// voucher comes only from the source-number check's copy.
enum class AddOnlyWhile {
    Always,
    PurchaseVoucherMissing,   // 购进单据编号 names no purchase voucher
    WholesaleVoucherMissing,  // 批发单据编号 names no wholesale document
};

// Where the line grid's current line is after an Add.
enum class GridAfterAdd {
    LastLine,  // the grid read again and the new (last) line made current
    Kept,      // the grid read again, its current line where it was
};

// The bar after an Add, beyond listing the line rows empty with the cursor on the first row.
enum class BarAfterAdd {
    Relisted,      // nothing more
    KeepPlace,     // goods lists back to Shang1Pin3, the storage place written back
    NarrowToPlace, // as KeepPlace, then the goods lists narrowed to the place's stock table
    NewMode,       // 新建 selected (SetPropertyBarNewMode) before the rows are listed
    Kept,          // not listed again: every value stays, the cursor on the first row, goods lists
                   // back to Shang1Pin3
    GoodsLists,    // goods lists back to Shang1Pin3, the storage place left empty
    NextRecord,    // the record's cursor row and defaults; keptCode's row keeps its value
    NextEntry,     // cursor on row 2, the book selected in the task bar, the defaults
};

// The steps of "提交" a kind runs, in the order its row lists them.
enum class SubmitStep {
    RefuseOverReturns,  // a line returning below 0 or above its open quantity stops the Submit
    RemoveEmptyLines,   // lines whose quantity (emptyLineCode) is 0 or Null deleted, the empty
                        // line values set and the totals summed, in one transaction
    ClearBar,           // the bar emptied
    Buttons,            // button 1 "确定", button 0 blank and disabled
    DisableOptions,     // 新建 and 编辑 disabled, the selection kept
    LockGrid,           // the line grid: no update, no delete
    ResetLists,         // 职员名称 back to Zhi2Yuan2, 商品编号 and 商品名称 to Shang1Pin3
    PageSwitch,         // header codes shown, line codes hidden in the property-layout table
    ShowHeader,         // the shown rows listed empty, the cursor on headerCursorRow
    NumberLabel,        // "当前单据号: " and the key
    DateRow,            // 开单日期 today (and 开单时间 the time when withTime, the dateCodes' rows today)
    Totals,             // each total summed over the lines and written into its row
    Presets,            // fixed header values
    Defaults,           // FillDocumentDefaults
    SelectNewLast,      // 新建 selected without its click effects, then both options disabled
    PostRecords,        // the records posted at once (CloseCurrentTask), without the completeness check
};

// A header row that gets the sum of a line column, or of an expression over a line's columns (a
// line where it is Null adds nothing).
struct DocumentTotal {
    QString lineCode;    // "T71", "(T59 * T104) * (T52 / 100)"
    QString headerCode;  // "T75": the row captioned as the dictionary captions the code
};

// A code and a fixed text: a header row that Submit sets, or an empty column of a line it fills.
struct HeaderPreset {
    QString code;
    QString value;
};

// How a total is written: the general number form with the zero before the point left out
// (".5"), or with it ("0.5").
enum class TotalForm { Str, CStr };

struct AddSubmitKind {
    TaskKindId kind{};
    AddSubmitBranch branch = AddSubmitBranch::Standard;

    // ---- Add
    AddOnlyWhile addOnlyWhile = AddOnlyWhile::Always;
    AddStep addStep = AddStep::None;
    QString amountQuantityCode;  // DifferenceAmount: the line's quantity
    QString amountDiscountCode;  // DifferenceAmount: the discount percent; empty: none
    GridAfterAdd gridAfterAdd = GridAfterAdd::LastLine;
    BarAfterAdd barAfterAdd = BarAfterAdd::KeepPlace;
    QString keptCode;  // NextRecord: the row that keeps its value for the next record

    // ---- Submit; no steps: the kind has no Submit
    QList<SubmitStep> submitSteps;
    QString emptyLineCode;    // RemoveEmptyLines: the quantity column, or columns joined by ","
    bool emptyWhenAll = false;  // several columns: a line goes when all of them (or any) are 0 or Null
    QList<HeaderPreset> emptyLineValues;  // RemoveEmptyLines: what an empty column of a kept line holds
    QString openQuantityCode; // RefuseOverReturns: the quantity still open (emptyLineCode returned)
    QStringList headerCodes;  // PageSwitch: shown
    QStringList lineCodes;    // PageSwitch: hidden
    int headerCursorRow = 3;
    bool withTime = false;    // DateRow also writes 开单时间
    QStringList dateCodes;    // DateRow also writes today into these codes' rows
    QList<DocumentTotal> totals;
    TotalForm totalForm = TotalForm::Str;
    QList<HeaderPreset> presets;
};

// Every row, in the order of the registry's kinds.
const QList<AddSubmitKind>& addSubmitKinds();
// The row of a kind; nullptr when the kind has no add and submit.
const AddSubmitKind* findAddSubmitKind(TaskKindId id);

}  // namespace biz
