#pragma once
// What the forms runtime and the operating system gave the program, behind one replaceable
// service held by the session (platform/platform_session.h), so that tests can script answers
// and observe what was shown.

#include "platform/services.h"

#include <QString>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <exception>
#include <functional>

namespace platform {

// Buttons, icons and flags of a message box, with the original values.
enum MsgBoxStyle {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
    vbApplicationModal = 0,
    vbSystemModal = 4096,
};

// Answers of a message box.
enum MsgBoxResult { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// Thrown by EndProgram when the service does not really exit (tests); the production service
// never throws it, it ends the process.
class ProgramEnded : public std::exception {
public:
    explicit ProgramEnded(int code = 0) : code_(code) {}
    const char* what() const noexcept override { return "program ended"; }
    // The exit code EndProgram was given.
    int code() const { return code_; }

private:
    int code_ = 0;
};

// The services in use in the current session (PlatformSession::services): the ones a test
// set on its session, else the standing ones the program's main handed over.
Services& services();

// Shorthands used across the system. An empty title means the program's title, as the
// original message and input boxes did.
int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString());
QString InputBox(const QString& prompt, const QString& title = QString(),
                 const QString& defaultText = QString(), bool* ok = nullptr);
QString OpenFileName(const QString& title, const QString& dir = QString(),
                     const QString& filter = QString());
QString SaveFileName(const QString& title, const QString& dir = QString(),
                     const QString& filter = QString());
void Beep();
void DoEvents();
[[noreturn]] void EndProgram(int code = 0);
void SetPointer(Pointer p);
QPagedPaintDevice* PagePrinter();
QString PagePrinterFile();
bool PrintSetup();

// Cleanups run by EndProgram before the process exits (close databases, release the lock), kept
// by the session (PlatformSession::addEndHandler). They run last registered first; one that
// throws does not stop the others.
void addEndHandler(std::function<void()> handler);
// Runs and forgets the session's handlers (EndProgram does it; a handler that ends the program
// again finds none left).
void runEndHandlers();

// The answers a button set offers, in the order of its buttons (vbYesNoCancel: Yes, No, Cancel).
QList<int> msgBoxAnswers(int buttons);
// The answer of the button that is the default by the flags (vbDefaultButton2 on vbYesNo: No);
// a default button beyond the set falls back to the first.
int msgBoxDefaultAnswer(int buttons);
// The answer that Esc and the close box give, 0 when the set has none (vbYesNo, vbAbortRetryIgnore).
int msgBoxEscapeAnswer(int buttons);

// A file filter in the original form ("位图(*.bmp)|*.bmp|所有文件|*.*") in Qt's form.
QString qtFileFilter(const QString& pipedFilter);

}  // namespace platform
