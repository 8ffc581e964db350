#include "platform/termination.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// The pipe from the signal handler to the event loop: written in the handler, the one thing
// there that is safe, and read where anything may run.
int g_pipe[2] = {-1, -1};

extern "C" void noteTermination(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);  // a full pipe holds a request already
    errno = saved;
}

struct Termination {
    std::function<void()> handler;
    bool running = false;
    QSocketNotifier* notifier = nullptr;
};

Termination& termination() {
    static Termination t;
    return t;
}

void runHandler() {
    char bytes[64];
    while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
    Termination& t = termination();
    if (t.running || !t.handler) return;
    t.running = true;
    const std::function<void()> handler = t.handler;
    struct Done {
        Termination& t;
        ~Done() { t.running = false; }
    } done{t};
    handler();
}

}  // namespace

void onTerminationRequest(std::function<void()> handler) {
    Termination& t = termination();
    t.handler = std::move(handler);
    if (t.notifier) return;
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    t.notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(t.notifier, &QSocketNotifier::activated, t.notifier, [] { runHandler(); });
    struct sigaction action {};
    action.sa_handler = noteTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

}  // namespace platform
