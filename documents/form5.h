#pragma once
// Docked pane: the line grid. One instance per run, created by the main window.

#include <QWidget>

namespace biz {

class Form5 : public QWidget {
    Q_OBJECT
public:
    explicit Form5(QWidget* parent = nullptr);
    ~Form5() override;
};

// The pane of this run, or nullptr before the main window made it (and in tests that need none).
Form5* form5();

}  // namespace biz
