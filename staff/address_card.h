#pragma once
// A staff member's address card (职员资料): contact and personal details kept in memo columns of
// his staff row, one column per box and kind ("Text2(3)商务"). There is no save step: a change of
// a box is its save. Filling the boxes at opening and refilling them after a kind is picked write
// nothing, so merely looking at a card never adds a column. A column is added to Zhi2Yuan2 the
// first time a value goes into it.

#include "dao/dao.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

namespace biz {

// One box of the card: its control array and its index in it (-1 for the résumé box).
struct AddressCardBox {
    QString control;
    int index = 0;
    bool operator==(const AddressCardBox&) const = default;
};

// Every box in the order the card fills them: Text1(0..4), Text2(0..4), Text3(0..5),
// Text4(0..15), RichTextBox1.
const std::vector<AddressCardBox>& addressCardBoxes();

// The column of a box under its tag: control, "(", index, ")" and the tag ("Text3(4)电子邮件";
// "Text1(0)" without a tag).
QString AddressCardColumn(const AddressCardBox& box, const QString& tag);

const QStringList& addressKinds();  // 商务, 家庭, 其它
const QStringList& emailKinds();    // 电子邮件, 电子邮件2, 电子邮件3

class AddressCard : public QObject {
    Q_OBJECT
public:
    // The card of the staff member with that number, filled from his row (empty boxes without one).
    AddressCard(dao::Database& business, QString staffNo, QObject* parent = nullptr);

    QString staffNo() const { return staffNo_; }
    QString text(const AddressCardBox& box) const;
    // The kind a box's column is under now: the shown address or e-mail kind, the phone box's
    // own kind, or none.
    QString tag(const AddressCardBox& box) const;
    QString addressKind() const { return addressKind_; }
    QString emailKind() const { return emailKind_; }

    // A box changed by the user: stored at once in its column (an empty text as " "); without a
    // staff row nothing is stored. A failed write is said and false; the box keeps the text.
    bool setText(const AddressCardBox& box, const QString& text);

    // The address boxes (or the e-mail box) show another kind: each is refilled from the column
    // of that kind, a single blank where the column is missing or empty. Without a staff row the
    // texts stay as they are.
    void pickAddressKind(const QString& kind);
    void pickEmailKind(const QString& kind);

signals:
    // Texts or kinds changed other than by setText (a pick); the window shows them again.
    void refilled();

private:
    int slot(const AddressCardBox& box) const;
    // Fills the given boxes from the staff row; `blank` is what a missing column gives. False
    // when there is no row.
    bool fill(const std::vector<int>& which, const QString& blank);

    dao::Database& business_;
    QString staffNo_;
    QString addressKind_, emailKind_;
    QStringList texts_;
};

}  // namespace biz
