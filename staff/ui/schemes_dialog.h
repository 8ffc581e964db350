#pragma once
// The attendance schemes dialog: the scheme list, the seven day bars drawn with the mouse, the
// fourteen time boxes and the five commands, over AttendanceSchemes.

#include "staff/attendance_schemes.h"

#include <QDialog>
#include <QWidget>

class QListWidget;
class QLabel;
class QTimeEdit;

namespace biz {

// The seven strips and their bars; it paints the model and forwards the mouse to it.
class SchemeStrips : public QWidget {
    Q_OBJECT
public:
    explicit SchemeStrips(AttendanceSchemes& model, QWidget* parent = nullptr);
    // The pixel point of day d at a strip position in twips from the strip's left edge.
    QPoint pointAt(int day, double x) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int dayAt(int y) const;
    double stripX(int px) const;
    AttendanceSchemes& model_;
    int pressedDay_ = -1;
};

class SchemesDialog : public QDialog {
    Q_OBJECT
public:
    SchemesDialog(dao::Database& business, QWidget* parent = nullptr);
    AttendanceSchemes& model() { return model_; }

    struct Probe {
        const SchemesDialog* window;
        SchemeStrips* strips() const { return window->strips_; }
        QTimeEdit* box(int index) const { return window->boxes_[index]; }
    };
    Probe probe() const { return {this}; }

protected:
    // A key that changes a time box's time (not Tab or Shift+Tab leaving it, nor a modifier
    // pressed alone) shows its day's bar first, so that the hour typed moves only its own end of
    // the day.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showModel();
    AttendanceSchemes model_;
    QListWidget* list_ = nullptr;
    QLabel* shown_ = nullptr;
    SchemeStrips* strips_ = nullptr;
    QTimeEdit* boxes_[14] = {};
    bool showing_ = false;
};

}  // namespace biz
