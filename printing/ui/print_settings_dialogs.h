#pragma once
// The two print settings dialogs, thin views over their models: the report settings (报表设置,
// which fields print for a kind's header block and lines, or a query's grids) and the receipt
// settings (微打设置, the receipt printer's layout per kind and its port). The models load and save
// the settings rows; the dialogs only show them and pass the user's edits on.

#include "printing/receipt_layout_settings.h"
#include "printing/report_field_settings.h"

#include <QDialog>

class QComboBox;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace biz {

class PrintOption : public QDialog {
    Q_OBJECT
public:
    explicit PrintOption(const DataSession& data, QWidget* parent = nullptr);

    // What tests read and press of the controls.
    struct Probe {
        QRadioButton* const* parts;  // 报表标头, 报表明细字段
        QComboBox* const* names;  // header names, line names
        QListWidget* allFields;
        QListWidget* selectedFields;
        QPushButton* addOne;
        QPushButton* addAll;
        QPushButton* removeOne;
        QPushButton* removeAll;
        QPushButton* up;
        QPushButton* down;
        QPushButton* const* buttons;  // 确定, 取消, 微打设置
    };
    Probe probe() const {
        return {parts_, names_, allFields_, selectedFields_, addOne_, addAll_, removeOne_, removeAll_, up_, down_, buttons_};
    }

    // Saves what is shown, then shows the row of the name in Combo1(index).
    void Combo1_Click(int index);
    void Command1_Click(int index);

    const ReportFieldSettings& settings() const { return settings_; }

    // Modal, owned by `owner`.
    static void showModal(const DataSession& data, QWidget* owner);

public Q_SLOTS:
    void reject() override;

private:
    QRadioButton* parts_[2] = {};  // 报表标头, 报表明细字段
    QComboBox* names_[2] = {};  // header names, line names
    QListWidget* allFields_ = nullptr;
    QListWidget* selectedFields_ = nullptr;
    QPushButton* addOne_ = nullptr;
    QPushButton* addAll_ = nullptr;
    QPushButton* removeOne_ = nullptr;
    QPushButton* removeAll_ = nullptr;
    QPushButton* up_ = nullptr;
    QPushButton* down_ = nullptr;
    QPushButton* buttons_[3] = {};  // 确定, 取消, 微打设置

    void option1Click(int index);
    void showLists();
    const DataSession& data_;
    ReportFieldSettings settings_;
    bool showing_ = false;
};

class PrintOption_1 : public QDialog {
    Q_OBJECT
public:
    explicit PrintOption_1(const DataSession& data, QWidget* parent = nullptr);

    // What tests read and press of the controls.
    struct Probe {
        QComboBox* const* choices;  // columns 1 to 3, the kind, the footer field to add
        QListWidget* const* lists;  // header texts, footer fields
        QPushButton* const* add;
        QPushButton* const* remove;
        QPushButton* const* up;
        QPushButton* const* down;
        QComboBox* port;  // port
    };
    Probe probe() const { return {choices_, lists_, add_, remove_, up_, down_, port_}; }

    // Saves the kind shown, then shows the kind chosen in the kind box.
    void Combo1_Click(int index);
    void cmdAdd_Click(int index);
    void cmdDelete_Click(int index);
    void cmdUp_Click(int index);
    void cmdDown_Click(int index);
    void SetListButtons(int index);

    const ReceiptLayoutSettings& settings() const { return settings_; }

public Q_SLOTS:
    // Closing it in any way (the close box, Esc) saves what it shows.
    void done(int result) override;

private:
    QComboBox* choices_[5] = {};  // columns 1 to 3, the kind, the footer field to add
    QListWidget* lists_[2] = {};  // header texts, footer fields
    QPushButton* add_[2] = {};
    QPushButton* remove_[2] = {};
    QPushButton* up_[2] = {};
    QPushButton* down_[2] = {};
    QComboBox* port_ = nullptr;  // port
    // What the boxes show goes into the model before it saves.
    void takeBoxes();
    void showKind();
    void showList(int index, int current);
    QStringList& listOf(int index);
    ReceiptLayoutSettings settings_;
    bool saved_ = false;
};

}  // namespace biz
