#pragma once
// The tip of the day: one line of a text file shown at random. No menu opens it.

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;

namespace biz {

class TipDialog : public QDialog {
    Q_OBJECT
public:
    explicit TipDialog(QWidget* parent = nullptr);

    // The folder that holds TIPOFDAY.TXT: the program file's folder unless set before Form_Load.
    QString tipFolder;

    // Load: with the per-user setting "Show Tips at Startup" at 0 the dialog closes at once and
    // the answer is false; otherwise the box is ticked and a random tip of the file shown (or
    // the text that tells how to make the file).
    bool Form_Load();
    // Loads the tips (one per line, empty lines included) and shows a random one; false for an
    // empty name or a file that does not exist.
    bool LoadTips(const QString& fileName);
    // Shows the current tip; nothing changes while there are no tips.
    void DisplayCurrentTip();

    void cmdNextTip_Click();
    void chkLoadTipsAtStartup_Click();
    void cmdOK_Click();

    const QStringList& tips() const { return tips_; }
    int currentTip() const { return current_; }

    // What tests read and press of the controls.
    struct Probe {
        QLabel* page;
        QLabel* heading;
        QLabel* tipText;
        QCheckBox* showAtStartup;
        QPushButton* nextTip;
        QPushButton* ok;
    };
    Probe probe() const { return {page_, heading_, tipText_, showAtStartup_, nextTip_, ok_}; }

private:
    QLabel* page_ = nullptr;
    QLabel* heading_ = nullptr;
    QLabel* tipText_ = nullptr;
    QCheckBox* showAtStartup_ = nullptr;
    QPushButton* nextTip_ = nullptr;
    QPushButton* ok_ = nullptr;

    void nextTip();

    QStringList tips_;
    int current_ = 0;  // from 1; 0 before the first tip
};

// The per-user setting of the tip dialog: application name = the program file's name, section
// "Options".
inline const QString kTipSection = QStringLiteral("Options");
inline const QString kTipStartupKey = QStringLiteral("Show Tips at Startup");

}  // namespace biz
