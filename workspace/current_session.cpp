// Transitional: the free forms of the workspace's collaborators over the session made current,
// for the code not yet handed the session's parts by reference; kept apart so that the
// collaborators' own units do not need the handle. Each goes with its last caller.
#include "workspace/pane_layout.h"
#include "workspace/property_bar.h"
#include "workspace/property_table.h"
#include "workspace/starters_sales.h"
#include "workspace/task_list.h"
#include "workspace/task_model.h"
#include "workspace/tool_box.h"
#include "workspace/workspace_session.h"
#include "runtime/session_handle.h"

namespace biz {

namespace {
WorkspaceSession& current() { return runtime::SessionHandle::requirePart<WorkspaceSession>(); }
DataSession& currentData() { return runtime::SessionHandle::requirePart<DataSession>(); }
}  // namespace

// On the current session's property bar.
QString GetPropertyValue(const runtime::Variant& caption) { return GetPropertyValue(current().propertyBar(), caption); }
void FillPropertyGrid(const QString& databaseFile, const QString& tableName) {
    WorkspaceSession& ws = current();
    FillPropertyGrid(ws.data(), ws.propertyBar().values(), databaseFile, tableName);
}

// The forms of the collaborators that take the data part, over the current session's.
void ResetPropertyTable(const QString& taskKey) { ResetPropertyTable(*currentData().tempDatabase(), taskKey); }
void FillPropertyTable(const QString& taskKey, const QStringList& fieldCodes, int shownCount, int count) {
    FillPropertyTable(currentData(), taskKey, fieldCodes, shownCount, count);
}
void FillPropertyGrid(PropertyValues& rows, const QString& databaseFile, const QString& tableName) {
    FillPropertyGrid(currentData(), rows, databaseFile, tableName);
}
QList<PropertyRow> shownPropertyRows(const QString& databaseFile, const QString& tableName) {
    return shownPropertyRows(currentData(), databaseFile, tableName);
}
QList<PropertyLayoutEntry> readPropertyLayout(const QString& taskKey) {
    return readPropertyLayout(*currentData().tempDatabase(), taskKey);
}
void SetPropertyPage(const QString& taskKey, const QString& caption, int state) {
    SetPropertyPage(*currentData().tempDatabase(), taskKey, caption, state);
}
void SetPropertyPages(const QString& taskKey, const QList<std::pair<QString, int>>& codePages) {
    SetPropertyPages(*currentData().tempDatabase(), taskKey, codePages);
}
void SetPropertyPages(const QString& taskKey, const QList<std::pair<QString, int>>& codePages, QList<PropertyLayoutEntry>& layout) {
    SetPropertyPages(*currentData().tempDatabase(), taskKey, codePages, layout);
}
void DShu3Xing4Lan2(const QString& taskKey, const QString& keyColumn, const QString& keyValue, const QString& column, QString& value) {
    DShu3Xing4Lan2(*currentData().tempDatabase(), taskKey, keyColumn, keyValue, column, value);
}
void XGShu3Xing4Lan2(const QString& taskKey, const QString& keyColumn, const QString& keyValue, const QString& column,
                     const QString& newValue) {
    XGShu3Xing4Lan2(*currentData().tempDatabase(), taskKey, keyColumn, keyValue, column, newValue);
}
PropertyLayoutEntry propertyLayoutEntry(const QString& taskKey, const QString& caption) {
    return propertyLayoutEntry(currentData(), taskKey, caption);
}
void PropertyValues::refillFromRecord(const QString& taskKey, const QString& caption, const QString& databaseName,
                                      const QString& recordsetName) {
    refillFromRecord(currentData(), taskKey, caption, databaseName, recordsetName);
}
std::optional<QRectF> layoutPaneShare(const CurrentTask& task, int pane) {
    return layoutPaneShare(*currentData().settingsDatabase(), task, pane);
}
QList<ToolBoxGroup> ReadToolBoxGroups() { return ReadToolBoxGroups(currentData()); }
QString functionIconFile(const QString& iconPath) { return functionIconFile(currentData().state(), iconPath); }
bool UserMayWorkIn(const TaskKind& kind) { return UserMayWorkIn(currentData(), kind); }
qint64 SmallestFreeNumber(const QString& source, const QString& field) {
    return SmallestFreeNumber(*currentData().businessDatabase(), source, field);
}
QList<TaskListItem> taskListItems() { return taskListItems(*currentData().settingsDatabase()); }
bool CheckKeyNotSuspended(const QString& key) { return CheckKeyNotSuspended(*currentData().settingsDatabase(), key); }
bool IsTaskPosted(const QString& key, const TaskKind& kind) { return IsTaskPosted(currentData(), key, kind); }
void PutRecordCursor(PropertyValues& rows, const StarterKind& kind) { PutRecordCursor(currentData(), rows, kind); }
void FillRecordDefaults(PropertyValues& rows, DocumentStarterSteps& steps, const StarterKind& kind) {
    FillRecordDefaults(currentData(), rows, steps, kind);
}

}  // namespace biz
