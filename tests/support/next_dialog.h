#pragma once
// Acting on a real modal dialog from a test: the action runs once the next dialog of type T is the
// active modal widget (its exec() has started); a dialog the action leaves open for too long is
// closed, so that a wrong answer fails the test instead of hanging it.

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <functional>

namespace testsupport {

template <class T>
class OnNextDialog {
public:
    explicit OnNextDialog(std::function<void(T*)> action) : action_(std::move(action)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start();
    }
    bool acted() const { return acted_; }
    bool forcedClose() const { return forced_; }

private:
    void tick() {
        T* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog) return;
        if (!acted_) {
            acted_ = true;
            action_(dialog);
        } else if (++ticksAfter_ > 300) {
            forced_ = true;
            dialog->done(0);
        }
    }
    std::function<void(T*)> action_;
    QTimer timer_;
    bool acted_ = false;
    bool forced_ = false;
    int ticksAfter_ = 0;
};

}  // namespace testsupport
