#pragma once
// The splash window: the program's name, version and notices, and a progress line, standing
// from before the upgrade of the databases until the main window has loaded.

#include <QWidget>

class QLabel;

namespace biz {

class Session;

class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget* parent = nullptr);
    ~SplashWindow() override;

    QLabel* lblProductName = nullptr;
    QLabel* lblCompanyProduct = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblCopyright = nullptr;
    QLabel* lblWarning = nullptr;
    QLabel* Label1 = nullptr;  // the progress line
    QLabel* Image2 = nullptr;
};

// The loaded splash window, or nullptr.
SplashWindow* splashWindow(Session& session);
// The splash window, loaded first when it is not loaded (loading fills its labels).
SplashWindow* loadSplash(Session& session);
// Unloads the splash window when it is loaded: hidden and forgotten at once, deleted once control
// is back in the event loop.
void unloadSplash(Session& session);

}  // namespace biz
