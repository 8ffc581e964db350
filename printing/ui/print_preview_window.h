#pragma once
// The print preview: one modeless window that shows the pages of the print spool one at a time,
// drawn to scale at a chosen zoom. From it the user pages through the printout, zooms, scrolls
// and pans, opens the print dialog or the printer set-up, and closes it, which starts an empty
// spool. Its state (pages, zoom, drawing scale) is the engine's PreviewPages model; the window
// shows and edits it.
//
// Sizes are twips of the window, converted at the widget boundary; the page picture's own
// coordinates are twips of the page.

#include "printing/preview_pages.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QSizeF>
#include <QWidget>

class QComboBox;
class QLabel;
class QScrollBar;
class QToolButton;

namespace biz {

class PrintingSession;

class PrintPreviewWindow;

// The page picture: keeps what was drawn on it and passes mouse presses and releases on the
// page to the window.
class PreviewPicture : public QWidget {
    Q_OBJECT
public:
    PreviewPicture(PrintPreviewWindow* window, QWidget* parent);
    QImage image;
    // Device pixels per twip of the page, as last drawn.
    double scale = 1.0 / 15.0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPoint pagePoint(QPointF position) const;
    PrintPreviewWindow* window_;
};

class PrintPreviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit PrintPreviewWindow(PrintingSession& session, QWidget* parent = nullptr);
    ~PrintPreviewWindow() override;

    // Buttons in the order of their places: 刷新, 放大, 缩小, 打印, 打印机选项, 页首, 上一页,
    // 下一页, 最后一页, 帮助, 关闭.
    enum Command { Refresh, ZoomIn, ZoomOut, Print, PrinterSetup, FirstPage, PreviousPage, NextPage,
                   LastPage, Help, CloseWindow };

    // What tests read and press of the controls.
    struct Probe {
        QWidget* toolStrip;
        QList<QToolButton*> buttons;  // by Command
        QComboBox* zoom;
        QComboBox* pages;
        QWidget* statusStrip;
        QLabel* pageShown;
        QLabel* pageCount;
        QLabel* zoomShown;
        PreviewPicture* picture;
        QScrollBar* hScroll;
        QScrollBar* vScroll;
    };
    Probe probe() const {
        return {toolStrip_, buttons_, zoom_, pages_, statusStrip_, pageShown_, pageCount_, zoomShown_, picture_, hScroll_, vScroll_};
    }

    // Draws the selected page at the zoom in force from the page's top-left corner.
    void MostraPagina();
    // Draw the selected page at the offset of the scroll bars.
    void SistemaHBAR();
    void SistemaVBAR();
    // Draws the selected page with the picture moved to (-left, -top) (window twips), then sets
    // the scroll bars' ranges and the status strip.
    void RenderPreviewPage(int left, int top);
    void UpdatePreviewStatus();
    void Cmd_Click(int index);

    // What MostraPagina last asked of the picture, in window twips (A4 at 100 %: 11907 x 16839.9).
    QSizeF requestedPictureSize() const { return requested_; }
    // The picture's size as the screen gives it (whole pixels), in window twips.
    QSizeF pictureSize() const;
    // The page as last drawn.
    const QImage& pageImage() const;
    // Drawings made so far (every RenderPreviewPage).
    int drawings() const { return drawings_; }
    // The picture's offset from the top-left of its view, in window twips (scroll bar positions
    // as last drawn).
    QPoint pictureOffset() const { return offset_; }

    // Loads the window as a print job's preview: size and place on the screen, zoom 100, shown
    // and focused.
    void load();
    bool isClosing() const { return closing_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* toolStrip_ = nullptr;  // the toolbar strip

    QList<QToolButton*> buttons_;   // the eleven buttons, by Command
    QComboBox* zoom_ = nullptr;  // the zoom list, "25" to "200"
    QComboBox* pages_ = nullptr;  // the page list
    QWidget* statusStrip_ = nullptr;  // the status strip
    QLabel* pageShown_ = nullptr;  // page shown
    QLabel* pageCount_ = nullptr;  // number of pages
    QLabel* zoomShown_ = nullptr;  // zoom, "100%"
    PreviewPicture* picture_ = nullptr;  // the page picture
    QScrollBar* hScroll_ = nullptr;
    QScrollBar* vScroll_ = nullptr;

    friend class PreviewPicture;
    // The key table; true when the key was one of it.
    bool handleKey(int keyCode);
    void layoutControls(bool placePicture);
    void pictureMousePressed(QPoint twips);
    void pictureMouseReleased(QPoint twips);
    void scrollBy(QScrollBar* bar, int delta);
    void fillPageList();
    int toolbarHeight() const;

    QSizeF requested_;
    QPoint offset_;
    int drawings_ = 0;
    bool closing_ = false;
    bool hTag_ = false;  // true while a pan sets the positions: their changes do not redraw
    bool vTag_ = false;
    PrintingSession& session_;
    QPoint move1_;       // where a mouse button went down on the page (page twips)
    QPoint move2_;       // where it came up
    QWidget* view_ = nullptr;
};

// The preview window as the spool engine sees it: one window at a time, made when shown and
// gone when closed.
class PreviewWindowHost : public PreviewHost {
public:
    explicit PreviewWindowHost(PrintingSession& session) : session_(session) {}
    bool isPreviewOpen() const override;
    bool showPreview() override;
    void closePreview() override;
    struct Probe {
        PrintPreviewWindow* window;  // the open window, or nullptr
    };
    Probe probe() const { return {window_.data()}; }

private:
    PrintingSession& session_;
    QPointer<PrintPreviewWindow> window_;
};

// The session's own host, which the application sets on that session.
PreviewWindowHost& previewWindowHost(PrintingSession& session);

}  // namespace biz
