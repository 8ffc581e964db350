#pragma once
// The staff properties dialog: shows a StaffForm in its boxes and hands it to saveStaffForm on
// "确定". A click on the photo frame chooses a picture file.

#include "staff/staff_editor.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace biz {

class StaffPropertiesDialog : public QDialog {
    Q_OBJECT
public:
    StaffPropertiesDialog(dao::Database& business, StaffForm form, QWidget* parent = nullptr);

    // The boxes as a form.
    StaffForm form() const;
    void save();
    void choosePhoto();

    // What tests read and set of the dialog's controls.
    struct Probe {
        std::array<QLineEdit*, 5> boxes;  // 0 number, 1 full name, 2 description, 3 password, 4 confirmation
    };
    Probe probe() const { return {text1_}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPhoto(const QByteArray& bytes);

    dao::Database& business_;
    StaffForm form_;
    std::array<QLineEdit*, 5> text1_{};
    QCheckBox* check1_[4] = {};
    QComboBox* groupBox_ = nullptr;
    QComboBox* schemeBox_ = nullptr;
    QLabel* photo_ = nullptr;
};

}  // namespace biz
