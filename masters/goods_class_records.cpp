#include "masters/goods_class_records.h"

#include "runtime/functions.h"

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
    // A pattern that starts with plain characters also bounds the codes from below and above, so
    // that a lookup index of the codes finds them without reading every goods row.
    int plain = 0;
    while (plain < pattern.size() && !QStringLiteral("*?#[").contains(pattern[plain])) ++plain;
    const QString like = QStringLiteral("Select T5 From Shang1Pin3 Where T5 Like ") + dao::SqlQuote(pattern);
    if (plain == 0) return !db_.OpenRecordset(like, dao::dbOpenSnapshot)->Eof();
    const QString prefix = pattern.left(plain);
    auto rs = db_.OpenRecordset(like + QStringLiteral(" And T5 >= ? And T5 < ?"), dao::dbOpenSnapshot, 0,
                                {prefix, prefix + QChar(0xFFFF)});
    return !rs->Eof();
}

void GoodsClassRecords::remove(qint64 nos) {
    db_.Execute(QStringLiteral("Delete From Shang1Pin3Fen1Lei4 Where NoS = ?"), dao::dbFailOnError, {runtime::Variant(double(nos))});
}

}  // namespace biz
