#include "platform/platform_session.h"

#include <QtGlobal>

namespace platform {

namespace {

// What a session without standing services meets: the program's code asks for no user, so a
// dialog here is a session built without the services its run needs.
class NoServices : public Services {
public:
    int msgBox(const QString& prompt, int, const QString&) override { refuse("a message box", prompt); }
    QString inputBox(const QString& prompt, const QString&, const QString&, bool*) override {
        refuse("an input box", prompt);
    }
    QString openFileName(const QString& title, const QString&, const QString&) override {
        refuse("a file dialog", title);
    }
    QString saveFileName(const QString& title, const QString&, const QString&) override {
        refuse("a file dialog", title);
    }
    void beep() override {}
    void doEvents() override {}
    void endProgram(int) override { refuse("the end of the program", QString()); }
    void setPointer(Pointer) override {}
    QPagedPaintDevice* pagePrinter() override { return nullptr; }
    QString pagePrinterFile() override { return QString(); }
    bool printSetup() override { refuse("the printer set-up", QString()); }

private:
    [[noreturn]] static void refuse(const char* what, const QString& text) {
        qFatal("platform::Services: %s (%s) was asked for in a session without services; the "
               "program hands ProductionServices (platform/ui) to its session with "
               "setStandingServices before it starts",
               what, qPrintable(text));
    }
};

}  // namespace

PlatformSession::PlatformSession(const Refs& lower)
    : LowerParts(lower), standing_(std::in_place_type<NoServices>) {}

PlatformSession::~PlatformSession() = default;

void PlatformSession::addEndHandler(std::function<void()> handler) {
    if (handler) endHandlers_.push_back(std::move(handler));
}

void PlatformSession::runEndHandlers() {
    // Taken out first: a handler that ends the program again must not run the list twice.
    std::vector<std::function<void()>> handlers;
    handlers.swap(endHandlers_);
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
        try {
            (*it)();
        } catch (...) {
            // The remaining cleanups still matter (other databases, the lock).
        }
    }
}

}  // namespace platform
