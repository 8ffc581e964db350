#include "masters/goods_class_records.h"

#include "runtime/functions.h"

#include <algorithm>

namespace biz {

namespace {

QString textOf(const runtime::Variant& v) { return v.isNull() || v.isEmpty() ? QString() : v.toString(); }

}  // namespace

qint64 GoodsClassRecords::addPlaceholder(qint64 parent) {
    auto rs = db_.OpenRecordset(QStringLiteral("Select * From Shang1Pin3Fen1Lei4 Where NoS = 0"), dao::dbOpenDynaset);
    rs->AddNew();
    rs->SetValue(QStringLiteral("Index"), parent == 0 ? kNewTopClassCode : kNewChildClassCode);
    rs->SetValue(QStringLiteral("Name"), parent == 0 ? kNewTopClassName : kNewChildClassName);
    rs->SetValue(QStringLiteral("Index_ID"), runtime::Variant(double(parent)));
    rs->Update();
    // The row just appended, not the table's last one: another station may append at the same time.
    rs->SetBookmark(rs->LastModified());
    return qint64(rs->Value(QStringLiteral("NoS")).toDouble());
}

std::optional<GoodsClassRow> GoodsClassRecords::read(qint64 nos) const {
    auto rs = db_.OpenRecordset(QStringLiteral("Select NoS, [Index], Name, Index_ID From Shang1Pin3Fen1Lei4 Where NoS = ?"),
                                dao::dbOpenSnapshot, 0, {runtime::Variant(double(nos))});
    if (rs->Eof()) return std::nullopt;
    const runtime::Variant parent = rs->Value(QStringLiteral("Index_ID"));
    return GoodsClassRow{nos, textOf(rs->Value(QStringLiteral("Index"))), textOf(rs->Value(QStringLiteral("Name"))),
                         parent.isNull() ? 0 : qint64(parent.toDouble())};
}

bool GoodsClassRecords::write(qint64 nos, const QString& code, const QString& name) {
    const auto row = read(nos);
    if (!row) return false;
    const QString trimmed = runtime::Trim(code);
    bool storeCode = false;
    if (!trimmed.isEmpty()) {
        storeCode = true;
        messages_.beep();
        if (row->isTop()) {
            if (trimmed.size() != 2) {
                messages_.setMessage(QStringLiteral("录入错误！父类中，类标识应为2位。"));
                storeCode = false;
            }
            if (trimmed == QLatin1String("00")) {
                messages_.setMessage(QStringLiteral("错误！类标识不能为‘00’。"));
                storeCode = false;
            }
        } else {
            if (trimmed.size() != 3) {
                messages_.setMessage(QStringLiteral("录入错误！子类中，类标识应为3位。"));
                storeCode = false;
            }
            if (trimmed == QLatin1String("000")) {
                messages_.setMessage(QStringLiteral("错误！类标识不能为‘000’。"));
                storeCode = false;
            }
        }
    } else {
        messages_.setMessage(QString());
    }
    const bool storeName = !runtime::Trim(name).isEmpty();
    if (storeCode)
        db_.Execute(QStringLiteral("Update Shang1Pin3Fen1Lei4 Set [Index] = ? Where NoS = ?"), dao::dbFailOnError,
                    {code, runtime::Variant(double(nos))});
    if (storeName)
        db_.Execute(QStringLiteral("Update Shang1Pin3Fen1Lei4 Set Name = ? Where NoS = ?"), dao::dbFailOnError,
                    {name, runtime::Variant(double(nos))});
    return true;
}

std::optional<bool> GoodsClassRecords::codeTaken(qint64 nos, const QString& code) {
    const QString trimmed = runtime::Trim(code);
    const auto row = read(nos);
    if (!row) return std::nullopt;
    if (trimmed.isEmpty()) return false;
    auto rs = db_.OpenRecordset(QStringLiteral("Select [Index] From Shang1Pin3Fen1Lei4 Where Index_ID = ?"), dao::dbOpenSnapshot,
                                0, {runtime::Variant(double(row->parent))});
    for (; !rs->Eof(); rs->MoveNext()) {
        if (runtime::Trim(textOf(rs->Value(QStringLiteral("Index")))) != trimmed) continue;
        messages_.beep();
        messages_.setMessage(row->isTop() ? QStringLiteral("录入错误！ 父类中，类标识名重复，请重新录入。")
                                          : QStringLiteral("录入错误！ 子类中，类标识名重复，请重新录入。"));
        return true;
    }
    messages_.setMessage(QString());
    return false;
}

bool GoodsClassRecords::goodsMatch(const QString& pattern) const {
    // Leading "?"s, then the plain characters up to the first wildcard: the codes that can match
    // begin with some `lead` characters followed by `fixed`, which bounds them for the code index.
    const QString wildcards = QStringLiteral("*?#[");
    int lead = 0;
    while (lead < pattern.size() && pattern[lead] == QLatin1Char('?')) ++lead;
    int plain = lead;
    while (plain < pattern.size() && !wildcards.contains(pattern[plain])) ++plain;
    const QString fixed = pattern.mid(lead, plain - lead);
    const QString like = QStringLiteral("Select T5 From Shang1Pin3 Where T5 Like ") + dao::SqlQuote(pattern);
    if (fixed.isEmpty()) return !db_.OpenRecordset(like, dao::dbOpenSnapshot)->Eof();
    // Every code that begins with a text sorts from that text up to it followed by the highest
    // character, in the order the database compares texts (and so its index).
    static const QString highest = [] {
        const char32_t c = 0x10FFFF;
        return QString::fromUcs4(&c, 1);
    }();
    const QString ranged = like + QStringLiteral(" And T5 >= ? And T5 <= ?");
    const auto underPrefix = [&](const QString& prefix) {
        return !db_.OpenRecordset(ranged, dao::dbOpenSnapshot, 0, {prefix, prefix + highest})->Eof();
    };
    if (lead == 0) return underPrefix(fixed);
    // Any first characters: each distinct beginning the codes have is found through the index
    // (the smallest code past the previous one) and the codes under it followed by `fixed` are
    // looked up, instead of reading every goods row.
    const QString nextCode = QStringLiteral("Select Top 1 T5 From Shang1Pin3 Where T5 > ? Order By T5");
    auto rs = db_.OpenRecordset(QStringLiteral("Select Top 1 T5 From Shang1Pin3 Where T5 >= '' Order By T5"), dao::dbOpenSnapshot);
    while (!rs->Eof()) {
        const QString code = rs->Fields(0).Value().displayText();
        const QString start = code.left(lead);
        const bool split = std::any_of(start.begin(), start.end(), [](QChar c) { return c.isSurrogate(); });
        // A character outside the basic plane among the first ones: what "?" takes of it is not
        // a whole character, so the pattern is matched the plain way.
        if (split) return !db_.OpenRecordset(like, dao::dbOpenSnapshot)->Eof();
        if (runtime::RTrim(code).size() < lead) {  // too short to begin with `lead` characters
            rs = db_.OpenRecordset(nextCode, dao::dbOpenSnapshot, 0, {code});
            continue;
        }
        if (underPrefix(start + fixed)) return true;
        rs = db_.OpenRecordset(nextCode, dao::dbOpenSnapshot, 0, {start + highest});
    }
    return false;
}

void GoodsClassRecords::remove(qint64 nos) {
    db_.Execute(QStringLiteral("Delete From Shang1Pin3Fen1Lei4 Where NoS = ?"), dao::dbFailOnError, {runtime::Variant(double(nos))});
}

}  // namespace biz
