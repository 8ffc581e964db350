#pragma once
// The About box: the program's title, version and legal notice, a fixed description and the
// button that would start the system information tool.

#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace biz {

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

    // Starts the system information tool or says that it is not available: this platform has
    // no such tool and no registry naming one, so it says "此时系统信息不可用".
    void StartSysInfo();
    // Reads one text value of the system registry. There is no registry here: `result` becomes
    // "" and the answer is false.
    static bool GetKeyValue(long root, const QString& keyName, const QString& valueName, QString& result);

    // What tests read and press of the controls.
    struct Probe {
        QLabel* icon;
        QLabel* title;
        QLabel* version;
        QLabel* description;
        QPlainTextEdit* notice;
        QPushButton* ok;
        QPushButton* sysInfo;
    };
    Probe probe() const { return {icon_, title_, version_, description_, notice_, ok_, sysInfo_}; }

private:
    QLabel* icon_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* version_ = nullptr;
    QLabel* description_ = nullptr;
    QPlainTextEdit* notice_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* sysInfo_ = nullptr;
};

// Shows the About box modally over `owner`.
void showAboutBox(QWidget* owner);

}  // namespace biz
