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

    QLabel* Picture1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblTipText = nullptr;
    QCheckBox* chkLoadTipsAtStartup = nullptr;
    QPushButton* cmdNextTip = nullptr;
    QPushButton* cmdOK = nullptr;

private:
    void nextTip();

    QStringList tips_;
    int current_ = 0;  // from 1; 0 before the first tip
};

// The per-user setting of the tip dialog: application name = the program file's name, section
// "Options".
inline const QString kTipSection = QStringLiteral("Options");
inline const QString kTipStartupKey = QStringLiteral("Show Tips at Startup");

}  // namespace biz
