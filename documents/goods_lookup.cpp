#include "documents/goods_lookup.h"
#include "data/busy_retry.h"
#include "schema/field_codes.h"

#include "dao/dao.h"
#include "data/data_session.h"
#include "data/databases.h"
#include "documents/doc_db.h"
#include "documents/doc_keys.h"
#include "documents/goods_stock.h"
#include "platform/identity.h"
#include "platform/platform.h"
#include "platform/settings_store.h"
#include "runtime/datetime.h"
#include "runtime/functions.h"
#include "workspace/task_model.h"

#include <QSet>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <optional>

namespace biz {

namespace {

using runtime::Variant;

// The snapshot's copy of the goods row, in this order.
const QString kSnapshotFields = QStringLiteral(
    "T5,T10,T17,T16,T23,T19,T15,T42,T52,T55,T57,T51,T70,T95,T96,T53,T54,T56,T58,T59,T60,T61,T71,T72,T73,T75,"
    "T76,T94,T97,T99,T100,T104,T187,T188,T242,T243");

const QString kPurgeTag = kMenuErrorTag;

// `column` of the first goods row where `keyColumn` equals `value`; nothing without such a row.
std::optional<QString> goodsField(dao::Database& business, const QString& keyColumn, const QString& value, const QString& column) {
    auto rs = business.OpenRecordset(
        QStringLiteral("Select * From Shang1Pin3 Where %1 = ?").arg(keyColumn), dao::dbOpenSnapshot, 0, {value});
    if (rs->Eof()) return std::nullopt;
    return rs->Value(column).displayText();
}

// The station key is its one "?".
// A goods item whose smallest unit was deleted holds Null there: as unfinished as a blank one.
const QString kUnfinishedCondition = QStringLiteral("(T17 Is Null Or T17 = ' ' Or T59 = 0 ) And DeleteKey = ?");

long rowCount(dao::Database& db, const QString& sql, const QList<Variant>& parameters) {
    auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot, 0, parameters);
    if (rs->Eof()) return 0;
    rs->MoveLast();
    return rs->RecordCount();
}

// The tables other than the goods master and its units that carry goods codes in T5: document
// lines and headers, working tables, stock tables, snapshots, price lists.
QStringList tablesReferringToGoods(dao::Database& db) {
    QStringList tables;
    for (const QString& name : db.TableDefs().Names()) {
        if (name.compare(QStringLiteral("Shang1Pin3"), Qt::CaseInsensitive) == 0 ||
            name.compare(QStringLiteral("Ji4Liang2Gui1Ge2"), Qt::CaseInsensitive) == 0)
            continue;
        if (db.TableDefs().Item(name).HasField(field::goodsCode)) tables << name;
    }
    return tables;
}

// Whether anything but this station's unfinished record itself holds the code: another goods
// row, or a row of any table that refers to goods.
bool goodsInUse(dao::Database& db, const QStringList& tables, const QString& code, const QString& stationKey) {
    const long all = rowCount(db, QStringLiteral("Select * From Shang1Pin3 Where T5 = ?"), {code});
    const long ours = rowCount(db, QStringLiteral("Select * From Shang1Pin3 Where %1 And T5 = ?").arg(kUnfinishedCondition),
                               {stationKey, code});
    if (all > ours) return true;
    for (const QString& table : tables) {
        auto rs = db.OpenRecordset(QStringLiteral("Select * From %1 Where T5 = ?").arg(dao::SqlName(table)), dao::dbOpenSnapshot, 0,
                                   {code});
        if (!rs->Eof()) return true;
    }
    return false;
}

// The databases are asked for as the purge reaches them, so that one not open is an error of the
// purge.
using DatabaseGetter = std::function<dao::DatabasePtr()>;

void purge(const DatabaseGetter& settings, const DatabaseGetter& business) {
    {
        auto open = settings()->OpenRecordset(
            QStringLiteral("Select * From WorkStatus Where TagS = '商品初装' Or TagS = '购进制单'"), dao::dbOpenSnapshot);
        if (!open->Eof()) return;
    }
    const QString station = StationKey();
    if (runtime::Trim(station).isEmpty()) return;

    dao::Database& db = *business();
    QStringList codes;
    {
        auto rs = db.OpenRecordset(QStringLiteral("Select * From Shang1Pin3 Where ") + kUnfinishedCondition, dao::dbOpenSnapshot, 0,
                                   {station});
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString code = rs->Value(field::goodsCode).displayText();
            if (!codes.contains(code)) codes << code;
        }
    }
    if (codes.isEmpty()) return;

    const QStringList tables = tablesReferringToGoods(db);
    for (const QString& code : codes) {
        if (goodsInUse(db, tables, code, station)) continue;
        dao::Transaction transaction(db);
        db.Execute(QStringLiteral("Delete From Ji4Liang2Gui1Ge2 Where T5 = ?"), 0, {code});
        db.Execute(QStringLiteral("Delete From Shang1Pin3 Where %1 And T5 = ?").arg(kUnfinishedCondition), 0, {station, code});
        transaction.commit();
    }
}

void purgeHandlingErrors(const DatabaseGetter& settings, const DatabaseGetter& business) {
    // A purge run again finds what is left: what was deleted stays deleted.
    runDatabaseStep(kPurgeTag, [&] { purge(settings, business); });
}

}  // namespace

QString GoodsNameByCode(dao::Database& business, const QString& code) {
    return goodsField(business, field::goodsCode, code, field::goodsName).value_or(QString());
}

QString GoodsCodeByName(dao::Database& business, const QString& name) {
    return goodsField(business, field::goodsName, name, field::goodsCode).value_or(QString());
}

QString GoodsNameByCodeOrSpace(dao::Database& business, const QString& code) {
    return goodsField(business, field::goodsCode, code, field::goodsName).value_or(QStringLiteral(" "));
}

void SnapshotGoods(PlaceLookupCache& stock, dao::Database& business, const QString& taskKey, const QString& goodsCode) {
    if (runtime::Trim(goodsCode).isEmpty()) return;
    const Variant total(SumGoodsStock(stock, business, goodsCode));
    const Variant today = runtime::Date();
    // The copied T55 gives way to the total, which T265 keeps as well. The values are bound, so
    // that the snapshots of a document's lines share one statement.
    QStringList selected = kSnapshotFields.split(QLatin1Char(','));
    selected.replace(selected.indexOf(field::stockQuantity), QStringLiteral("?"));
    business.Execute(QStringLiteral("Insert Into NowCommodity (%1,T47,T49,T265) Select %2,?,?,? From Shang1Pin3 Where T5 = ?")
                                  .arg(kSnapshotFields, selected.join(QLatin1Char(','))),
                              0, {total, Variant(taskKey), today, total, Variant(goodsCode)});
}

Variant GoodsSnapshotField(dao::Database& business, const QString& documentKey, const QString& fieldName) {
    auto rs = business.OpenRecordset(
        QStringLiteral("Select * From NowCommodity Where T47 = ?"), dao::dbOpenSnapshot, 0, {documentKey});
    if (rs->Eof()) return Variant(QStringLiteral("' '"));
    rs->MoveLast();
    return rs->Value(fieldName);
}

QString NextGoodsCode(dao::Database& db, const QString& taskKey, const QString& prefix) {
    // The codes taken: goods codes under the prefix and the codes on the lines of the current
    // task's working table, read once each instead of one query per candidate (a class holding
    // thousands of goods would take minutes otherwise). Compared as the database compares them.
    QSet<QString> taken;
    {
        // Only the code column is read. The prefix is the user's text, matched as it stands; it
        // also bounds the codes, so that the goods code index finds them: every code that begins
        // with it sorts from the prefix up to the prefix followed by the highest character.
        static const char32_t highest = 0x10FFFF;
        auto rs = db.OpenRecordset(QStringLiteral("Select T5 From Shang1Pin3 Where T5 >= ? And T5 <= ? And T5 like ?"), dao::dbOpenSnapshot,
                                   0,
                                   {prefix, prefix + QString::fromUcs4(&highest, 1), dao::SqlLikeText(prefix) + QLatin1Char('*')});
        for (; !rs->Eof(); rs->MoveNext()) taken.insert(docdb::textKey(rs->Fields(0).Value().displayText()));
    }
    {
        auto rs = db.OpenRecordset(QStringLiteral("Select T5 From %1").arg(dao::SqlName(taskKey)), dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) taken.insert(docdb::textKey(rs->Value(field::goodsCode).displayText()));
    }
    // Counted without a cap: past 99999 the serial simply takes more digits.
    QString code;
    for (qint64 serial = 1;; ++serial) {
        code = prefix + QStringLiteral("%1").arg(serial, 5, 10, QLatin1Char('0'));
        if (!taken.contains(docdb::textKey(code))) break;
    }
    if (IsGoodsCodeMissing(db, code))
        db.Execute(QStringLiteral("Delete From Ji4Liang2Gui1Ge2 Where T5 = ?"), 0, {code});
    return code;
}

void PurgeUnfinishedGoods(const DataSession& data) {
    purgeHandlingErrors([&data] { return data.settingsDatabase(); }, [&data] { return data.businessDatabase(); });
}

QString StationKey() {
    const QString app = platform::identity::title();
    const QString section = QStringLiteral("工作站");
    const QString key = QStringLiteral("StationKey");
    QString station = platform::GetSetting(app, section, key);
    if (runtime::Trim(station).isEmpty()) {
        station = QUuid::createUuid().toString(QUuid::WithoutBraces);
        platform::SaveSetting(app, section, key, station);
    }
    return station;
}

}  // namespace biz
