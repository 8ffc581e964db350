#pragma once
// The window "数据库修复、压缩": which files a run works on, and its two runs (tools/compaction.h).

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace biz::tools {

class CompactionWindow : public QDialog {
    Q_OBJECT
public:
    explicit CompactionWindow(QWidget* owner = nullptr);
    static int showModal(QWidget* owner);

    QCheckBox* Check1[4] = {};
    QLineEdit* Text1 = nullptr;
    QPushButton* Command2 = nullptr;     // 浏览
    QPushButton* Command1[2] = {};       // 修复, 压缩
    QPushButton* Command3 = nullptr;     // 确定

    void run(int index);
    void browse();
};

}  // namespace biz::tools
