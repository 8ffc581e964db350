/*
 * Shows an AddressCard as two tabs of edit boxes and keeps the two in step. boxes_ runs parallel
 * to addressCardBoxes(), so one slot number finds both a widget and the card entry behind it. An
 * edit goes through boxEdited into the card at once; the card's refilled signal goes through
 * showCard back into the boxes, with filling_ set so that the fill is not stored as an edit. The
 * kind menus act on the card, not on the boxes.
 */
#include "staff/ui/address_card_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace biz {

namespace {

// Decides which widget class the constructor creates; boxText and setBoxText depend on there being
// just these two classes.
bool multiLine(const AddressCardBox& box) {
    return box.control == QLatin1String("Text2") || box.control == QLatin1String("RichTextBox1");
}

// Whatever is not a QLineEdit is cast unchecked to QPlainTextEdit, so a third kind of editor would
// need its own branch here and in setBoxText.
QString boxText(QWidget* w) {
    if (auto* line = qobject_cast<QLineEdit*>(w)) return line->text();
    return static_cast<QPlainTextEdit*>(w)->toPlainText();
}

// Equal text is left alone because setting it would move the cursor and drop the undo history of a
// box the user may be typing in.
void setBoxText(QWidget* w, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        if (line->text() != text) line->setText(text);
    } else {
        auto* edit = static_cast<QPlainTextEdit*>(w);
        if (edit->toPlainText() != text) edit->setPlainText(text);
    }
}

// Opens the menu at the button's lower left corner. The index only forms the object name: 0 for
// the address, 1 to 4 for the phones, 5 for the e-mail.
QToolButton* popupButton(QWidget* parent, QMenu* menu, int index) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("Command1_%1").arg(index));
    button->setArrowType(Qt::DownArrow);
    button->setAutoRaise(true);
    QObject::connect(button, &QToolButton::clicked, parent,
                     [button, menu] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
    return button;
}

}  // namespace

AddressCardDialog::AddressCardDialog(dao::Database& business, const QString& staffNo, QWidget* parent)
    : QDialog(parent), card_(business, staffNo) {
    setObjectName(QStringLiteral("ZYAddressList"));
    setWindowTitle(QStringLiteral("职员资料"));
    const auto& all = addressCardBoxes();
    // The slot i is captured by the change handlers, so boxes_ must be filled in exactly the order
    // of addressCardBoxes(), without gaps.
    for (int i = 0; i < int(all.size()); ++i) {
        QWidget* w = nullptr;
        if (multiLine(all[i])) {
            auto* edit = new QPlainTextEdit(this);
            // Tab moves to the next box instead of entering a tab character.
            edit->setTabChangesFocus(true);
            connect(edit, &QPlainTextEdit::textChanged, this, [this, i] { boxEdited(i); });
            w = edit;
        } else {
            auto* line = new QLineEdit(this);
            connect(line, &QLineEdit::textChanged, this, [this, i] { boxEdited(i); });
            w = line;
        }
        w->setObjectName(QStringLiteral("%1_%2").arg(all[i].control).arg(all[i].index));
        boxes_.push_back(w);
    }
    // Usable only once the loop above has filled boxes_. The names passed below must exist in
    // addressCardBoxes(), as box() returns null for others.
    auto at = [this](const char* control, int index) { return box({QString::fromLatin1(control), index}); };

    addressMenu_ = new QMenu(this);
    addressMenu_->setObjectName(QStringLiteral("Menu1"));
    for (const QString& kind : addressKinds())
        addressMenu_->addAction(kind, this, [this, kind] { card_.pickAddressKind(kind); });
    emailMenu_ = new QMenu(this);
    emailMenu_->setObjectName(QStringLiteral("menu3"));
    for (const QString& kind : emailKinds())
        emailMenu_->addAction(kind, this, [this, kind] { card_.pickEmailKind(kind); });
    // The phone kinds are offered as the popup always listed them; each phone box keeps its kind.
    phoneMenu_ = new QMenu(this);
    phoneMenu_->setObjectName(QStringLiteral("Menu2"));
    for (const char* kind : {"助理", "商务", "商务2", "商务传真", "回电话", "车载电话", "单位", "家庭", "家庭2", "家庭传真", "ISDN",
                             "移动电话", "其它", "其它传真", "寻呼机", "主要电话", "无线电话", "电报", "TTY/TDD"})
        phoneMenu_->addAction(QString::fromUtf8(kind))->setEnabled(false);

    // " 常规 "
    auto* general = new QWidget;
    auto* g = new QGridLayout(general);
    const char* nameLabels[5] = {"姓氏(&G):", "名字(&M):", "表示为(&L):", "单位(&Y):", "职务(&J):"};
    int row = 0;
    // Adding a widget to the grid also hands it to the tab page. The buddy lets the letter after
    // "&" in the caption move the focus to the editor, and the label is returned for callers that
    // change its text later.
    auto addRow = [&](QGridLayout* grid, int r, const QString& caption, QWidget* editor, QWidget* extra = nullptr) {
        auto* label = new QLabel(caption);
        label->setBuddy(editor);
        grid->addWidget(label, r, 0);
        grid->addWidget(editor, r, 1);
        if (extra) grid->addWidget(extra, r, 2);
        return label;
    };
    for (int i = 0; i < 5; ++i) addRow(g, row++, QString::fromUtf8(nameLabels[i]), at("Text1", i));
    addressLabel_ = new QLabel(card_.addressKind());
    addressLabel_->setObjectName(QStringLiteral("Label2_0"));
    g->addWidget(addressLabel_, row, 0);
    g->addWidget(popupButton(this, addressMenu_, 0), row++, 2);
    const char* addressLabels[5] = {"邮编(&Z):", "省/自治区(&D):", "城市(&Q):", "街道(&B):", "国家/地区(&U):"};
    for (int i = 0; i < 5; ++i) {
        // The cast holds because multiLine is true for "Text2". Text2_3, the street, gets the
        // height of three lines and the others that of one, plus 12 pixels.
        auto* edit = static_cast<QPlainTextEdit*>(at("Text2", i));
        edit->setFixedHeight(edit->fontMetrics().lineSpacing() * (i == 3 ? 3 : 1) + 12);
        addRow(g, row++, QString::fromUtf8(addressLabels[i]), edit);
    }
    // These captions are read from the card once; showCard refreshes only the address and e-mail
    // labels.
    for (int i = 0; i < 4; ++i)
        addRow(g, row++, card_.tag({QStringLiteral("Text3"), i}), at("Text3", i), popupButton(this, phoneMenu_, i + 1));
    emailLabel_ = addRow(g, row++, card_.emailKind(), at("Text3", 4), popupButton(this, emailMenu_, 5));
    emailLabel_->setObjectName(QStringLiteral("Label2_11"));
    addRow(g, row++, QStringLiteral("Web 页地址(&W):"), at("Text3", 5));
    g->addWidget(new QLabel(QStringLiteral("简历/备注:")), row++, 0, 1, 3);
    g->addWidget(at("RichTextBox1", -1), row++, 0, 1, 3);

    // " 细节 "
    auto* details = new QWidget;
    auto* d = new QGridLayout(details);
    const char* detailLabels[16] = {"部门(&N):", "办公室(&O):", "职业(&P):", "经理姓名(&G):", "助理姓名(&M):", "所管地区(&D):",
                                    "昵称(&K):", "英文称谓:", "中文称谓(&X):", "配偶(&Q):", "生日(&B):", "纪念日(&Y):",
                                    "合同生效日期:", "合同失效日期:", "身份证号:", "担保人及联系方法:"};
    // Starts again at 0 for the second grid. The two headings take rows of their own, so Text4_11
    // is in row 11, Text4_12 in row 13 and Text4_14 in row 16.
    row = 0;
    for (int i = 0; i < 16; ++i) {
        if (i == 12) d->addWidget(new QLabel(QStringLiteral("工作合同设置:")), row++, 0, 1, 2);
        if (i == 14) d->addWidget(new QLabel(QStringLiteral("个人身份设置:")), row++, 0, 1, 2);
        addRow(d, row++, QString::fromUtf8(detailLabels[i]), at("Text4", i));
    }
    // row is now 18, one past the last box; this empty row takes the spare height and keeps the
    // boxes together at the top.
    d->setRowStretch(row, 1);

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    tabs->addTab(general, QStringLiteral(" 常规 "));
    tabs->addTab(details, QStringLiteral(" 细节 "));

    auto* number = new QPushButton(QStringLiteral("职员编号:") + staffNo, this);
    number->setObjectName(QStringLiteral("Command3"));
    number->setAutoDefault(false);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("Command4"));
    ok->setAutoDefault(false);
    // Has nothing to store, since each edit has already been passed to the card.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* foot = new QHBoxLayout;
    foot->addWidget(number);
    foot->addStretch();
    foot->addWidget(ok);
    auto* top = new QVBoxLayout(this);
    top->addWidget(tabs);
    top->addLayout(foot);

    // The card was built before this connection, so the first fill is a direct call.
    connect(&card_, &AddressCard::refilled, this, &AddressCardDialog::showCard);
    showCard();
}

// A linear search by equality; null when the card has no such box.
QWidget* AddressCardDialog::box(const AddressCardBox& b) const {
    const auto& all = addressCardBoxes();
    for (int i = 0; i < int(all.size()); ++i)
        if (all[i] == b) return boxes_[i];
    return nullptr;
}

// The boxes emit their change signals while they are being set, so filling_ must stay true until
// the last one is done.
void AddressCardDialog::showCard() {
    filling_ = true;
    const auto& all = addressCardBoxes();
    for (int i = 0; i < int(all.size()); ++i) setBoxText(boxes_[i], card_.text(all[i]));
    addressLabel_->setText(card_.addressKind());
    emailLabel_->setText(card_.emailKind());
    filling_ = false;
}

void AddressCardDialog::boxEdited(int slot) {
    if (filling_) return;
    card_.setText(addressCardBoxes()[slot], boxText(boxes_[slot]));
}

}  // namespace biz
