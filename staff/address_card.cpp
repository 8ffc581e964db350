/*
 * Holds the texts of one staff member's card boxes and keeps them in the member's Zhi2Yuan2 row. A
 * box's column name is built from its control, its index and a tag, which for the address and
 * e-mail boxes is the kind now picked. Reading and writing both go through that tag, so picking
 * another kind points the same boxes at other columns and refills them. A change is written at
 * once, and its column is added to the table on first use.
 */
#include "staff/address_card.h"

#include "platform/platform.h"

namespace biz {

using runtime::Variant;

namespace {

const QString kTitle = QStringLiteral("职员资料");

std::vector<AddressCardBox> makeBoxes() {
    std::vector<AddressCardBox> boxes;
    // The order fixes the slots that index texts_: Text1 takes 0 to 4, Text2 5 to 9, Text3 10 to
    // 15, Text4 16 to 31 and RichTextBox1 32.
    for (const auto& [control, count] : {std::pair{"Text1", 5}, std::pair{"Text2", 5}, std::pair{"Text3", 6}, std::pair{"Text4", 16}})
        for (int i = 0; i < count; ++i) boxes.push_back({QString::fromLatin1(control), i});
    boxes.push_back({QStringLiteral("RichTextBox1"), -1});
    return boxes;
}

bool isAddressBox(const AddressCardBox& box) { return box.control == QLatin1String("Text2"); }
bool isEmailBox(const AddressCardBox& box) { return box.control == QLatin1String("Text3") && box.index == 4; }

// The phone boxes keep the kinds of the layout.
QString phoneKind(int index) {
    static const QStringList kinds = {QStringLiteral("商务"), QStringLiteral("家庭"), QStringLiteral("商务传真"),
                                      QStringLiteral("移动电话")};
    // An index past the list gives an empty string, so box 5 of Text3 has a column without a tag.
    return kinds.value(index);
}

// The field of a recordset named `name`, compared as the database compares names.
int fieldIndex(dao::Recordset& rs, const QString& name) {
    const QStringList names = rs.FieldNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void addCardColumn(dao::Database& db, const QString& column) {
    dao::TableDef def = db.TableDefs().Item(QStringLiteral("Zhi2Yuan2"));
    // Lets setText call this before each write: a column that exists is left as it is.
    if (def.HasField(column)) return;
    dao::FieldDef f = def.CreateField(column, dao::dbMemo);
    f.Attributes = dao::dbVariableField;
    f.DefaultValue = QString();
    f.OrdinalPosition = 1;
    f.Required = false;
    f.ValidationRule = QString();
    f.ValidationText = QStringLiteral(" ");
    def.AppendField(f);
}

}  // namespace

const std::vector<AddressCardBox>& addressCardBoxes() {
    static const std::vector<AddressCardBox> boxes = makeBoxes();
    return boxes;
}

// Box 1 of Text2 under "家庭" gives "Text2(1)家庭"; the rich text box, with index -1 and no tag, gives
// "RichTextBox1(-1)". Stored data is found by these names, so changing the format would cut it
// off.
QString AddressCardColumn(const AddressCardBox& box, const QString& tag) {
    return QStringLiteral("%1(%2)%3").arg(box.control).arg(box.index).arg(tag);
}

const QStringList& addressKinds() {
    static const QStringList kinds = {QStringLiteral("商务"), QStringLiteral("家庭"), QStringLiteral("其它")};
    return kinds;
}

const QStringList& emailKinds() {
    static const QStringList kinds = {QStringLiteral("电子邮件"), QStringLiteral("电子邮件2"), QStringLiteral("电子邮件3")};
    return kinds;
}

AddressCard::AddressCard(dao::Database& business, QString staffNo, QObject* parent)
    : QObject(parent), business_(business), staffNo_(std::move(staffNo)), addressKind_(addressKinds().first()),
      emailKind_(emailKinds().first()) {
    // texts_ needs one entry per box before fill runs, because fill assigns by slot. If the row
    // can't be read, the boxes stay empty.
    for (qsizetype i = 0; i < qsizetype(addressCardBoxes().size()); ++i) texts_ << QString();
    std::vector<int> all;
    for (int i = 0; i < int(addressCardBoxes().size()); ++i) all.push_back(i);
    fill(all, QString());
}

int AddressCard::slot(const AddressCardBox& box) const {
    const auto& boxes = addressCardBoxes();
    for (int i = 0; i < int(boxes.size()); ++i)
        if (boxes[i] == box) return i;
    return -1;
}

QString AddressCard::text(const AddressCardBox& box) const { return texts_.value(slot(box)); }

QString AddressCard::tag(const AddressCardBox& box) const {
    if (isAddressBox(box)) return addressKind_;
    // Must come before the general Text3 test, which would otherwise treat the e-mail box as a
    // phone box.
    if (isEmailBox(box)) return emailKind_;
    if (box.control == QLatin1String("Text3")) return phoneKind(box.index);
    return QString();
}

// Reloads the given slots from one read of the row. A column not yet created counts like a null
// value and shows as `blank`. False means no row was read and texts_ is unchanged.
bool AddressCard::fill(const std::vector<int>& which, const QString& blank) try {
    auto rs = business_.OpenRecordset(QStringLiteral("Select * From Zhi2Yuan2 Where T20 = ?"), dao::dbOpenSnapshot, 0,
                                      {Variant(staffNo_)});
    if (rs->Eof()) return false;
    for (int s : which) {
        const AddressCardBox& box = addressCardBoxes()[s];
        const int field = fieldIndex(*rs, AddressCardColumn(box, tag(box)));
        const Variant value = field < 0 ? Variant::null() : rs->Fields(field).Value();
        texts_[s] = value.isNull() || value.isEmpty() ? blank : value.displayText();
    }
    return true;
} catch (const dao::DaoError&) {
    // An unreadable row shows as none: the boxes keep what they show, and a later change says
    // whether the row can be written.
    return false;
}

bool AddressCard::setText(const AddressCardBox& box, const QString& text) {
    const int s = slot(box);
    if (s < 0) return false;
    // The text is kept before the database is touched, so text() returns it even when the row is
    // missing or the write fails.
    texts_[s] = text;
    const QString column = AddressCardColumn(box, tag(box));
    try {
        auto rs = business_.OpenRecordset(QStringLiteral("Select T20 From Zhi2Yuan2 Where T20 = ?"), dao::dbOpenSnapshot, 0,
                                          {Variant(staffNo_)});
        if (rs->Eof()) return true;  // not stored yet: the staff dialog's "确定" makes the row
        // Closes the snapshot on Zhi2Yuan2 before the table's definition is changed.
        rs->Close();
        addCardColumn(business_, column);
        // A column name can't be passed as a parameter, so it goes into the statement through
        // SqlName, while the text and staff number are bound. An emptied box is stored as one
        // space.
        business_.Execute(QStringLiteral("Update Zhi2Yuan2 Set %1 = ? Where T20 = ?").arg(dao::SqlName(column)),
                          dao::dbFailOnError, {Variant(text.isEmpty() ? QStringLiteral(" ") : text), Variant(staffNo_)});
        return true;
    } catch (const dao::DaoError& e) {
        platform::MsgBox(QStringLiteral("资料未能保存（%1）：%2").arg(e.number()).arg(e.description()),
                         platform::vbOKOnly | platform::vbExclamation, kTitle);
        return false;
    }
}

void AddressCard::pickAddressKind(const QString& kind) {
    // Set before fill, which builds the column names from it: after "家庭" is picked, box 0 reads
    // "Text2(0)家庭" instead of "Text2(0)商务". Boxes with nothing stored under the new kind show one
    // space.
    addressKind_ = kind;
    std::vector<int> which;
    for (int i = 0; i < 5; ++i) which.push_back(slot({QStringLiteral("Text2"), i}));
    fill(which, QStringLiteral(" "));
    emit refilled();
}

void AddressCard::pickEmailKind(const QString& kind) {
    emailKind_ = kind;
    // Only slot 14 depends on the e-mail kind, so the phone boxes keep their texts.
    fill({slot({QStringLiteral("Text3"), 4})}, QStringLiteral(" "));
    emit refilled();
}

}  // namespace biz
