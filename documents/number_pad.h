#pragma once
// The number pad of the storage-place task: a line of the line grid dropped on another place
// arms it with the line's goods code; the quantity is typed with its thirteen keys (or the
// keyboard), and ending the pad moves that quantity from the place in the bar's first row to the
// place in its second row (MoveStock with the pad's rules), or says why it did not. The state
// lives here; the pad's window shows it, places itself and hands the user's keys and its
// ending over.

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace biz {

class WorkspaceSession;

// The pad's texts.
inline const QString kPadTitle = QStringLiteral("鼠标的数字键盘");
inline const QString kPadPrompt = QStringLiteral("商品数量-右健结束");
inline const QString kPadRefused = QStringLiteral("商品移库不成功! 请您录入商品数量.");
inline const QString kPadCancelled = QStringLiteral("您取消了移库动作？ 或者商品数量不是数字。");

// The pad's size when it opens, twips.
inline constexpr int kPadWidth = 3330;
inline constexpr int kPadHeight = 660;
inline constexpr int kPadKeys = 13;

// The captions of the keys, left to right: ".", "1" to "9", "0", "-", "D".
const QStringList& padKeyCaptions();

// The quantity a typed text stands for: only the number's own shortest text counts ("12", ".5",
// "-3", "-.5"); anything else (empty, "0.5", "05", "1.", "1.50", "1-2", "-", ".") is nothing.
std::optional<double> padQuantity(const QString& text);

// Where the pad's parts lie for a window of `width` x `height` twips.
struct PadLayout {
    QRect prompt;
    QRect text;
    QRect keys[kPadKeys];
};
PadLayout padLayout(int width, int height);

// The pad's top-left corner, twips: the pointer at the top-left corner of key "8", the pad then
// pushed back inside the screen.
QPoint padPosition(QPoint pointer, QSize pad, QSize screen);

class NumberPad {
public:
    // Armed by a drop: the dragged line's goods code, the prompt shown, an empty text.
    void arm(const QString& goodsCode);
    bool armed() const { return !prompt_.isEmpty(); }
    QString prompt() const { return prompt_; }
    QString text() const { return text_; }
    QString goodsCode() const { return goodsCode_; }
    // Typed on the keyboard into the text box.
    void setText(const QString& text) { text_ = text; }

    // A click on key `index` (0 to 12) as the key table says.
    void pressKey(int index);

    // The pad ends (right click, Enter, or the window closing). An armed pad in the
    // storage-place task moves the quantity or refuses the text (message box) or a 0 (beep and
    // message line), then is disarmed; every end reads the line grid again. False when the move
    // failed (MoveStock), the pad left as it was: the caller ends the program. The bar, the line
    // grid and the move are the workspace's.
    bool finish(WorkspaceSession& workspace);

private:
    QString prompt_;
    QString text_;
    QString goodsCode_;
};


}  // namespace biz
