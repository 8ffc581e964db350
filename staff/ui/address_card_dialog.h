#pragma once
// The address card window (职员资料): shows an AddressCard in two tabs and hands every change of
// a box to it; the kind popups beside the address and e-mail boxes pick what those boxes show.

#include "staff/address_card.h"

#include <QDialog>

#include <vector>

class QLabel;
class QMenu;
class QPushButton;
class QWidget;

namespace biz {

class AddressCardDialog : public QDialog {
    Q_OBJECT
public:
    AddressCardDialog(dao::Database& business, const QString& staffNo, QWidget* parent = nullptr);

    AddressCard& card() { return card_; }
    struct Probe {
        const AddressCardDialog* window;
        QWidget* box(const AddressCardBox& b) const { return window->box(b); }
    };
    Probe probe() const { return {this}; }

private:
    // The box's editor: a QLineEdit, or a QPlainTextEdit for the address and résumé boxes. Named
    // "<control>_<index>" ("Text2_3", "RichTextBox1_-1").
    QWidget* box(const AddressCardBox& box) const;
    void showCard();
    void boxEdited(int slot);

    AddressCard card_;
    std::vector<QWidget*> boxes_;
    QLabel* addressLabel_ = nullptr;
    QLabel* emailLabel_ = nullptr;
    QMenu* addressMenu_ = nullptr;
    QMenu* phoneMenu_ = nullptr;
    QMenu* emailMenu_ = nullptr;
    // While the card's texts are put into the boxes their change signals store nothing.
    bool filling_ = false;
};

}  // namespace biz
