/*
 * Passes every event delivery through runEndingOnError, carrying the handler's answer back out of
 * the wrapped call.
 */
#include "app/ui/application.h"

#include "data/unhandled_error.h"

namespace biz {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    return deliverEndingOnError([&] { return QApplication::notify(receiver, event); });
}

bool deliverEndingOnError(const std::function<bool()>& deliver) {
    // Stays false if deliver throws before it has answered.
    bool handled = false;
    runEndingOnError([&] { handled = deliver(); });
    return handled;
}

}  // namespace biz
