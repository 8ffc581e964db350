#pragma once
// Docked pane: the property bar. One instance per run, created by the main window.

#include <QWidget>

namespace biz {

class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;
};

// The pane of this run, or nullptr before the main window made it (and in tests that need none).
Form1* form1();

}  // namespace biz
