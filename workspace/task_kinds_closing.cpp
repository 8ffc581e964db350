// The closing rows of the task kinds: the family each kind's close belongs to, the steps of the
// kinds that are no documents, the posting of every document and record kind and the kinds that
// offer print options.

#include "schema/field_codes.h"
#include "workspace/task_kinds.h"

namespace biz {

namespace {

using K = TaskKindId;
using S = CloseStep;

// Splits a comma-separated list into field codes. Empty parts are dropped, so "T5,,T10," gives
// just T5 and T10, but blanks are not trimmed: a space after a comma would become part of the next
// code.
QStringList codes(const char* list) { return QString::fromLatin1(list).split(QLatin1Char(','), Qt::SkipEmptyParts); }

// Ties one kind to its posting. Pointers to the posting member are handed out, so a row must stay
// at its address once it is in the shared list.
struct PostingRow {
    TaskKindId kind;
    PostingKind posting;
};

// Builds each posting by setting fields on a fresh PostingKind or on a copy of a similar one;
// whatever is not set keeps the value it started with. Copies are by value, so the order of
// statements counts: a change to a base made after the copy does not reach the kinds derived from
// it.
QList<PostingRow> makePostingRows() {
    PostingKind purchase;
    purchase.lineTable = QStringLiteral("Go4Jin4Dan1Ju4_All");
    purchase.readBackTaxKind = true;
    purchase.quantityField = field::purchaseQuantity;
    purchase.cost = CostRule::AbsoluteAverage;
    purchase.rewriteFields = codes("T5,T100,T10,T17,T59,T58,T61,T60,T71,T19,T72,T73,T15,T74,T97,T16,T317,T96");

    PostingKind opening;
    opening.lineTable = QStringLiteral("SPCZDJ_All");
    opening.readBackTaxKind = true;
    opening.quantityField = field::openingStockQuantity;
    opening.cost = CostRule::StationCompletedAverage;
    // The same eighteen codes as the purchase list, with T16 in another place. The two lists are
    // separate, so a code added to one is not picked up by the other.
    opening.rewriteFields = codes("T5,T16,T100,T10,T17,T59,T58,T61,T60,T71,T19,T72,T73,T15,T74,T97,T317,T96");

    PostingKind intake;
    intake.lineTable = QStringLiteral("Chan3Pin3Jin4Chang1_All");
    intake.quantityField = field::intakeQuantity;
    intake.cost = CostRule::SignedAverage;
    intake.priceField = field::costPrice;
    intake.rewriteFields = codes("T5,T100,T10,T17,T97,T16");

    // The sales and returns move stock only: the goods master and its cost stay as they are.
    PostingKind retail;
    retail.lineTable = QStringLiteral("Gui4Tai2Ling2Shou4Dan1Ju4_All");
    retail.quantityField = field::salesQuantity;
    retail.sign = -1;
    retail.units = UnitConversion::WhenTrimmedUnitRow;

    // Taken after retail has its quantity field and sign, so wholesale shares both; only the line
    // table and the unit rule differ. A change to those retail settings changes wholesale too.
    PostingKind wholesale = retail;
    wholesale.lineTable = QStringLiteral("Pi1Fa2Dan1Ju4_All");
    wholesale.units = UnitConversion::WhenUnitRow;

    PostingKind purchaseReturn;
    purchaseReturn.lineTable = QStringLiteral("Go4Jin4Tui4Chu1_All");
    purchaseReturn.quantityField = field::purchaseReturnQuantity;
    purchaseReturn.sign = -1;
    // An SQL condition: a line whose T104 is zero fails it, and so does one whose T104 is Null,
    // because a comparison with Null is not true.
    purchaseReturn.copyFilter = QStringLiteral("T104 <> 0");
    // Names the kind the return is measured against, the quantity field of that kind and the text
    // for a quantity that exceeds it.
    purchaseReturn.returnLimit = {K::PurchaseDocument, field::purchaseQuantity, QStringLiteral("退出数量不能大于购进数量。")};

    // A returned quantity left empty moves nothing; its unit must still have a factor.
    PostingKind wholesaleReturn;
    wholesaleReturn.lineTable = QStringLiteral("Pi1Fa1Tui4Hui2_All");
    wholesaleReturn.quantityField = field::wholesaleReturnQuantity;
    wholesaleReturn.units = UnitConversion::Always;
    wholesaleReturn.copyFilter = QStringLiteral("T207 <> 0");
    // Measured against salesQuantity, the same field the wholesale posting takes over from retail.
    wholesaleReturn.returnLimit = {K::WholesaleDocument, field::salesQuantity, QStringLiteral("退回数量不能大于销售数量。")};

    // A loss or gain at the place as the line names it; a line moving nothing adds no row there.
    PostingKind lossGain;
    lossGain.lineTable = QStringLiteral("Sun3Yi4Dan1_All");
    lossGain.stock = StockStep::LossGain;
    lossGain.trimPlace = false;
    lossGain.addWhenZero = false;

    PostingKind stocktaking;
    stocktaking.lineTable = QStringLiteral("Pian2Dian3Dan2_All");
    stocktaking.stock = StockStep::Count;

    PostingKind disassembly;
    disassembly.lineTable = QStringLiteral("Jia1Gong1_All");
    disassembly.stock = StockStep::Components;

    // Filed only: no stock, no goods, no snapshot.
    PostingKind filed;
    filed.stock = StockStep::None;
    filed.snapshot = false;

    PostingKind purchaseAdjust = filed;
    purchaseAdjust.lineTable = QStringLiteral("Gou4Jin4Tui4Bu3Jia4Dan1_All");
    purchaseAdjust.copyFilter = QStringLiteral("T114 <> 0");
    // Copied from purchaseAdjust and not from filed, so the T114 condition comes along. Moving
    // this copy above the line that sets the filter would lose it.
    PostingKind wholesaleAdjust = purchaseAdjust;
    wholesaleAdjust.lineTable = QStringLiteral("Pi1Fa14Tui4Bu3Jia4Dan1_All");

    PostingKind salesOrder = filed;
    salesOrder.lineTable = QStringLiteral("XiaoShouDingDan_All");

    PostingKind receivables = filed;
    receivables.lineTable = QStringLiteral("YSYFDJ_All");
    receivables.workListRows = true;

    // The goods master takes the line's values; the snapshot shows them.
    PostingKind goodsMaintenance = filed;
    goodsMaintenance.lineTable = QStringLiteral("Shang1Pin3Zhi1Liao4Wei2Hu4_All");
    goodsMaintenance.rewriteFields = codes("T5,T16,T10,T17,T97,T100,T15,T19,T23,T42,T59,T58,T61,T60,T54");
    goodsMaintenance.rewriteEveryGoodsRow = true;
    // Switched back on because filed turned it off; the stock step stays None.
    goodsMaintenance.snapshot = true;
    goodsMaintenance.clearsTaskBeforeNext = true;

    // Service records keep their header row as reserved.
    PostingKind record = filed;
    // The four service postings below start from this copy, so they inherit both the missing stock
    // step and the unwritten header.
    record.writesHeader = false;

    PostingKind attendance = record;
    attendance.lineTable = QStringLiteral("KQD_All");
    attendance.stampFilter = QStringLiteral("T210 <> ''");
    attendance.postsAttendance = true;

    PostingKind complaint = record;
    complaint.lineTable = QStringLiteral("TouShuDan_All");
    complaint.earlierRows = {field::complaintNumber, codes("T216,T49,T33,T25,T218,T219,T220,T221")};

    PostingKind consultation = record;
    consultation.lineTable = QStringLiteral("ZhiXunDan_All");
    // The codes come from the schema constant, so a change there reaches this posting by itself,
    // while the complaint list above is spelled out here.
    consultation.earlierRows = {field::consultationSubject, codes(field::consultationFollowUp)};

    PostingKind supervision = record;
    supervision.lineTable = QStringLiteral("JianLiJiLuDan_All");

    // Nineteen rows: the fifteen kinds in documents and the four in records of addClosingRows. The
    // lists are kept by hand; a kind added to just one side would get a closing family without a
    // posting, or a posting without its family.
    return {{K::PurchaseDocument, purchase},   {K::OpeningStock, opening},
            {K::ProductIntake, intake},        {K::CounterRetail, retail},
            {K::WholesaleDocument, wholesale}, {K::PurchaseReturn, purchaseReturn},
            {K::WholesaleReturn, wholesaleReturn}, {K::LossGain, lossGain},
            {K::Stocktaking, stocktaking},     {K::Disassembly, disassembly},
            {K::PurchasePriceAdjust, purchaseAdjust}, {K::WholesalePriceAdjust, wholesaleAdjust},
            {K::SalesOrder, salesOrder},       {K::ReceivablesEntry, receivables},
            {K::GoodsMaintenance, goodsMaintenance}, {K::AttendanceSheet, attendance},
            {K::Complaint, complaint},         {K::Consultation, consultation},
            {K::SupervisionRecord, supervision}};
}

// Built on the first call and kept until the program ends. TaskKind::posting points into this
// list, so it must stay one constant object; returning it by value would leave those pointers
// dangling.
const QList<PostingRow>& postingRows() {
    static const QList<PostingRow> rows = makePostingRows();
    return rows;
}

}  // namespace

// Completes the entries already in kinds and appends none. A kind found in none of the lists keeps
// the closing family, steps and posting it came with, while printOptions is overwritten for every
// kind.
void addClosingRows(QList<TaskKind>& kinds) {
    const QList<K> documents = {K::CounterRetail,       K::LossGain,    K::WholesaleDocument, K::PurchaseDocument,
                                K::OpeningStock,        K::WholesaleReturn, K::PurchaseReturn, K::PurchasePriceAdjust,
                                K::WholesalePriceAdjust, K::GoodsMaintenance, K::Stocktaking, K::Disassembly,
                                K::ProductIntake,       K::SalesOrder,  K::ReceivablesEntry};
    const QList<K> records = {K::AttendanceSheet, K::Complaint, K::Consultation, K::SupervisionRecord};
    // Independent of the closing family: QuotationPlans and StoragePlaces close by steps yet offer
    // print options, while ReceivablesEntry and SupervisionRecord have a posting and offer none.
    const QList<K> printing = {K::CounterRetail,   K::WholesaleDocument, K::PurchaseDocument, K::ProductIntake,
                               K::OpeningStock,    K::GoodsMaintenance,  K::AttendanceSheet,  K::QuotationPlans,
                               K::SalesOrder,      K::StoragePlaces,     K::PurchasePriceAdjust, K::PurchaseReturn,
                               K::WholesalePriceAdjust, K::WholesaleReturn, K::Disassembly, K::Complaint,
                               K::Consultation,    K::LossGain,          K::Stocktaking};
    // This list and gridMaster differ in their first step alone: one hides the panes, the other
    // releases the line grid. In both, that step stands ahead of DropLayoutTable.
    const QList<CloseStep> hiddenMaster = {S::HidePanes, S::DropLayoutTable, S::ClearTask, S::ListTasks, S::ResetWorkspace};
    const QList<CloseStep> gridMaster = {S::ReleaseLineGrid, S::DropLayoutTable, S::ClearTask, S::ListTasks, S::ResetWorkspace};
    // None of these kinds appears in documents or records, so the three closing families do not
    // overlap. Wherever a list has both, DropLayoutTable stands before ClearTask.
    const QList<std::pair<K, QList<CloseStep>>> steps = {
        {K::Settlement, {S::DeleteTask, S::ClearTask, S::ListTasks, S::ResetWorkspace}},
        {K::Departments, {S::HidePanes, S::ClearTask, S::ClearRecordKey, S::ListTasks, S::ResetWorkspace}},
        {K::StoragePlaces,
         {S::HidePanes, S::DropLayoutTable, S::ClearTask, S::ClearRecordKey, S::ListTasks, S::ResetWorkspace}},
        {K::Traders, {S::HidePanes, S::SaveTrader, S::DropLayoutTable, S::ClearTask, S::ListTasks, S::ResetWorkspace}},
        {K::AccountDetail, {S::ClearTask, S::ResetWorkspace}},
        {K::QuotationPlans, gridMaster},
        {K::AccountBooks, hiddenMaster},
        {K::DecorationProjects, gridMaster},
        {K::Query, {S::SaveTaskState, S::ClearTask, S::ListTasks, S::ResetWorkspace, S::HideDisplayResult}},
    };
    // The tests run one after another and a later match overwrites an earlier one, with Steps
    // last. For example, PurchaseDocument becomes Document, matches no step list, gets
    // printOptions true and ends with posting pointing at the purchase row.
    for (TaskKind& k : kinds) {
        if (documents.contains(k.id)) k.closing = ClosingFamily::Document;
        if (records.contains(k.id)) k.closing = ClosingFamily::ServiceRecord;
        for (const auto& [kind, list] : steps) {
            if (kind != k.id) continue;
            k.closing = ClosingFamily::Steps;
            k.closeSteps = list;
        }
        k.printOptions = printing.contains(k.id);
        // Stores an address inside the static list and not a copy, so copies of a TaskKind share
        // the same posting. A kind without a row keeps the pointer it had.
        for (const PostingRow& row : postingRows())
            if (row.kind == k.id) k.posting = &row.posting;
    }
}

}  // namespace biz
