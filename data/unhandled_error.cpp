/*
 * Shows an error in a message box and ends the program; the exception overload picks the number
 * and text for the other.
 */
#include "data/unhandled_error.h"

#include "dao/dao.h"
#include "platform/platform.h"
#include "runtime/variant.h"

namespace biz {

void endWithUnhandledError(int number, const QString& description) {
    // The description is filled in last, so a "%1" inside it stays plain text.
    platform::MsgBox(QStringLiteral("运行时错误 '%1':\r\n\r\n%2").arg(number).arg(description),
                     platform::vbOKOnly | platform::vbCritical);
    platform::EndProgram(1);
}

void endWithUnhandledError(const std::exception& error) {
    // Tested first, so that a program already ending shows no error message.
    if (auto* ended = dynamic_cast<const platform::ProgramEnded*>(&error)) throw *ended;
    if (auto* e = dynamic_cast<const dao::DaoError*>(&error)) endWithUnhandledError(e->number(), e->description());
    if (auto* e = dynamic_cast<const runtime::RuntimeError*>(&error))
        endWithUnhandledError(e->number(), e->description());
    endWithUnhandledError(0, QString::fromUtf8(error.what()));
}

}  // namespace biz
