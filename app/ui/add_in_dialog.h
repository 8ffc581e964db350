#pragma once
// The add-in dialog with its two buttons. No menu opens it.

#include <QDialog>
#include <QPointer>

class QPushButton;

namespace biz {

class AddInDialog : public QDialog {
    Q_OBJECT
public:
    explicit AddInDialog(QWidget* parent = nullptr);

    // The host the add-in works in; nothing in the system sets it.
    QPointer<QObject> host;

    // "外接程序工作在：" followed by the host's name (nothing while no host is set).
    void OKButton_Click();

    // What tests read and press of the controls.
    struct Probe {
        QPushButton* ok;
        QPushButton* cancel;
    };
    Probe probe() const { return {ok_, cancel_}; }

private:
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace biz
