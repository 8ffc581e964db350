#pragma once
// Docked pane: the function panel. One instance per run, created by the main window.

#include <QWidget>

namespace biz {

class Form3 : public QWidget {
    Q_OBJECT
public:
    explicit Form3(QWidget* parent = nullptr);
    ~Form3() override;
};

// The pane of this run, or nullptr before the main window made it (and in tests that need none).
Form3* form3();

}  // namespace biz
