#pragma once
// Docked pane: the task bar. One instance per run, created by the main window.

#include <QWidget>

namespace biz {

class Form2 : public QWidget {
    Q_OBJECT
public:
    explicit Form2(QWidget* parent = nullptr);
    ~Form2() override;
};

// The pane of this run, or nullptr before the main window made it (and in tests that need none).
Form2* form2();

}  // namespace biz
