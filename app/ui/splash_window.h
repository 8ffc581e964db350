#pragma once
// The splash window: the program's name, version and notices, and a progress line, standing
// from before the upgrade of the databases until the main window has loaded.

#include <QString>
#include <QWidget>

class QLabel;

namespace biz {

class Session;

class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget* parent = nullptr);
    ~SplashWindow() override;

    // Shows what the start is doing on the progress line, painted at once (the start keeps the
    // event loop waiting until the main window has loaded).
    void showProgress(const QString& text);

    // What tests read and press of the controls.
    struct Probe {
        QLabel* productName;
        QLabel* companyProduct;
        QLabel* version;
        QLabel* copyright;
        QLabel* warning;
        QLabel* progress;  // the progress line
        QLabel* picture;
    };
    Probe probe() const { return {productName_, companyProduct_, version_, copyright_, warning_, progress_, picture_}; }

private:
    QLabel* productName_ = nullptr;
    QLabel* companyProduct_ = nullptr;
    QLabel* version_ = nullptr;
    QLabel* copyright_ = nullptr;
    QLabel* warning_ = nullptr;
    QLabel* progress_ = nullptr;  // the progress line
    QLabel* picture_ = nullptr;
};

// The loaded splash window, or nullptr.
SplashWindow* splashWindow(Session& session);
// The splash window, loaded first when it is not loaded (loading fills its labels).
SplashWindow* loadSplash(Session& session);
// Unloads the splash window when it is loaded: hidden and forgotten at once, deleted once control
// is back in the event loop.
void unloadSplash(Session& session);

}  // namespace biz
