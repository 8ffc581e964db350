/*
 * Builds, on first use, one constant list of start settings per document or record kind and finds
 * a row in it by name. kind() lays down the common base, record() changes that base for the
 * service records, and makeKinds() adjusts single rows before copying them into the list. A row
 * keeps the order of standardClosingSteps() unless it is given another. Nothing here opens a task:
 * the start sequence reads the finished row and walks its closing steps in order.
 */
#include "workspace/starter_table.h"

namespace biz {

namespace {

using S = StarterStep;

// "T5,T10,T70" -> {"T5", "T10", "T70"}.
QStringList codes(const char* list) { return QString::fromUtf8(list).split(QLatin1Char(',')); }

// The shown and held codes end up in one list, and only shownCount marks the border between them.
// 柜台零售 passes 8 shown and 7 held codes, which gives 15 property rows with shownCount 8.
StarterKind kind(const char* name, const char* operation, int functionNumber, const char* lineFields,
                 const char* shown, const char* held) {
    StarterKind k;
    k.kind = QString::fromUtf8(name);
    k.operation = QString::fromUtf8(operation);
    k.functionNumber = functionNumber;
    // Splitting an empty text gives a list with one blank code, not an empty list, so an empty
    // argument is skipped here and for the held codes. `shown` has no such check and must name at
    // least one code.
    if (*lineFields) k.lineFields = codes(lineFields);
    k.propertyFields = codes(shown);
    // Has to be counted before the held codes are appended, or the held rows would be shown at
    // once too.
    k.shownCount = int(k.propertyFields.size());
    if (*held) k.propertyFields << codes(held);
    k.closingSteps = standardClosingSteps();
    return k;
}

// 损益单, 盘点 and 拆装 focus the bar before they place its current cell and write the label last.
// They would keep whatever permissions the line grid had from the task shown before; they set the
// common ones instead, so the grid behaves the same whichever task came first.
const QList<StarterStep> kFocusFirst = {S::Focus,   S::CurrentCellIfShown, S::Buttons,  S::Options,
                                        S::NumberLabel, S::GridPermissions, S::TaskList, S::SaveState};

// The service records place the cursor on their first field, save the state, and only then allow
// deleting lines and write their default values.
const QList<StarterStep> kRecordSteps = {S::RecordCursor, S::Buttons,   S::Options,         S::NumberLabel,
                                         S::TaskList,     S::SaveState, S::GridPermissions, S::Focus,
                                         S::RecordDefaults};

StarterKind record(const char* name, const char* operation, int functionNumber, const char* lineFields,
                   const char* shown, const char* held, RecordDefaults defaults) {
    StarterKind k = kind(name, operation, functionNumber, lineFields, shown, held);
    k.secondButton = QStringLiteral("保存");
    k.closingSteps = kRecordSteps;
    // Takes effect through the RecordDefaults step, which kRecordSteps contains and the standard
    // order does not. A row given defaults without that step would start without them.
    k.recordDefaults = defaults;
    // Record lines may be corrected in the line grid as document lines may.
    k.allowDelete = true;
    k.allowUpdate = true;
    return k;
}

// `<<` stores a copy, so every change to a row has to be made before the row is added; a later
// change would touch the local variable alone.
QList<StarterKind> makeKinds() {
    QList<StarterKind> kinds;

    // ---- purchase and stock
    const char* purchaseHeld = "T75,T76,T49,T101,T21,T37,T24,T31";
    StarterKind purchase = kind("购进制单", "StartPurchaseDocument", 4,
                                "T5,T10,T70,T15,T59,T58,T71,T22,T19,T72,T73,T74,T61,T60,T17,T97,T100,T102,T16,T317,T96",
                                "T22,T10,T5,T16,T17,T97,T100,T19,T59,T58,T61,T60,T15,T70,T317,T96,T71,T72,T73,T74",
                                purchaseHeld);
    purchase.goodsClassTree = true;
    kinds << purchase;

    kinds << kind("购进退补价", "StartPurchasePriceAdjust", 5, "T113,T102,T5,T10,T22,T114,T115,T59,T58,T19,T70,T17,T101,T75",
                  "T102,T10,T5,T22,T59,T58,T19,T70,T17,T101,T114,T115", "T75,T49,T24,T31,T21,T37");

    // The update text below starts with spaces because the start joins it directly to "Update "
    // and the table name. It finds its rows by code, so T17, T61 and T15 have to stay among the
    // property codes to be made read-only.
    StarterKind purchaseReturn =
        kind("购进退出", "StartPurchaseReturn", 6,
             "T5,T10,T70,T15,T59,T58,T71,T22,T19,T72,T73,T74,T61,T17,T100,T101,T102,T104,T103,T24,T31,T52",
             "T102,T24,T31,T22,T10,T5,T17,T19,T59,T58,T61,T15,T70,T101,T104,T52", "T71,T72,T73,T74,T75,T76,T49,T21,T37");
    // Unit, sale price and retail price come from the purchase document returned from.
    purchaseReturn.readOnlyUpdate =
        QStringLiteral("    Set OpenFang1Shi4 = 0   Where Index = 'T17'   or Index = 'T61' or Index = 'T15'");
    kinds << purchaseReturn;

    // Same layout as 购进制单 with two codes exchanged: T208 stands for T70 in both lists, and T158
    // for T102 among the columns.
    StarterKind openingStock = kind("商品初装", "StartOpeningStock", 14,
                                    "T5,T10,T208,T15,T59,T58,T71,T22,T19,T72,T73,T74,T61,T60,T17,T97,T100,T158,T16,T317,T96",
                                    "T22,T10,T5,T16,T17,T97,T100,T19,T59,T58,T61,T60,T15,T208,T317,T96,T71,T72,T73,T74",
                                    purchaseHeld);
    openingStock.goodsClassTree = true;
    kinds << openingStock;

    StarterKind goods = kind("商品资料维护", "StartGoodsMaintenance", 21,
                             "T5,T10,T16,T17,T97,T100,T54,T15,T19,T23,T42,T59,T58,T61,T60,T142",
                             "T5,T10,T16,T17,T97,T100,T54,T15,T19,T23,T42,T59,T58,T61,T60", "T49,T37,T96");
    // Deleting stays allowed: a line can be removed in the grid but not edited there.
    goods.allowUpdate = false;
    kinds << goods;

    StarterKind lossGain = kind("损益单", "StartLossGain", 32, "T22,T5,T10,T17,T159,T160,T161,T54,T55,T15,T19,T162",
                                "T22,T5,T10,T17,T54,T55,T15,T19,T160,T159,T161", "T49,T163,T21,T37,T96");
    lossGain.closingSteps = kFocusFirst;
    kinds << lossGain;

    StarterKind stocktaking = kind("盘点", "StartStocktaking", 33, "T164,T22,T5,T10,T17,T54,T15,T55,T56,T165,T166,T169,T170",
                                   "T22,T5,T10,T17,T54,T15,T55,T56,T165,T166,T169,T170", "T49,T75,T21,T37,T96");
    stocktaking.closingSteps = kFocusFirst;
    kinds << stocktaking;

    // The held rows repeat storage place, code and name: the second goods of a disassembly.
    StarterKind disassembly = kind("拆装", "StartDisassembly", 34, "T5,T10,T15,T17,T58,T60,T19,T22,T54,T71,T99,T180",
                                   "T22,T5,T10,T15,T58,T60,T19,T17,T54,T71,T99",
                                   "T22,T5,T10,T183,T184,T185,T49,T21,T37,T96");
    // With 11 rows shown, the repeated T22, T5 and T10 fall on rows 12 to 14, so in this kind a
    // code alone does not identify a property row.
    disassembly.closingSteps = kFocusFirst;
    kinds << disassembly;

    StarterKind intake = kind("产品进仓", "StartProductIntake", 62, "T5,T10,T261,T22,T54,T17,T97,T297,T16,T100",
                              "T22,T10,T5,T16,T17,T97,T100,T54,T261", "T75,T49,T21,T37,T96");
    intake.goodsClassTree = true;
    kinds << intake;

    // ---- sales
    StarterKind retail = kind("柜台零售", "StartCounterRetail", 1, "T5,T10,T51,T15,T17,T52,T14,T22,T47,T16",
                              "T22,T10,T5,T16,T52,T15,T17,T51", "T49,T50,T14,T21,T37,T69,T48");
    retail.placeholderBinding = true;
    // The retail price is the goods' own; the cashier cannot change it.
    retail.readOnlyUpdate = QStringLiteral("  Set OpenFang1Shi4 = 0  Where Index = 'T15'");
    // The update above covers the bar only. T15 is a working-table column as well, and this flag
    // is what stops it being edited in the line grid.
    retail.allowUpdate = false;
    // While the bar is hidden, the first and last steps do nothing and the six between them still
    // run.
    retail.closingSteps = {S::CurrentCellIfShown, S::Buttons,  S::Options,   S::GridPermissions,
                           S::NumberLabel,        S::TaskList, S::SaveState, S::Focus};
    kinds << retail;

    kinds << kind("批发制单", "StartWholesaleDocument", 3, "T5,T10,T51,T61,T60,T17,T19,T22,T71,T72,T73,T111,T16",
                  "T22,T10,T5,T16,T61,T60,T19,T17,T51", "T49,T50,T71,T73,T24,T31,T21,T37,T69,T101,T52");

    StarterKind wholesaleReturn =
        kind("批发退回", "StartWholesaleReturn", 8, "T22,T10,T5,T61,T60,T52,T17,T51,T101,T111,T207,T112,T24,T31,T19",
             "T111,T24,T31,T22,T10,T5,T61,T60,T19,T52,T17,T51,T101,T207", "T75,T49,T21,T37");
    // The current cell is placed after the focus.
    wholesaleReturn.closingSteps = {S::NumberLabel, S::GridPermissions, S::Buttons, S::Options,
                                    S::TaskList,    S::SaveState,       S::Focus,   S::CurrentCell};
    kinds << wholesaleReturn;

    StarterKind wholesaleAdjust =
        kind("批发退补价", "StartWholesalePriceAdjust", 7, "T116,T111,T5,T10,T22,T114,T115,T61,T60,T19,T51,T17,T101,T75,T52",
             "T111,T5,T10,T17,T22,T61,T60,T19,T52,T51,T101,T114,T115", "T75,T49,T24,T31,T21,T37");
    // The one row that forbids deleting. Its lines can still be edited in the grid, as allowUpdate
    // keeps its default.
    wholesaleAdjust.allowDelete = false;
    kinds << wholesaleAdjust;

    kinds << kind("销售订单", "StartSalesOrder", 71, "T5,T10,T99,T53,T17,T19,T73,T303,T301",
                  "T10,T5,T99,T53,T17,T19,T73,T303", "T75,T49,T196,T21,T37,T31,T24,T300,T302,T96");

    // Department and staff name stand twice: among the register's lines and among the held rows.
    StarterKind receivables = kind("应收应付登记", "StartReceivablesEntry", 73, "T211,T24,T31,T5,T10,T21,T37,T101,T71,T123,T526",
                                   "T211,T24,T31,T5,T10,T21,T37,T101,T71,T123", "T49,T21,T20,T37,T96");
    // T21 stands on rows 6 and 12 and T37 on rows 7 and 14, so a search by code has to settle
    // which of the two it wants.
    receivables.allowUpdate = false;
    kinds << receivables;

    // ---- service records
    StarterKind attendance = record("考勤单", "StartAttendanceSheet", 51, "T213,T211,T212,T210,T21,T37,T20,T209,T96",
                                    "T211,T212,T210,T21,T37,T20,T209,T96", "", RecordDefaults::DateAndTime);
    // T20 is the sixth of the eight rows, so the cursor skips the first five. Records without a
    // code here start on row 1.
    attendance.recordCursorCode = QStringLiteral("T20");
    kinds << attendance;

    // Columns and property rows hold the same 17 codes in different orders; 12 rows are shown and
    // 5 held back.
    kinds << record("投诉单", "StartComplaint", 53,
                    "T217,T216,T49,T33,T25,T218,T219,T220,T221,T222,T223,T211,T238,T234,T235,T236,T237",
                    "T49,T217,T216,T33,T25,T218,T219,T220,T221,T211,T223,T222", "T238,T234,T235,T236,T237",
                    RecordDefaults::DocumentDefaults);
    kinds << record("咨询单", "StartConsultation", 54, "T49,T221,T239,T240,T241", "T49,T221,T239,T240", "",
                    RecordDefaults::DocumentDefaults);

    StarterKind supervision = record("监理纪录", "StartSupervisionRecord", 59, "", "T49,T221,T196,T251,T250,T138", "",
                                     RecordDefaults::DocumentDefaults);
    // The row's own column list is empty, so the columns depend on this setting. If the settings
    // have no such list, the start is given up before a number is reserved.
    supervision.lineFieldsSetting = QStringLiteral("监理纪录");
    kinds << supervision;

    return kinds;
}

}  // namespace

const QList<StarterStep>& standardClosingSteps() {
    static const QList<StarterStep> steps = {S::CurrentCell, S::NumberLabel, S::GridPermissions, S::Buttons,
                                             S::Options,     S::TaskList,    S::SaveState,       S::Focus};
    return steps;
}

const QList<StarterKind>& starterKinds() {
    // Built once, at the first call, and unchanged afterwards. That call must not come from a
    // static initialiser in another source file: kFocusFirst and kRecordSteps might not be filled
    // yet, and the rows would copy empty step lists.
    static const QList<StarterKind> kinds = makeKinds();
    return kinds;
}

// The pointer leads into the static list, so it stays valid while the program runs and the caller
// must not delete it. The comparison is exact and case-sensitive.
const StarterKind* findStarterKind(const QString& name) {
    for (const StarterKind& k : starterKinds()) {
        if (k.kind == name) return &k;
    }
    return nullptr;
}

}  // namespace biz
