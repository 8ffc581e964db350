#include "data/operation_log.h"

#include "dao/dao.h"
#include "data/app_state.h"
#include "platform/platform.h"
#include "runtime/clock.h"
#include "runtime/datetime.h"
#include "runtime/functions.h"

namespace biz {

void WriteOperationLog(const QString& action) {
    OperationLogState& st = operationLogState();
    if (runtime::Trim(action).isEmpty()) return;
    if (action == st.lastAction) return;

    const QDateTime moment = runtime::currentDateTime();
    try {
        dao::DatabasePtr only = appState().onlyDb;
        if (!only || !only->IsOpen()) return;
        auto rs = only->OpenRecordset(QStringLiteral("Select * From 日志"));
        rs->AddNew();
        rs->SetValue(QStringLiteral("职员"), runtime::Variant(appState().userName));
        rs->SetValue(QStringLiteral("动作"), runtime::Variant(action));
        rs->SetValue(QStringLiteral("日期"),
                     runtime::Variant::date(runtime::serialFromDate(moment.date())));
        rs->SetValue(QStringLiteral("时间"),
                     runtime::Variant::date(runtime::serialFromTime(moment.time())));
        rs->Update();
        rs->Close();
    } catch (const platform::ProgramEnded&) {
        throw;
    } catch (...) {
        // The log never disturbs its caller; a row that was not stored does not count as
        // logged, so the same action is tried again next time.
        return;
    }
    st.lastAction = action;

    try {
        const QString line = action + QLatin1Char('|') + appState().userName + QLatin1Char('|') +
                             runtime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm"));
        st.text = line + QStringLiteral("\r\n") + st.text;
        Q_EMIT operationLogEcho().echoed(st.text);
    } catch (const platform::ProgramEnded&) {
        throw;
    } catch (...) {
        // The echo is for the eye only; the row is stored, so the action counts as logged.
    }
}

QString operationLogText() { return operationLogState().text; }

QString lastLoggedAction() { return operationLogState().lastAction; }

void resetOperationLog() {
    OperationLogState& st = operationLogState();
    st.text.clear();
    st.lastAction.clear();
}

}  // namespace biz
