/*
 * Ties each listed task kind to its chain of check steps and stores the pair in the registry as a
 * closure. When the registry runs an entry, the closure asks for the current editor and hands the
 * session, preset verdict, old value and chain to runFieldCheck. Chains are built once, at
 * registration, while the editor is looked up on every run.
 */
#include "documents/field_checks.h"

#include "documents/account_book_checks.h"
#include "documents/document_session.h"
#include "documents/field_check_dispatch.h"
#include "documents/field_check_protocol.h"
#include "documents/goods_entry_checks.h"
#include "documents/goods_master_checks.h"
#include "documents/stock_document_checks.h"
#include "documents/transfer_trader_checks.h"
#include "documents/quotation_checks.h"
#include "documents/sales_checks.h"
#include "documents/caption_table_checks.h"
#include "documents/order_register_checks.h"
#include "documents/service_record_checks.h"
#include "documents/source_voucher_checks.h"
#include "workspace/task_model.h"

namespace biz {

void addFieldChecks(FieldCheckRegistry& checks, std::function<FieldCheckEditor*()> editor) {
    const auto install = [&checks, &editor](TaskKindId kind, CheckChain chain, ChainForm form = {}) {
        // The editor function is copied and the chain moved in, because the references install
        // captures are good only until addFieldChecks returns.
        checks.add(kind, [kind, editor, chain = std::move(chain), form](DocumentSession& docs, CheckVerdict preset,
                                                                        const QString& oldValue) {
            // An empty function and one that returns null are treated alike.
            if (FieldCheckEditor* e = editor ? editor() : nullptr)
                return runFieldCheck(taskKind(kind), chain, docs, *e, preset, oldValue, form);
            // With no editor the preset verdict stands, so a preset refusal still refuses.
            return CheckResult{preset, oldValue, {}};
        });
    };
    // The first three kinds share goodsEntryChain and differ only in the entry passed to it.
    install(TaskKindId::PurchaseDocument, goodsEntryChain(purchaseVoucherEntry()));
    install(TaskKindId::OpeningStock, goodsEntryChain(openingStockEntry()));
    install(TaskKindId::ProductIntake, goodsEntryChain(productIntakeEntry()));
    install(TaskKindId::GoodsMaintenance, goodsMasterChain());
    install(TaskKindId::LossGain, lossGainChain());
    install(TaskKindId::Stocktaking, stocktakingChain());
    install(TaskKindId::Disassembly, disassemblyChain());
    install(TaskKindId::StoragePlaces, stockTransferChain());
    // Traders, QuotationEdit and AttendanceSheet pass a form of their own; the other kinds use a
    // default ChainForm.
    install(TaskKindId::Traders, traderChain(), ChainForm::untrimmedAccepting());
    install(TaskKindId::CounterRetail, salesChain(counterRetailSale()));
    install(TaskKindId::WholesaleDocument, salesChain(wholesaleSale()));
    install(TaskKindId::QuotationPlans, quotationSchemeChain());
    install(TaskKindId::QuotationEdit, quotationEditChain(), quotationEditForm());
    install(TaskKindId::AccountBooks, accountBookChain());
    install(TaskKindId::Query, queryConditionChain());
    install(TaskKindId::DecorationProjects, decorationProjectChain());
    install(TaskKindId::AttendanceSheet, attendanceChain(), attendanceForm());
    install(TaskKindId::Complaint, complaintChain());
    install(TaskKindId::Consultation, consultationChain());
    install(TaskKindId::SupervisionRecord, supervisionChain());
    install(TaskKindId::Settlement, settlementChain());
    install(TaskKindId::SalesOrder, salesOrderChain());
    install(TaskKindId::ReceivablesEntry, receivablesChain());
    install(TaskKindId::PurchasePriceAdjust, purchasePriceAdjustmentChain());
    install(TaskKindId::WholesalePriceAdjust, wholesalePriceAdjustmentChain());
    install(TaskKindId::PurchaseReturn, purchaseReturnChain());
    install(TaskKindId::WholesaleReturn, wholesaleReturnChain());
}

}  // namespace biz
