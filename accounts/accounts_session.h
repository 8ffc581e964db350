#pragma once
// The account books' part of the program session: the settlement list the line grid showed last,
// which the settlement dialog works over, and that dialog with its model from its first showing
// until the session ends, when the session deletes what is left of them.

#include "accounts/settlement_list.h"
#include "documents/document_session.h"
#include "runtime/lower_parts.h"

#include <QObject>
#include <QPointer>
#include <memory>

namespace biz {

namespace accounts {
class SettlementDialogModel;
}  // namespace accounts

class AccountsSession : public runtime::LowerParts<runtime::RuntimeSession, dao::DaoSession, platform::PlatformSession,
                                                  DataSession, WorkspaceSession, DocumentSession> {
public:
    explicit AccountsSession(const Refs& lower);
    ~AccountsSession();

    accounts::SettlementListing& settlementListing() { return settlementListing_; }
    // The settlement dialog (accounts/ui) and its model, both made at the dialog's first showing.
    std::unique_ptr<accounts::SettlementDialogModel>& settlementModel() { return settlementModel_; }
    QPointer<QObject>& settlementDialog() { return settlementDialog_; }

private:
    accounts::SettlementListing settlementListing_;
    std::unique_ptr<accounts::SettlementDialogModel> settlementModel_;
    QPointer<QObject> settlementDialog_;
};

}  // namespace biz

namespace runtime {

template <class Holder>
class LowerPart<biz::AccountsSession, Holder> {
public:
    biz::AccountsSession& accounts() const { return Holder::template of<biz::AccountsSession>(*this); }
};

}  // namespace runtime
