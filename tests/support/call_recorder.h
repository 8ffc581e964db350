#pragma once
// What the recording doubles of the program's interfaces share: every call recorded by name, in
// order, and what a test's stand-in does on a call.

#include <QHash>
#include <QStringList>
#include <functional>

namespace testsupport {

class CallRecorder {
public:
    // The calls by name; a test may add its own lines between them.
    QStringList calls;
    // What a call does after it is recorded, by its name.
    QHash<QString, std::function<void()>> actions;

protected:
    void clearRecorder() {
        calls.clear();
        actions.clear();
    }
    void record(const QString& call) {
        calls << call;
        run(call);
    }
    // A call recorded with a value under its own line runs the action of its plain name.
    void record(const QString& call, const QString& line) {
        calls << line;
        run(call);
    }

private:
    void run(const QString& call) {
        if (const auto it = actions.constFind(call); it != actions.constEnd() && *it) (*it)();
    }
};

}  // namespace testsupport
