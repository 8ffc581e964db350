// Transitional: the free shorthands and the free forms of the data part's functions over the
// session made current, for the code not yet handed the part by reference; kept apart so that the
// pieces' own units do not need the handle. Each goes with its last caller.
#include "data/data_session.h"

#include "data/field_dictionary.h"
#include "data/operation_log.h"
#include "data/settings.h"
#include "data/staff_account.h"
#include "data/user_rights.h"
#include "runtime/session_handle.h"

namespace biz {

namespace {
// The session is looked up again at each call, so nothing here holds on to a session that is no
// longer the current one.
DataSession& current() { return runtime::SessionHandle::requirePart<DataSession>(); }
}  // namespace

// A reference into the session: writes change the run's state, and after resetState the same
// reference shows the default values, as the state is assigned in place.
AppState& appState() { return current().state(); }
OperationLogEcho& operationLogEcho() { return current().operationLogEcho(); }

QString programPath(const QString& relative) { return programPath(current().state(), relative); }
QString resolvePath(const QString& path) { return resolvePath(current().state(), path); }
bool OpenDatabases() { return current().OpenDatabases(); }
dao::DatabasePtr settingsDatabase() { return current().settingsDatabase(); }
dao::DatabasePtr tempDatabase() { return current().tempDatabase(); }
dao::DatabasePtr businessDatabase() { return current().businessDatabase(); }
// Looks in the same map as the three accessors above but does not raise 91, so it is the test to
// make first where a database may be closed.
bool databaseIsOpen(HeldDatabase database) { return current().databaseIsOpen(database); }
// The name is compared as text, case included: ".\Temp.mdb" finds the work database, while
// "temp.mdb" ends the program.
dao::DatabasePtr requireDatabase(const QString& fileName) { return current().requireDatabase(fileName); }
QString GetAdoConnectionString(const QString& fileName) { return current().GetAdoConnectionString(fileName); }
// Made from the path and password in the state alone, so the database need not be open.
QString businessConnectionString() { return current().businessConnectionString(); }
QString tempConnectionString() { return current().tempConnectionString(); }
// Resolved from the state's dataPath at each call, so the result changes when an open error
// redirects the run to the fallback; an empty dataPath gives an empty string.
QString dataFilePath() { return current().dataFilePath(); }
bool isProgramDatabaseFile(const QString& path) { return current().isProgramDatabaseFile(path); }
// The map entries go too, so the accessors raise 91 until OpenDatabases has run again.
void CloseDatabases() { current().CloseDatabases(); }
// A database inside a transaction is passed over without a message, so its log may still hold
// changes afterwards.
void CheckpointDatabases() { current().CheckpointDatabases(); }
QString FieldCaption(const QString& code) { return FieldCaption(current(), code); }
QString FieldCaption(const char* code) { return FieldCaption(current(), code); }
QStringList FieldCaptions(const QStringList& codes) { return FieldCaptions(current(), codes); }
QString FieldCode(const QString& caption) { return FieldCode(current(), caption); }
void LookupFieldPair(QString& caption, QString& code) { LookupFieldPair(current(), caption, code); }
void GetDisplayedFields(const QString& kind, QString& fields) { GetDisplayedFields(current(), kind, fields); }
dao::FieldDef DictionaryField(const QString& code) { return DictionaryField(current(), code); }
dao::TableDef DictionaryTableDef(const QString& table, const QStringList& codes) {
    return DictionaryTableDef(current(), table, codes);
}
std::optional<QString> ReadSetting(const QString& section, const QString& key) { return ReadSetting(current(), section, key); }
QString ReadSettingOrAdd(const QString& section, const QString& key, const QString& defaultValue) {
    return ReadSettingOrAdd(current(), section, key, defaultValue);
}
void WriteSetting(const QString& section, const QString& key, const QString& value) {
    WriteSetting(current(), section, key, value);
}
std::unique_ptr<dao::Recordset> openStaffRecord(const QString& number, int options) {
    return openStaffRecord(current(), number, options);
}
void WriteOperationLog(const QString& action) { WriteOperationLog(current(), action); }
// Returned by value: a caller's text does not change when the log does.
QString operationLogText() { return current().operationLog().text; }
QString lastLoggedAction() { return current().operationLog().lastAction; }
// DataSession::resetState leaves the operation log as it is, so clearing it takes this call; the
// echo is a separate object and is not touched here.
void resetOperationLog() { current().operationLog() = {}; }
bool CheckUserRight(const QString& text) { return CheckUserRight(current(), text); }

}  // namespace biz
