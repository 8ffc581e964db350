/*
 * Builds, once and on first use, the constant tables that describe the task kinds: key form, tabs,
 * click behaviour, menus, trees and, where a kind has a starter row, its fields and closing steps.
 * makeKinds fills the descriptors, passes them to addClosingRows, then joins starter rows and
 * submit rules by kind id. The lookups by id and by name at the end read that one list. The
 * references and pointers they answer lead into function statics, so callers may keep them but do
 * not own them.
 */
#include "workspace/task_kinds.h"

#include "schema/field_codes.h"
#include "workspace/add_submit_kinds.h"

#include <QHash>

namespace biz {

// The closing and posting rows of the kinds (task_kinds_closing.cpp).
void addClosingRows(QList<TaskKind>& kinds);

namespace {

using S = StarterStep;
using K = TaskKindId;

// "T5,T10,T70" -> {"T5", "T10", "T70"}; "" -> {}.
QStringList codes(const char* list) {
    // Splitting an empty string would yield one empty code, hence the test of the first character.
    return *list ? QString::fromUtf8(list).split(QLatin1Char(',')) : QStringList();
}

// Fills the third tab position of the kinds that name just two tabs.
const QString kBlankTab = QStringLiteral("   ");
const QString kCarriageReturn = QStringLiteral("\r");

// ---------------------------------------------------------------- starter rows

StarterKind starterRow(K kind, const char* lineFields, const char* shown, const char* held) {
    StarterKind k;
    k.kind = kind;
    k.lineFields = codes(lineFields);
    k.propertyFields = codes(shown);
    // Must be taken before the held codes join the same list, because this count alone marks where
    // the shown fields end. For 拆装 it is 11: T22 stands at index 0 as a shown field and again at
    // index 11 as the first held one, and position is all that tells them apart.
    k.shownCount = int(k.propertyFields.size());
    k.propertyFields << codes(held);
    // The default order; a row that needs another replaces the whole list afterwards.
    k.closingSteps = standardClosingSteps();
    return k;
}

// 损益单, 盘点 and 拆装 focus the bar before they place its current cell and write the label last.
// They would keep whatever permissions the line grid had from the task shown before; they set the
// common ones instead, so the grid behaves the same whichever task came first.
const QList<StarterStep> kFocusFirst = {S::Focus,       S::CurrentCellIfShown, S::Buttons,  S::Options,
                                        S::NumberLabel, S::GridPermissions,    S::TaskList, S::SaveState};

// The service records place the cursor on their first field, save the state, and only then allow
// deleting lines and write their default values.
const QList<StarterStep> kRecordSteps = {S::RecordCursor, S::Buttons,   S::Options,         S::NumberLabel,
                                         S::TaskList,     S::SaveState, S::GridPermissions, S::Focus,
                                         S::RecordDefaults};

// Builds on starterRow, then overwrites its standard closing steps with kRecordSteps, whose last
// step is RecordDefaults. The value of `defaults` selects the branch that FillRecordDefaults
// takes.
StarterKind recordRow(K kind, const char* lineFields, const char* shown, const char* held, RecordDefaults defaults) {
    StarterKind k = starterRow(kind, lineFields, shown, held);
    k.secondButton = QStringLiteral("保存");
    k.closingSteps = kRecordSteps;
    k.recordDefaults = defaults;
    // Record lines may be corrected in the line grid as document lines may.
    k.allowDelete = true;
    k.allowUpdate = true;
    return k;
}

// The order of the rows carries no meaning, since makeKinds joins them to their kinds by id. A
// kind should have one row at most: that join does not stop at the first match, so a second row
// would silently replace the first.
QList<StarterKind> makeStarterRows() {
    QList<StarterKind> rows;

    // ---- purchase and stock
    const char* purchaseHeld = "T75,T76,T49,T101,T21,T37,T24,T31";
    // Twenty shown codes and eight held ones: shownCount is 20 and the first held field, T75,
    // stands at index 20.
    StarterKind purchase = starterRow(K::PurchaseDocument,
                                      "T5,T10,T70,T15,T59,T58,T71,T22,T19,T72,T73,T74,T61,T60,T17,T97,T100,T102,T16,T317,T96",
                                      "T22,T10,T5,T16,T17,T97,T100,T19,T59,T58,T61,T60,T15,T70,T317,T96,T71,T72,T73,T74",
                                      purchaseHeld);
    // The three rows that set this are the kinds to which makeKinds gives KindTree::GoodsClasses;
    // change both places together.
    purchase.goodsClassTree = true;
    // The list takes a copy, so every setting of a row has to be made before it is appended.
    rows << purchase;

    rows << starterRow(K::PurchasePriceAdjust, "T113,T102,T5,T10,T22,T114,T115,T59,T58,T19,T70,T17,T101,T75",
                       "T102,T10,T5,T22,T59,T58,T19,T70,T17,T101,T114,T115", "T75,T49,T24,T31,T21,T37");

    StarterKind purchaseReturn =
        starterRow(K::PurchaseReturn, "T5,T10,T70,T15,T59,T58,T71,T22,T19,T72,T73,T74,T61,T17,T100,T101,T102,T104,T103,T24,T31,T52",
                   "T102,T24,T31,T22,T10,T5,T17,T19,T59,T58,T61,T15,T70,T101,T104,T52", "T71,T72,T73,T74,T75,T76,T49,T21,T37");
    // Unit, sale price and retail price come from the purchase document returned from.
    purchaseReturn.readOnlyUpdate =
        QStringLiteral("    Set OpenFang1Shi4 = 0   Where Index = 'T17'   or Index = 'T61' or Index = 'T15'");
    rows << purchaseReturn;

    // The layout of the purchase document with T208 in place of T70 and, among the line fields,
    // T158 in place of T102. The held codes are the same constant, so a change to purchaseHeld
    // reaches both kinds.
    StarterKind openingStock = starterRow(K::OpeningStock,
                                          "T5,T10,T208,T15,T59,T58,T71,T22,T19,T72,T73,T74,T61,T60,T17,T97,T100,T158,T16,T317,T96",
                                          "T22,T10,T5,T16,T17,T97,T100,T19,T59,T58,T61,T60,T15,T208,T317,T96,T71,T72,T73,T74",
                                          purchaseHeld);
    openingStock.goodsClassTree = true;
    rows << openingStock;

    StarterKind goods = starterRow(K::GoodsMaintenance, "T5,T10,T16,T17,T97,T100,T54,T15,T19,T23,T42,T59,T58,T61,T60,T142",
                                   "T5,T10,T16,T17,T97,T100,T54,T15,T19,T23,T42,T59,T58,T61,T60", "T49,T37,T96");
    goods.allowUpdate = false;
    rows << goods;

    StarterKind lossGain = starterRow(K::LossGain, "T22,T5,T10,T17,T159,T160,T161,T54,T55,T15,T19,T162",
                                      "T22,T5,T10,T17,T54,T55,T15,T19,T160,T159,T161", "T49,T163,T21,T37,T96");
    lossGain.closingSteps = kFocusFirst;
    rows << lossGain;

    StarterKind stocktaking = starterRow(K::Stocktaking, "T164,T22,T5,T10,T17,T54,T15,T55,T56,T165,T166,T169,T170",
                                         "T22,T5,T10,T17,T54,T15,T55,T56,T165,T166,T169,T170", "T49,T75,T21,T37,T96");
    stocktaking.closingSteps = kFocusFirst;
    rows << stocktaking;

    // The held rows repeat storage place, code and name: the second goods of a disassembly.
    StarterKind disassembly = starterRow(K::Disassembly, "T5,T10,T15,T17,T58,T60,T19,T22,T54,T71,T99,T180",
                                         "T22,T5,T10,T15,T58,T60,T19,T17,T54,T71,T99",
                                         "T22,T5,T10,T183,T184,T185,T49,T21,T37,T96");
    disassembly.closingSteps = kFocusFirst;
    rows << disassembly;

    StarterKind intake = starterRow(K::ProductIntake, "T5,T10,T261,T22,T54,T17,T97,T297,T16,T100",
                                    "T22,T10,T5,T16,T17,T97,T100,T54,T261", "T75,T49,T21,T37,T96");
    intake.goodsClassTree = true;
    rows << intake;

    // ---- sales
    StarterKind retail = starterRow(K::CounterRetail, "T5,T10,T51,T15,T17,T52,T14,T22,T47,T16",
                                    "T22,T10,T5,T16,T52,T15,T17,T51", "T49,T50,T14,T21,T37,T69,T48");
    retail.placeholderBinding = true;
    // The retail price is the goods' own; the cashier cannot change it.
    retail.readOnlyUpdate = QStringLiteral("  Set OpenFang1Shi4 = 0  Where Index = 'T15'");
    retail.allowUpdate = false;
    // The eight standard steps in another order, with CurrentCellIfShown standing in for
    // CurrentCell. Buttons and options come before the grid permissions here, and the number label
    // after them.
    retail.closingSteps = {S::CurrentCellIfShown, S::Buttons,  S::Options,   S::GridPermissions,
                           S::NumberLabel,        S::TaskList, S::SaveState, S::Focus};
    rows << retail;

    rows << starterRow(K::WholesaleDocument, "T5,T10,T51,T61,T60,T17,T19,T22,T71,T72,T73,T111,T16",
                       "T22,T10,T5,T16,T61,T60,T19,T17,T51", "T49,T50,T71,T73,T24,T31,T21,T37,T69,T101,T52");

    StarterKind wholesaleReturn =
        starterRow(K::WholesaleReturn, "T22,T10,T5,T61,T60,T52,T17,T51,T101,T111,T207,T112,T24,T31,T19",
                   "T111,T24,T31,T22,T10,T5,T61,T60,T19,T52,T17,T51,T101,T207", "T75,T49,T21,T37");
    // The current cell is placed after the focus.
    wholesaleReturn.closingSteps = {S::NumberLabel, S::GridPermissions, S::Buttons, S::Options,
                                    S::TaskList,    S::SaveState,       S::Focus,   S::CurrentCell};
    rows << wholesaleReturn;

    StarterKind wholesaleAdjust =
        starterRow(K::WholesalePriceAdjust, "T116,T111,T5,T10,T22,T114,T115,T61,T60,T19,T51,T17,T101,T75,T52",
                   "T111,T5,T10,T17,T22,T61,T60,T19,T52,T51,T101,T114,T115", "T75,T49,T24,T31,T21,T37");
    // Set for this price adjustment alone; the row of 购进退补价 leaves the permission at its default.
    wholesaleAdjust.allowDelete = false;
    rows << wholesaleAdjust;

    rows << starterRow(K::SalesOrder, "T5,T10,T99,T53,T17,T19,T73,T303,T301", "T10,T5,T99,T53,T17,T19,T73,T303",
                       "T75,T49,T196,T21,T37,T31,T24,T300,T302,T96");

    // Department and staff name stand twice: among the register's lines and among the held rows.
    StarterKind receivables = starterRow(K::ReceivablesEntry, "T211,T24,T31,T5,T10,T21,T37,T101,T71,T123,T526",
                                         "T211,T24,T31,T5,T10,T21,T37,T101,T71,T123", "T49,T21,T20,T37,T96");
    receivables.allowUpdate = false;
    rows << receivables;

    // ---- service records
    StarterKind attendance = recordRow(K::AttendanceSheet, "T213,T211,T212,T210,T21,T37,T20,T209,T96",
                                       "T211,T212,T210,T21,T37,T20,T209,T96", "", RecordDefaults::DateAndTime);
    // Makes PutRecordCursor look for the staff number's caption. Without a code it would choose
    // row 1, which in this layout is T212, one of the two rows that the date and time defaults
    // fill.
    attendance.recordCursorCode = field::staffNumber;
    rows << attendance;

    // No cursor code is set for this kind or the two after it, so PutRecordCursor takes row 1: the
    // second shown code, T217 here and T221 for 咨询单 and 监理纪录. Row 0 is T49 in all three.
    rows << recordRow(K::Complaint, "T217,T216,T49,T33,T25,T218,T219,T220,T221,T222,T223,T211,T238,T234,T235,T236,T237",
                      "T49,T217,T216,T33,T25,T218,T219,T220,T221,T211,T223,T222", "T238,T234,T235,T236,T237",
                      RecordDefaults::DocumentDefaults);
    rows << recordRow(K::Consultation, "T49,T221,T239,T240,T241", "T49,T221,T239,T240", "", RecordDefaults::DocumentDefaults);

    StarterKind supervision =
        recordRow(K::SupervisionRecord, "", "T49,T221,T196,T251,T250,T138", "", RecordDefaults::DocumentDefaults);
    // The line fields are passed as an empty list above because they come from the settings: this
    // is the name that settingsLineFields matches against SysInIs, and it adds the number field to
    // what it finds.
    supervision.lineFieldsSetting = QStringLiteral("监理纪录");
    rows << supervision;

    return rows;
}

// ---------------------------------------------------------------- descriptors

TaskKind base(K id, const char* name, TaskKeyForm form) {
    // Common ground of all descriptors, including the one for None. The tab captions and optional
    // rows set here are defaults that later code may replace as a whole.
    TaskKind k;
    k.id = id;
    k.name = QString::fromUtf8(name);
    k.keyForm = form;
    k.tabCaptions = {QStringLiteral("单据明细"), QStringLiteral("单据属性"), kBlankTab};
    for (const char* code : {field::quotationText, field::remark, field::chequeNumber, field::goodsText, field::barcode, field::orderText, field::placeOfOrigin})
        k.optionalRows << OptionalRow{QString::fromLatin1(code), kCarriageReturn};
    return k;
}

// Describes a kind whose keys are counted. NewTask searches `field` of `table` for the smallest
// free number, joins it to `prefix` through numberedKey and saves the result as a new row of that
// table, so prefix, table and field have to belong together.
TaskKind numbered(K id, const char* name, const char* prefix, const char* table, const char* field, const char* check,
                  LineNumbering lines = LineNumbering::None) {
    TaskKind k = base(id, name, TaskKeyForm::Numbered);
    k.prefix = QString::fromUtf8(prefix);
    k.headerTable = QString::fromUtf8(table);
    k.numberField = QString::fromUtf8(field);
    k.fieldCheck = QString::fromUtf8(check);
    k.lineNumbering = lines;
    return k;
}

// A master-data kind: one fixed key, closed when left, its records on the task bar.
TaskKind fixed(K id, const char* name, const char* key, const char* check) {
    // NewTask gives such a kind `key` at once, without reserving a row, so no header table or
    // number field is needed. The three flags below are what the kinds made here have in common.
    TaskKind k = base(id, name, TaskKeyForm::Fixed);
    k.fixedKey = QString::fromUtf8(key);
    k.fieldCheck = QString::fromUtf8(check);
    k.masterData = true;
    k.closedOnLeaving = true;
    k.taskBarRecords = true;
    return k;
}

RecordMenu menu(const char* name, const char* caption, std::initializer_list<const char*> items) {
    RecordMenu m{QString::fromUtf8(name), QString::fromUtf8(caption), {}};
    for (const char* item : items) m.items << QString::fromUtf8(item);
    return m;
}

// Replaces the seven default rows from base instead of adding to them. For 结算 the result is T96
// and T125 with a carriage return and the settled field with 否; a default code that should remain
// must be listed again.
void setOptionalRows(TaskKind& k, std::initializer_list<std::pair<const char*, QString>> groups) {
    k.optionalRows.clear();
    for (const auto& [list, placeholder] : groups)
        for (const QString& code : codes(list)) k.optionalRows << OptionalRow{code, placeholder};
}

QList<TaskKind> makeKinds() {
    // Sequence goes to opening stock, purchase, wholesale and product intake, SourceAndSequence to
    // the two returns and the two price adjustments. Kinds given neither keep LineNumbering::None
    // from the default argument.
    const auto seq = LineNumbering::Sequence;
    const auto src = LineNumbering::SourceAndSequence;
    QList<TaskKind> kinds;

    TaskKind retail = numbered(K::CounterRetail, "柜台零售", "LSD", "Gui4Tai2Ling2Shou4Dan1Ju4", field::documentNumber, "JYSub_20");
    retail.clicks.unitList = codes(field::unit);
    retail.goodsNameList = retail.promoterList = true;
    kinds << retail;

    TaskKind openingStock = numbered(K::OpeningStock, "商品初装", "SPCZ", "SPCZDJ", field::openingStockNumber, "JYSub_7", seq);
    openingStock.clicks.passOver = codes("T71,T72,T73,T74,T17");
    openingStock.clicks.unitsDialog = codes(field::unitSizes);
    openingStock.goodsNameList = true;
    kinds << openingStock;

    TaskKind purchase = numbered(K::PurchaseDocument, "购进制单", "JHD", "Go4Jin4Dan1Ju4", field::purchaseVoucherNumber, "JYSub_8", seq);
    // Copies the pass-over codes and the units dialog, so openingStock must be complete by now;
    // later changes to it would not arrive here. 产品进仓 does the same.
    purchase.clicks = openingStock.clicks;
    purchase.goodsNameList = true;
    kinds << purchase;

    TaskKind purchaseReturn = numbered(K::PurchaseReturn, "购进退出", "JHT", "Go4Jin4Tui4Chu1", field::purchaseReturnNumber, "JYSub_14", src);
    purchaseReturn.clicks.passOver = codes(field::unit);
    kinds << purchaseReturn;

    TaskKind wholesale = numbered(K::WholesaleDocument, "批发制单", "PFD", "Pi1Fa2Dan1Ju4", field::wholesaleVoucherNumber, "JYSub_22", seq);
    wholesale.clicks.unitList = codes(field::unit);
    wholesale.goodsNameList = wholesale.promoterList = true;
    kinds << wholesale;

    TaskKind wholesaleReturn = numbered(K::WholesaleReturn, "批发退回", "PFT", "Pi1Fa1Tui4Hui2", field::wholesaleReturnNumber, "JYSub_23", src);
    wholesaleReturn.clicks.passOver = codes(field::unit);
    wholesaleReturn.goodsUnitList = true;
    kinds << wholesaleReturn;

    TaskKind purchaseAdjust =
        numbered(K::PurchasePriceAdjust, "购进退补价", "GJTBJD", "Gou4Jin4Tui4Bu3Jia4Dan1", field::purchasePriceAdjustNumber, "JYSub_6", src);
    purchaseAdjust.clicks.passOver = codes("T17,T71,T72");
    kinds << purchaseAdjust;

    TaskKind wholesaleAdjust =
        numbered(K::WholesalePriceAdjust, "批发退补价", "PFTBJD", "Pi1Fa14Tui4Bu3Jia4Dan1", field::wholesalePriceAdjustNumber, "JYSub_1", src);
    wholesaleAdjust.clicks.passOver = codes("T17,T75,T49");
    kinds << wholesaleAdjust;

    TaskKind settlement = numbered(K::Settlement, "结算", "JSD", "Jie2Suan4", field::settlementNumber, "JYSub_24");
    settlement.hasWorkTable = false;
    settlement.keptOnLeaving = true;
    settlement.showsSettlementList = true;
    // The position of a caption differs between kinds: 单据属性 is the second tab in base but the
    // third here and in 帐簿维护. Code that addresses a tab by number has to allow for that.
    settlement.tabCaptions = {QStringLiteral("搜索"), QStringLiteral("结算操作"), QStringLiteral("单据属性")};
    settlement.clicks.passOver = codes("T48,T118,T119");
    settlement.clicks.accountTree = codes("T126,T127");
    setOptionalRows(settlement, {{"T96,T125", kCarriageReturn}, {field::settled, QStringLiteral("否")}});
    kinds << settlement;

    TaskKind goods = numbered(K::GoodsMaintenance, "商品资料维护", "SPZ", "Shang1Pin3Zhi1Liao4Wei2Hu4", field::goodsMaintenanceNumber, "JYSub_2");
    goods.clicks.passOver = codes(field::unit);
    goods.clicks.unitsDialog = codes(field::unitSizes);
    kinds << goods;

    TaskKind lossGain = numbered(K::LossGain, "损益单", "SYD", "Sun3Yi4Dan1", field::lossGainNumber, "JYSub_9");
    lossGain.clicks.passOver = codes("T163,T49,T54,T55,T15,T19,T17");
    kinds << lossGain;

    TaskKind stocktaking = numbered(K::Stocktaking, "盘点", "PDD", "Pian2Dian3Dan2", field::stocktakingNumber, "JYSub_10");
    stocktaking.clicks.passOver = codes("T49,T17,T15,T54,T55,T56,T75");
    kinds << stocktaking;

    TaskKind disassembly = numbered(K::Disassembly, "拆装", "JGD", "Jia1Gong1", field::assemblyNumber, "JYSub_11");
    disassembly.clicks.passOver = codes("T15,T58,T60,T19,T17");
    kinds << disassembly;

    TaskKind query = numbered(K::Query, "查询", "CXD", "Cha2Xun2", field::queryTaskKey, "JYSub_12");
    query.keepsHeaderRow = true;
    query.keptOnLeaving = true;
    query.showsSettlementList = true;
    kinds << query;

    TaskKind attendance = numbered(K::AttendanceSheet, "考勤单", "KQD", "KQD", field::attendanceNumber, "JYSub_15");
    attendance.clicks.passOver = codes("T212,T211");
    kinds << attendance;

    TaskKind complaint = numbered(K::Complaint, "投诉单", "TSD", "TouShuDan", field::complaintSheetNumber, "JYSub_16");
    setOptionalRows(complaint, {{field::complaintStageSwitch, kCarriageReturn}});
    kinds << complaint;

    kinds << numbered(K::Consultation, "咨询单", "ZXD", "ZhiXunDan", field::consultationNumber, "JYSub_17");
    kinds << numbered(K::SupervisionRecord, "监理纪录", "JLD", "JianLiJiLuDan", field::supervisionNumber, "JYSub_18");

    TaskKind intake = numbered(K::ProductIntake, "产品进仓", "JCD", "Chan3Pin3Jin4Chang1", field::productIntakeNumber, "JYSub_25", seq);
    intake.clicks = openingStock.clicks;
    intake.goodsNameList = true;
    kinds << intake;

    TaskKind salesOrder = numbered(K::SalesOrder, "销售订单", "XDD", "XiaoShouDingDan", field::salesOrderNumber, "JYSub_26");
    salesOrder.clicks.unitList = codes(field::unit);
    kinds << salesOrder;

    TaskKind receivables = numbered(K::ReceivablesEntry, "应收应付登记", "YSF", "YSYFDJ", field::registerNumber, "JYSub_27");
    setOptionalRows(receivables, {{"T10,T5,T21,T37,T96", kCarriageReturn}});
    kinds << receivables;

    TaskKind places = fixed(K::StoragePlaces, "货位维护", "Huo4Wie4Wei2Hu4Temp", "JYSub_19");
    places.tabCaptions = {QStringLiteral("移库"), QStringLiteral("单据属性"), kBlankTab};
    places.clicks.passOver = codes(field::storagePlace);
    places.recordMenu = menu("Huo4Wei4", "货位管理", {"增加货位", "修改货位名称", "删除当前货位"});
    places.taskBarDrop = TaskBarDrop::StockTransfer;
    kinds << places;

    TaskKind traders = fixed(K::Traders, "交易商维护", "Ke4Shang1Wei2Hu4", "JYSub_21");
    traders.tabCaptions = {QStringLiteral("交易商资料"), QStringLiteral("单据属性"), kBlankTab};
    traders.recordMenu = menu("Ke4Shang1", "交易商维护", {"增加交易商", "删除当前交易商"});
    traders.taskBarDrop = TaskBarDrop::TraderGoods;
    kinds << traders;

    TaskKind quotations = fixed(K::QuotationPlans, "报价方案", "Shang1Pin3Bao4Jia4Dan1", "JYSub_3");
    quotations.clicks.passOver = codes("T54,T49,T16");
    quotations.clicks.unitList = codes(field::unit);
    quotations.recordMenu = menu("BJFA", "报价方案", {"新增", "报价方案资料", "删除"});
    setOptionalRows(quotations, {{"T16,T96,T92", kCarriageReturn}});
    kinds << quotations;

    TaskKind books = fixed(K::AccountBooks, "帐簿维护", "Zhang2Bu4Zhi1Liao4Wei2Hu4", "JYSub_5");
    books.tabCaptions = {QStringLiteral("单据明细"), QStringLiteral("结转"), QStringLiteral("单据属性")};
    books.clicks.passOver = codes("T148,T149");
    books.clicks.accountTree = codes("T150,T155");
    books.recordMenu = menu("ZhangBenWeiHu", "帐簿维护菜单", {"增加新帐簿", "删除当前帐簿", "修改帐簿名称", "修改帐簿初期数据"});
    kinds << books;

    TaskKind decoration = fixed(K::DecorationProjects, "装饰工程单", "ZSGC_All", "JYSub_13");
    decoration.recordMenu = menu("ZSGCD", "装饰工程单", {"新增", "工程单资料", "删除"});
    kinds << decoration;

    // Starts from base and not from fixed because this kind has no key of its own, so the three
    // master-data flags are set by hand. If fixed gains another flag, check whether it belongs
    // here too.
    TaskKind departments = base(K::Departments, "部门维护", TaskKeyForm::Empty);
    departments.masterData = departments.closedOnLeaving = departments.taskBarRecords = true;
    departments.clicks.noEditing = true;
    departments.recordMenu =
        menu("Bu4Men2Wei2Hu4", "部门维护", {"增加部门", "修改部门名称", "用职员管理器修改 职员 所属部门", "删除当前部门"});
    departments.taskBarDrop = TaskBarDrop::DepartmentMember;
    kinds << departments;

    kinds << base(K::AccountDetail, "科目明细", TaskKeyForm::Kept);

    // This kind and the two after it have no key form, and NewTask ends the program for any form
    // other than Numbered or Fixed. They must not be sent there, nor may 部门维护 and 科目明细.
    TaskKind quotationEdit = base(K::QuotationEdit, "报价单修改", TaskKeyForm::None);
    quotationEdit.fieldCheck = QStringLiteral("JYSub_4");
    quotationEdit.taskBarRecords = true;
    kinds << quotationEdit;

    TaskKind reports = base(K::ReportMaintenance, "报表维护", TaskKeyForm::None);
    reports.clicks.noEditing = true;
    kinds << reports;

    TaskKind openingStockSpecial = base(K::OpeningStockSpecial, "商品初装1", TaskKeyForm::None);
    openingStockSpecial.closedOnLeaving = true;
    kinds << openingStockSpecial;

    // Receives the unfinished list as an argument because taskKinds() is still being initialised
    // by this very function. Calling taskKinds() or taskKind() from anything run here would
    // re-enter that initialisation, which the language leaves undefined.
    addClosingRows(kinds);

    // The printed documents, and the option panels each kind offers.
    const auto printed = [&kinds](K id, const char* title) {
        for (TaskKind& k : kinds)
            if (k.id == id) k.printTitle = QString::fromUtf8(title);
    };
    // The blank that ends a title is part of the stored text. 产品进仓 alone has none, so code that
    // joins something to a title cannot count on it.
    printed(K::CounterRetail, "柜台零售单据 ");
    printed(K::WholesaleDocument, "批发单据 ");
    printed(K::PurchaseDocument, "购进单据 ");
    printed(K::ProductIntake, "产品进仓");
    printed(K::PurchasePriceAdjust, "购进退补价单据 ");
    printed(K::PurchaseReturn, "购进退出单据 ");
    printed(K::WholesalePriceAdjust, "批发退补价单据 ");
    printed(K::WholesaleReturn, "批发退回单据 ");
    printed(K::OpeningStock, "商品初装单据 ");
    printed(K::GoodsMaintenance, "商品资料维护单据 ");
    printed(K::LossGain, "损益单据 ");
    printed(K::Stocktaking, "盘点单据 ");
    printed(K::Disassembly, "拆装单据 ");
    printed(K::AttendanceSheet, "考勤单据 ");
    printed(K::Complaint, "投诉单据 ");
    printed(K::Consultation, "咨询单据 ");
    printed(K::SalesOrder, "销售订单 ");
    // The kinds with every option panel; the print options alone are set with the closing rows.
    for (TaskKind& k : kinds)
        for (K id : {K::CounterRetail, K::WholesaleDocument, K::PurchaseDocument, K::ProductIntake, K::OpeningStock,
                     K::GoodsMaintenance, K::AttendanceSheet, K::QuotationPlans, K::SalesOrder})
            if (k.id == id) k.readerPanel = k.importPanel = true;

    // The two groups share no kind, so the order of the tests does not matter; kinds in neither
    // keep the default tree.
    for (TaskKind& k : kinds) {
        if (k.id == K::OpeningStock || k.id == K::PurchaseDocument || k.id == K::ProductIntake)
            k.tree = KindTree::GoodsClasses;
        if (k.id == K::AccountDetail || k.id == K::Settlement || k.id == K::AccountBooks) k.tree = KindTree::Accounts;
    }

    // The starter rows join their kinds.
    for (TaskKind& k : kinds)
        for (const StarterKind& row : starterKinds())
            if (row.kind == k.id) k.starter = &row;
    // The starter pointers set just before lead into the static list of starterKinds(), not into
    // this one, so they stay valid when the finished list is returned.
    for (TaskKind& k : kinds) k.addSubmit = findAddSubmitKind(k.id);
    return kinds;
}

// Kept apart from taskKinds() so that a walk over the kinds does not meet it, while taskKind can
// still answer with a reference when no id matches.
const TaskKind& noKind() {
    static const TaskKind none = base(K::None, "", TaskKeyForm::None);
    return none;
}

// Indexes the finished kinds by name; the pointers hold because the list they lead into is
// constant. Names have to be unique: insert replaces an earlier entry, so a repeated name would
// find the later kind.
const QHash<QString, const TaskKind*>& byName() {
    static const QHash<QString, const TaskKind*> index = [] {
        QHash<QString, const TaskKind*> h;
        for (const TaskKind& k : taskKinds()) h.insert(k.name, &k);
        return h;
    }();
    return index;
}

}  // namespace

const QList<StarterStep>& standardClosingSteps() {
    static const QList<StarterStep> steps = {S::CurrentCell, S::NumberLabel, S::GridPermissions, S::Buttons,
                                             S::Options,     S::TaskList,    S::SaveState,       S::Focus};
    return steps;
}

// Built while makeKinds runs, when that function first asks for the rows, so makeStarterRows must
// not look anything up through taskKind.
const QList<StarterKind>& starterKinds() {
    static const QList<StarterKind> rows = makeStarterRows();
    return rows;
}

const StarterKind* findStarterKind(TaskKindId id) { return taskKind(id).starter; }

// The first call builds everything and later calls answer the same list. It relies on the
// constants defined above, such as kBlankTab and kFocusFirst, which are set up at program start,
// so static initialisers in other source files should not call it.
const QList<TaskKind>& taskKinds() {
    static const QList<TaskKind> kinds = makeKinds();
    return kinds;
}

// A scan in list order. An id without a descriptor, None among them, gets the empty kind, so the
// caller need not test for null as it must with findTaskKind.
const TaskKind& taskKind(TaskKindId id) {
    for (const TaskKind& k : taskKinds())
        if (k.id == id) return k;
    return noKind();
}

const TaskKind* findTaskKind(const QString& name) {
    if (name.isEmpty()) return nullptr;
    return byName().value(name, nullptr);
}

const TaskKind& taskKindNamed(const QString& name) {
    const TaskKind* kind = findTaskKind(name);
    return kind ? *kind : taskKind(TaskKindId::None);
}

TaskKindId taskKindId(const QString& name) {
    const TaskKind* k = findTaskKind(name);
    return k ? k->id : TaskKindId::None;
}

QString kindName(TaskKindId id) { return taskKind(id).name; }

// taskKindId answers None for an empty or unknown name; without the first test any such name would
// pass as being of kind None.
bool isKind(const QString& name, TaskKindId id) { return id != TaskKindId::None && taskKindId(name) == id; }

// Pads to eight digits: LSD and 57 give LSD00000057. The number has to lie between 0 and 99999999,
// since just the last eight characters are kept and 123456789 would become 23456789.
// SmallestFreeNumber reads the number back from those eight characters, so the width must stay the
// same in both.
QString numberedKey(const QString& prefix, qint64 number) {
    return prefix + (QStringLiteral("00000000") + QString::number(number)).right(8);
}

}  // namespace biz
