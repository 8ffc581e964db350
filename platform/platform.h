#pragma once
// What the forms runtime and the operating system gave the program, behind one replaceable
// service so that tests can script answers and observe what was shown.

#include <QString>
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

// Thrown by EndProgram when the service does not really exit (tests); production never sees it
// escape, since the production service quits the event loop and exits.
class ProgramEnded : public std::exception {
public:
    const char* what() const noexcept override { return "program ended"; }
};

// Mouse pointer shapes the program sets.
enum class Pointer { Default, Busy, Arrow, IBeam, Cross };

class Services {
public:
    virtual ~Services() = default;

    virtual int msgBox(const QString& prompt, int buttons, const QString& title) = 0;
    // Returns the typed text; `ok` false when cancelled (the original returned "").
    virtual QString inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                             bool* ok) = 0;
    // Empty when cancelled. `filter` in Qt's form ("Databases (*.mdb);;All (*)").
    virtual QString openFileName(const QString& title, const QString& dir, const QString& filter) = 0;
    virtual QString saveFileName(const QString& title, const QString& dir, const QString& filter) = 0;
    virtual void beep() = 0;
    virtual void doEvents() = 0;
    // Ends the program: databases closed, lock released, process exits (production), or
    // recorded and ProgramEnded thrown (tests).
    [[noreturn]] virtual void endProgram(int code) = 0;
    virtual void setPointer(Pointer p) = 0;
};

// The service in use (production by default).
Services& services();
// Installs another service (tests); nullptr restores production. Not owned.
void setServices(Services* s);

// Shorthands used across the system.
int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString());
QString InputBox(const QString& prompt, const QString& title = QString(),
                 const QString& defaultText = QString(), bool* ok = nullptr);
void Beep();
void DoEvents();
[[noreturn]] void EndProgram(int code = 0);
void SetPointer(Pointer p);

// Cleanups run by EndProgram before the process exits (close databases, release the lock).
void addEndHandler(std::function<void()> handler);

}  // namespace platform
