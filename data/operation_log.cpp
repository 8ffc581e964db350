#include "data/operation_log.h"

#include "dao/dao.h"
#include "data/data_session.h"
#include "platform/platform.h"
#include "runtime/clock.h"
#include "runtime/datetime.h"
#include "runtime/functions.h"

namespace biz {

void WriteOperationLog(DataSession& data, const QString& action) {
    OperationLogState& st = data.operationLog();
    const AppState& state = data.state();
    if (runtime::Trim(action).isEmpty()) return;
    if (action == st.lastAction) return;

    const QDateTime moment = runtime::currentDateTime();
    try {
        dao::DatabasePtr only = state.onlyDb;
        if (!only || !only->IsOpen()) return;
        auto rs = only->OpenRecordset(QStringLiteral("Select * From 日志"));
        rs->AddNew();
        rs->SetValue(QStringLiteral("职员"), runtime::Variant(state.userName));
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
        const QString line = action + QLatin1Char('|') + state.userName + QLatin1Char('|') +
                             runtime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm"));
        st.text = line + QStringLiteral("\r\n") + st.text;
        Q_EMIT data.operationLogEcho().echoed(st.text);
    } catch (const platform::ProgramEnded&) {
        throw;
    } catch (...) {
        // The echo is for the eye only; the row is stored, so the action counts as logged.
    }
}

}  // namespace biz
