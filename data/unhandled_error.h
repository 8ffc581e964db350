#pragma once
// The end of the program after an error that no procedure handles: the runtime's message with
// the error's number and description, then the program ends. The procedures that have no error
// handling of their own (the database upgrade, a few maintenance buttons) end here instead of
// letting the exception escape an event handler. And the opposite: a step whose errors the
// procedure passes over.

#include "dao/dao.h"
#include "runtime/variant.h"

#include <QString>
#include <exception>
#include <type_traits>

namespace biz {

// Shows "运行时错误 '<number>':" and, after an empty line, the description; then ends the program.
[[noreturn]] void endWithUnhandledError(int number, const QString& description);
// The same for a caught exception: a dao::DaoError or runtime::RuntimeError gives its number and
// description; platform::ProgramEnded is thrown on unchanged; anything else shows its text.
[[noreturn]] void endWithUnhandledError(const std::exception& error);

// Runs `body`; an error it lets through ends the program as above.
template <class Body>
void runEndingOnError(Body&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        endWithUnhandledError(e);
    }
}

// `body` as a slot: an error it lets through ends the program as above instead of escaping
// into the event loop. A body that takes arguments gets the signal's.
template <class Body>
auto endingOnError(Body body) {
    if constexpr (std::is_invocable_v<Body>)
        return [body]() { runEndingOnError([&] { body(); }); };
    else
        return [body](auto&&... args) { runEndingOnError([&] { body(args...); }); };
}

// Runs one step whose database or runtime error is passed over ("On Error Resume Next"): the
// procedure goes on with its next step. Other exceptions pass. False when an error was passed
// over, for a procedure that must try the step again later.
template <class Step>
bool ignoringErrors(Step&& step) {
    try {
        step();
        return true;
    } catch (const runtime::NumberedError&) {
    }
    return false;
}

}  // namespace biz
