#pragma once
// The replaceable service behind what the forms runtime and the operating system gave the
// program: held by the session (platform/platform_session.h), reached through the shorthands of
// platform/platform.h.

#include <QString>

class QPagedPaintDevice;

namespace platform {

// Mouse pointer shapes the program sets.
// Busy is the hourglass; ArrowBusy the arrow with hourglass (work goes on, clicks still count).
enum class Pointer { Default, Busy, Arrow, IBeam, Cross, ArrowBusy };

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
    // The program's one page printer, as the set-up dialog left it (printer, paper, orientation,
    // or a PDF file); nullptr while there is nothing to print on (no printer installed and no
    // file chosen).
    virtual QPagedPaintDevice* pagePrinter() = 0;
    // The PDF file the page printer writes; empty when it prints on paper (or has nothing to
    // print on).
    virtual QString pagePrinterFile() = 0;
    // The printer set-up dialog (printer, paper, orientation; no page range) on the page printer.
    // False when cancelled; the printer then keeps what it had.
    virtual bool printSetup() = 0;
};

}  // namespace platform
