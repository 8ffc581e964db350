#pragma once
// The number pad's window: borderless, above every other window, not in the desktop's task bar,
// opened with the pointer on the top-left corner of key "8" and kept on the screen. While it is
// open it holds the mouse: clicks anywhere come to the pad, and only those on its parts act.
// Each key shows its symbol as the pointer over it. A right click on a key, the prompt or the
// text box, or Enter in the text box, ends the pad (the number pad's finish) and closes it;
// closing it any other way ends it too.

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace biz {

class DocumentSession;

class NumberPadWindow : public QWidget {
    Q_OBJECT
public:
    // Shows the session's pad (armed by the drop), creating it the first time.
    static NumberPadWindow* open(DocumentSession& session);
    // The session's pad while it is open; nullptr otherwise.
    static NumberPadWindow* shown(DocumentSession& session);

    // What tests read and press of the pad's parts.
    struct Probe {
        const NumberPadWindow* window;
        QLabel* prompt() const { return window->prompt_; }
        QLineEdit* text() const { return window->text_; }
        QPushButton* key(int index) const;
    };
    Probe probe() const { return {this}; }

    // Lays the parts out from the window's size (Bian4Hua4).
    void layOut();
    // Places the pad at the pointer and takes the mouse (Clip_Open).
    void placeAtPointer();

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    explicit NumberPadWindow(DocumentSession& session);
    void showState();
    void end();
    void giveBackFocus();
    // The part of the pad at a point of the window: a key's index, or -1 for the prompt, -2 for
    // the text box, -3 for none.
    int partAt(const QPoint& at) const;

    QLabel* prompt_ = nullptr;
    QLineEdit* text_ = nullptr;
    QPushButton* keys_[13] = {};
    DocumentSession& session_;
    bool open_ = false;  // opened by a drop and not yet ended
    bool ending_ = false;
    QPointer<QWidget> returnTo_;
};

}  // namespace biz
