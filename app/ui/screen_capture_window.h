#pragma once
// The screen snapshot: the cover laid over the main window while its panes are rebuilt, so that
// the user sees one clean repaint instead of panes jumping about, and the capture window that
// takes pictures of the window in front or of the whole screen and saves them as bitmap files.

#include <QPixmap>
#include <QRect>
#include <QWidget>

class QAction;
class QLabel;
class QScrollArea;

namespace biz {

class Session;

// The cover: a borderless picture of the main window laid over it. It lives inside
// the main window, on top of everything there, so it covers exactly the window's place without
// the window having to be minimised, and it is never listed as a window of its own.
class RepaintCover : public QWidget {
    Q_OBJECT
public:
    explicit RepaintCover(QWidget* parent = nullptr);

    // Lays the picture over `area` (of the parent) and shows the cover on top.
    void cover(const QPixmap& picture, const QRect& area);
    // The picture the cover shows.
    QPixmap picture() const;

private:
    QLabel* picture_ = nullptr;  // sizes itself to its picture
};

// The capture window "屏幕抓取程序" (ScreenCaptureWindow). Loaded hidden on first use; shown only by its own
// command 我抓我抓我抓抓抓.
class ScreenCaptureWindow : public QWidget {
    Q_OBJECT
public:
    explicit ScreenCaptureWindow(QWidget* parent = nullptr);
    ~ScreenCaptureWindow() override;

    // Copies the window in front of the program (or the whole screen when 屏幕 is ticked or no
    // window of the program is in front) into `target`, which takes the picture's size. A
    // picture that cannot be taken leaves the target as it was.
    void Capture(QLabel* target);
    // Places the picture in the viewport: centred when it fits, scrollable from its top left
    // corner when it does not.
    void SetPicture();
    // 我抓我抓我抓抓抓: a picture into picture_, the window shown in normal state.
    void ICapICap_Click();
    // 储存文件: asks for a file name (title "存储文件", bitmaps) and saves the picture there;
    // cancelling saves nothing. False when nothing was written.
    bool mSaveFile_Click();
    void mScreen_Click();
    void mActiveWindow_Click();

    // What tests read and press of the controls.
    struct Probe {
        QScrollArea* viewport;  // viewport with its scroll bars
        QLabel* picture;
        QAction* screenItem;  // 屏幕
        QAction* activeWindowItem;  // 使用中的窗口 (ticked at load)
        QAction* saveFileItem;  // 储存文件
        QAction* captureItem;  // 我抓我抓我抓抓抓
    };
    Probe probe() const { return {viewport_, picture_, screenItem_, activeWindowItem_, saveFileItem_, captureItem_}; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QScrollArea* viewport_ = nullptr;  // viewport with its scroll bars
    QLabel* picture_ = nullptr;
    QAction* screenItem_ = nullptr;  // 屏幕
    QAction* activeWindowItem_ = nullptr;  // 使用中的窗口 (ticked at load)
    QAction* saveFileItem_ = nullptr;  // 储存文件
    QAction* captureItem_ = nullptr;  // 我抓我抓我抓抓抓
};

// The capture window, loaded hidden the first time it is asked for.
ScreenCaptureWindow* screenCaptureWindow(Session& session);
// Unloads it (the next use loads it again); deleted once control is back in the event loop.
void unloadScreenCaptureWindow(Session& session);

}  // namespace biz
