#pragma once
// The import and export wizard's window: three pages over one ExchangeWizard, whose state it
// shows and to which it forwards the buttons, the lists, the path box and the options.

#include "tools/exchange_wizard.h"

#include <QDialog>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QFrame;
class QGroupBox;

namespace biz {
class WorkspaceSession;
}

namespace biz::tools {

class ExchangeWizardWindow : public QDialog {
    Q_OBJECT
public:
    // Shows a new wizard on its welcome page; `enableOpener` runs whenever it closes. The window
    // deletes itself when closed.
    static ExchangeWizardWindow* open(WorkspaceSession& session, std::function<void()> enableOpener);

    ExchangeWizard& wizard() { return wizard_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    ExchangeWizardWindow(WorkspaceSession& session, std::function<void()> enableOpener);
    void build();
    void refresh();
    QFrame* banner(QWidget* page, const QString& heading, const QString& subheading, QLabel** headingLabel,
                   QLabel** subheadingLabel);

    ExchangeWizard wizard_;
    int shownPage_ = -1;
    QFrame* welcomePage_ = nullptr;
    QFrame* operationPage_ = nullptr;
    QFrame* setupPage_ = nullptr;
    QListWidget* operations_ = nullptr;
    QGroupBox* explanationFrame_ = nullptr;
    QLabel* explanation_ = nullptr;
    QLabel* setupHeading_ = nullptr;
    QLabel* setupSubheading_ = nullptr;
    QListWidget* books_ = nullptr;
    QLabel* pathCaption_ = nullptr;
    QLineEdit* path_ = nullptr;
    QPushButton* browse_ = nullptr;
    QGroupBox* rulesFrame_ = nullptr;
    std::array<QRadioButton*, 3> rules_{};
    std::array<QPushButton*, 3> steps_{};  // 《 上一步, 下一步 》, 取消
};

}  // namespace biz::tools
