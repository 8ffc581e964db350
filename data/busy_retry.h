#pragma once
// A lock that another station (or another program) holds on a database for a moment: wherever a
// step meets one, the busy message is shown and the step runs again after OK. What an error other
// than a busy one does is the caller's: passed on, told with the procedure's tag, or told and the
// program ended.

#include <QString>
#include <functional>

namespace biz {

inline const QString kBusyMessage = QStringLiteral("数据库被占用，稍候请按确定重新尝试。");
// The tag with which the procedures of the menus and the panes tell an error (taggedErrorText).
inline const QString kMenuErrorTag = QStringLiteral("Menu.bjfadel   ");
// Shows kBusyMessage (OK only).
void showBusyMessage();

// A numbered error (the engine's or the runtime's) that a step raised and that is not a busy one.
struct StepError {
    int number = 0;
    QString description;  // the engine's or the runtime's text for it
};

// What is done with a StepError. It runs while the error is being handled, so `throw;` passes
// the error on as it was; it may also throw an error of its own or end the program. Returning
// true runs the step again, false gives the step up.
using OtherErrorAction = std::function<bool(const StepError&)>;

// Runs `step`; for as long as it fails with a busy error the layer's wait (dao::waitWhileBusy:
// the busy message, then OK, as the data session sets it) runs and the step runs again. Any
// other engine or runtime error goes to `otherError`; exceptions that carry no error number pass.
// True when the step ran through. The steps of the database layer already wait this way
// outside a transaction; this is for a step that holds one, which runs again whole.
bool retryWhileBusy(const std::function<void()>& step, const OtherErrorAction& otherError);
// As above, every error other than a busy one passing on to the caller.
void retryWhileBusy(const std::function<void()>& step);

// The message of an error that a procedure tells with its tag: the tag directly followed by the
// number ("Menu.bjfadel   3043"), then, on a line of its own after a blank line, the engine's
// description, so that a full disk or a damaged file is told as what it is.
QString taggedErrorText(const QString& tag, const StepError& error);

// Runs one step of a procedure that handles its own errors (retryWhileBusy): a busy error shows
// kBusyMessage and runs the step again; any other database or runtime error is told with `tag`
// (taggedErrorText, OK only) and ends the program with `exitCode`. Other exceptions pass.
void runDatabaseStep(const QString& tag, const std::function<void()>& step, int exitCode = 0);

}  // namespace biz
