#pragma once
// A simple web browser window: a toolbar, an address box and the page. Local pages (files of
// the program folder, "C:\..." paths included) are shown in the window; http and https
// addresses are handed to the desktop's browser. Every choice of the main window's item
// "Web 浏览器(&W)" opens another one.

#include <QString>
#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QTextBrowser;
class QTimer;
class QToolBar;

namespace biz {

struct AppState;

class BrowserWindow : public QWidget {
    Q_OBJECT
public:
    // `state`: the run whose program folder local paths lie in.
    explicit BrowserWindow(const AppState& state, QWidget* parent = nullptr);

    // The address loaded first, set before the window is shown (Form_Load); empty loads nothing.
    QString StartingAddress;

    // Load: the window shown, laid out, and the starting address put in the address box and
    // opened.
    void Form_Load();

    // Opens an address: a local page in the window, a web address in the desktop's browser.
    void Navigate(const QString& address);
    // The page shown: its title (or its file name), and its address.
    QString LocationName() const;
    bool Busy() const { return busy_; }

    // Events.
    void tbToolBar_ButtonClick(const QString& key);
    void cboAddress_Click();
    void timTimer_Timer();

    // What tests read and press of the controls.
    struct Probe {
        QToolBar* toolBar;
        QWidget* addressBar;
        QLabel* addressLabel;
        QComboBox* address;
        QTextBrowser* page;
        QTimer* busyTimer;  // busy watch, 5 ms
    };
    Probe probe() const { return {toolBar_, addressBar_, addressLabel_, address_, page_, busyTimer_}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The tool bar button of that key (its object name).
    QAction* button(const QString& key) const;

    QToolBar* toolBar_ = nullptr;
    QWidget* addressBar_ = nullptr;
    QLabel* addressLabel_ = nullptr;
    QComboBox* address_ = nullptr;
    QTextBrowser* page_ = nullptr;
    QTimer* busyTimer_ = nullptr;  // busy watch, 5 ms

    void showMessagePage(const QString& heading, const QString& detail);
    void downloadComplete();
    void takeLocationFromPage();

    const AppState& state_;
    bool busy_ = false;
    QString locationName_;
};

// A new browser window over `owner`, opened on `address` (the main window's item).
BrowserWindow* openBrowserWindow(const AppState& state, QWidget* owner, const QString& address);

}  // namespace biz
