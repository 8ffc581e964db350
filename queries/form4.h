#pragma once
// Docked pane: the display pane. One instance per run, created by the main window.

#include <QWidget>

namespace biz {

class Form4 : public QWidget {
    Q_OBJECT
public:
    explicit Form4(QWidget* parent = nullptr);
    ~Form4() override;
};

// The pane of this run, or nullptr before the main window made it (and in tests that need none).
Form4* form4();

}  // namespace biz
