#pragma once
// The import and export wizard's window: three pages over one ExchangeWizard, whose state it
// shows and to which it forwards the buttons, the lists, the path box and the options.

#include "tools/exchange_wizard.h"

#include <QDialog>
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

    // ---- controls, named as the program addresses them
    QFrame* Picture1 = nullptr;  // the welcome page
    QFrame* Frame1 = nullptr;    // the operation page
    QFrame* Frame3 = nullptr;    // the set-up page
    QListWidget* List1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QListWidget* List2 = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command2 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QRadioButton* Option[3] = {};
    QPushButton* Command1[3] = {};  // 《 上一步, 下一步 》, 取消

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
};

}  // namespace biz::tools
