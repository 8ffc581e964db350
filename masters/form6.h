#pragma once
// Docked pane: the category and account tree. One instance per run, created by the main window.

#include <QWidget>

namespace biz {

class Form6 : public QWidget {
    Q_OBJECT
public:
    explicit Form6(QWidget* parent = nullptr);
    ~Form6() override;
};

// The pane of this run, or nullptr before the main window made it (and in tests that need none).
Form6* form6();

}  // namespace biz
