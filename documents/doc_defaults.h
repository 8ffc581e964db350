#pragma once
// Defaults of a new document or line in the property bar: who enters it, the user's departments,
// today's date and the time, the next entry number of an account book and the contract number of
// a sales order.

#include "workspace/starters_documents.h"
#include "runtime/runtime_session.h"

#include <QString>

namespace dao {
class Database;
}

namespace biz {

class DocumentSession;
class WorkspaceSession;

// Visits every row of the property bar and writes by its field code: T20 the user's staff
// number; T21 the user's departments (kept when he belongs to none); T37, T69, T221 the user's
// name and T40 his description (kept without a staff row); T49, T211, T300, T145 today in the
// short date form; T50 the time in the long time form; for 帐簿维护, T156 the next entry number
// of the book in the bar; for 销售订单, every row captioned like T196 the current task key. Then
// the bar's grid gets the focus when the bar is visible. Database errors go to the caller.
void FillDocumentDefaults(WorkspaceSession& workspace);

// The names of the departments the staff member belongs to (a row in the department's member
// table Bu4Men2_ID<NoS>), in the order of Bu4Men2, joined by "、"; a single blank when none. A
// department whose member table is missing has no members.
QString StaffDepartments(dao::Database& business, const QString& staffNo);

// The steps the starters ask of the documents (FillDocumentDefaults), handed over to
// registerDocumentStarters.
DocumentStarterSteps& documentsForStarters(DocumentSession& docs);

}  // namespace biz
