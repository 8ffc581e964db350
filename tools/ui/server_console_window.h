#pragma once
// The server console "ServerMain": shown after log-in in place of the main window on a station
// that runs as the server. A timer drives the check of the exclusive-use request
// (tools/server_console.h); the server settings window "选项" keeps the interval and the limit
// in minutes. The banner is drawn once, frame by frame, when the console opens.

#include "data/app_state.h"

#include <QDialog>
#include <QMainWindow>
#include <QPointer>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace dao {
class Database;
}

namespace biz::tools {

class ExclusiveRequestWatch;
class ServerConsoleWindow;

// What the console's menus open, given by the program.
class ServerConsoleNeighbours {
public:
    virtual ~ServerConsoleNeighbours() = default;
    virtual void showImportExport() = 0;
    // Shows the log-in dialog; false when nobody logged in.
    virtual bool logOnAsOther() = 0;
    virtual bool userHasRight(const QString& right) = 0;
    virtual void showStaffManager() = 0;
    virtual void showOptions() = 0;
    virtual void showAbout(QWidget* owner) = 0;
};

// The server settings window: the check interval (hundredths of a second) and the limit in minutes.
class ServerSettingsWindow : public QDialog {
    Q_OBJECT
public:
    ServerSettingsWindow(dao::Database& db, ServerConsoleWindow& console);

    // Reads the rows (adding missing ones), fills the boxes and applies them.
    void load();
    void apply();
    // The limit in minutes as the box holds it.
    QString minutes() const;

    // What tests read and set of the window's controls.
    struct Probe {
        QLineEdit* minutes;
        std::array<QPushButton*, 3> buttons;  // 确定 取消 应用
    };
    Probe probe() { return {minutes_, buttons_}; }

protected:
    void reject() override;

private:
    dao::Database& db_;
    ServerConsoleWindow& console_;
    QLineEdit* interval_ = nullptr;
    QLineEdit* minutes_ = nullptr;
    std::array<QPushButton*, 3> buttons_{};  // 确定 取消 应用
};

class ServerConsoleWindow : public QMainWindow {
    Q_OBJECT
public:
    ServerConsoleWindow(dao::Database& db, const AppState& state, ServerConsoleNeighbours& neighbours);
    ~ServerConsoleWindow() override;

    // Sets the check interval in milliseconds; 0 stops the checks.
    void setCheckInterval(int ms);
    ExclusiveRequestWatch& watch() { return *watch_; }
    // One check, as the timer's tick runs it.
    void check();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    class Banner;
    ServerSettingsWindow& settingsWindow();
    void buildMenus();

    dao::Database& db_;
    const AppState& state_;
    ServerConsoleNeighbours& neighbours_;
    ExclusiveRequestWatch* watch_;
    QTimer* timer_;
    int interval_ = 100;
    Banner* banner_;
    QLabel* status_;
    QPointer<ServerSettingsWindow> settings_;
};

}  // namespace biz::tools
