#pragma once
// The window "数据库修复、压缩": which files a run works on, and its two runs (tools/compaction.h).

#include "data/data_session.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace biz::tools {

class CompactionWindow : public QDialog {
    Q_OBJECT
public:
    explicit CompactionWindow(DataSession& data, QWidget* owner = nullptr);
    static int showModal(DataSession& data, QWidget* owner);

    void run(int index);
    void browse();

private:
    DataSession& data_;
    std::array<QCheckBox*, 4> fileChecks_{};
    QLineEdit* otherFile_ = nullptr;
    QPushButton* browse_ = nullptr;     // 浏览
    std::array<QPushButton*, 2> runs_{};       // 修复, 压缩
    QPushButton* close_ = nullptr;     // 确定
};

}  // namespace biz::tools
