#pragma once
// The program's application object: an exception that reaches Qt's event loop from any event
// handler goes to the unhandled-error path (the runtime's message, then the end of the program)
// instead of escaping into Qt.

#include <QApplication>
#include <functional>

namespace biz {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// One delivery of an event as Application::notify runs it: `deliver`'s answer, or, when it
// throws, the unhandled-error path (platform::ProgramEnded passes unchanged).
bool deliverEndingOnError(const std::function<bool()>& deliver);

}  // namespace biz
