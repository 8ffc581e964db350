#pragma once
// The name of each task kind in code; its descriptor is in the registry (workspace/task_kinds.h),
// which the tables that are keyed by kind do not need.

namespace biz {

enum class TaskKindId {
    None,
    // Documents and registers with numbered keys.
    CounterRetail,         // 柜台零售
    OpeningStock,          // 商品初装
    PurchaseDocument,      // 购进制单
    PurchaseReturn,        // 购进退出
    WholesaleDocument,     // 批发制单
    WholesaleReturn,       // 批发退回
    PurchasePriceAdjust,   // 购进退补价
    WholesalePriceAdjust,  // 批发退补价
    Settlement,            // 结算
    GoodsMaintenance,      // 商品资料维护
    LossGain,              // 损益单
    Stocktaking,           // 盘点
    Disassembly,           // 拆装
    Query,                 // 查询
    AttendanceSheet,       // 考勤单
    Complaint,             // 投诉单
    Consultation,          // 咨询单
    SupervisionRecord,     // 监理纪录
    ProductIntake,         // 产品进仓
    SalesOrder,            // 销售订单
    ReceivablesEntry,      // 应收应付登记
    // Master data: one fixed key per kind.
    StoragePlaces,       // 货位维护
    Traders,             // 交易商维护
    QuotationPlans,      // 报价方案
    AccountBooks,        // 帐簿维护
    DecorationProjects,  // 装饰工程单
    // Kinds without keys of their own.
    Departments,    // 部门维护
    AccountDetail,  // 科目明细
    // Kinds the rules name that no function of this program starts.
    QuotationEdit,        // 报价单修改
    ReportMaintenance,    // 报表维护
    OpeningStockSpecial,  // 商品初装1
};

}  // namespace biz
