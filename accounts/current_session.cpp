// Transitional: the free forms of the account books' collaborators over the session made current,
// for the code not yet handed the data part by reference; kept apart so that the collaborators'
// own units do not need the handle. Each goes with its last caller.
#include "accounts/book_properties.h"
#include "accounts/settlement_build.h"
#include "data/data_session.h"
#include "runtime/session_handle.h"

namespace biz::accounts {

namespace {
DataSession& currentData() { return runtime::SessionHandle::requirePart<DataSession>(); }
}  // namespace

QStringList bookSides() { return bookSides(currentData()); }
BookSaved saveBook(dao::Database& db, const BookForm& form, const QString& mode) { return saveBook(currentData(), db, form, mode); }
BuildOutcome BuildSettlementList(dao::Database& db) { return BuildSettlementList(currentData(), db); }

}  // namespace biz::accounts
