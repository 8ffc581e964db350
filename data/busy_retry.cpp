#include "data/busy_retry.h"

#include "dao/dao.h"
#include "platform/platform.h"
#include "runtime/variant.h"

namespace biz {

void showBusyMessage() { platform::MsgBox(kBusyMessage, platform::vbOKOnly); }

bool retryWhileBusy(const std::function<void()>& step, const OtherErrorAction& otherError) {
    for (;;) {
        try {
            step();
            return true;
        } catch (const runtime::NumberedError& e) {
            // The layer's one wait (the busy message, then OK); asked inside the handler, so
            // that the action can pass any other error on with `throw;`.
            if (!dao::waitWhileBusy(e) && !otherError({e.number(), e.description()})) return false;
        }
    }
}

void retryWhileBusy(const std::function<void()>& step) {
    retryWhileBusy(step, [](const StepError&) -> bool { throw; });
}

QString taggedErrorText(const QString& tag, const StepError& error) {
    QString text = tag + QString::number(error.number);
    if (!error.description.isEmpty()) text += QStringLiteral("\r\n\r\n") + error.description;
    return text;
}

void runDatabaseStep(const QString& tag, const std::function<void()>& step, int exitCode) {
    retryWhileBusy(step, [&](const StepError& error) -> bool {
        platform::MsgBox(taggedErrorText(tag, error), platform::vbOKOnly);
        platform::EndProgram(exitCode);
    });
}

}  // namespace biz
