/*
 * Finds the long-binary fields of a database and writes picture files into one of them. The calls
 * build on each other: open() fills the field list, choose() opens the table of one entry as a
 * dynaset, move() or beginNew() settles the target, and store() writes to it. The target is held
 * in current_ and adding_ rather than in the recordset's own position. Failures end in a message
 * box through fail(), and changed() tells listeners to read the state again.
 */
#include "tools/picture_copy.h"

#include "platform/platform.h"

#include <QFile>

namespace biz::tools {

namespace {

// Brackets only a name with a blank: table "My Pics" and field Photo are listed as "[My
// Pics].Photo", which splitPictureField() turns back into the two bare names.
QString listed(const QString& name) { return name.contains(QLatin1Char(' ')) ? QLatin1Char('[') + name + QLatin1Char(']') : name; }

QString unbracketed(const QString& name) {
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')) && name.size() >= 2) return name.mid(1, name.size() - 2);
    return name;
}

}  // namespace

QStringList listPictureFields(dao::Database& db) {
    QStringList entries;
    auto defs = db.TableDefs();
    for (const QString& table : defs.Names()) {
        if (table.startsWith(QStringLiteral("MSys"))) continue;
        const dao::TableDef def = defs.Item(table);
        for (const dao::FieldDef& f : def.Fields())
            if (f.Type == dao::dbLongBinary) entries << listed(table) + QLatin1Char('.') + listed(f.Name);
    }
    return entries;
}

std::optional<std::pair<QString, QString>> splitPictureField(const QString& entry) {
    const int dot = entry.indexOf(QLatin1Char('.'));
    if (dot < 0) return std::nullopt;
    return std::make_pair(unbracketed(entry.left(dot)), unbracketed(entry.mid(dot + 1)));
}

PictureRecords::~PictureRecords() = default;

void PictureRecords::fail(const QString& what, const std::exception& e) {
    QString detail = QString::fromUtf8(e.what());
    // An engine error is shown by its number and description in place of what().
    if (const auto* d = dynamic_cast<const dao::DaoError*>(&e)) detail = QStringLiteral("%1 %2").arg(d->number()).arg(d->description());
    platform::MsgBox(what + QStringLiteral("\n") + detail, platform::vbExclamation);
}

bool PictureRecords::open(const QString& path, const QString& password) {
    // The recordset belongs to the old database, so it is dropped before that database is closed.
    rows_.reset();
    if (db_) db_->Close();
    db_.reset();
    fields_.clear();
    table_.clear(), field_.clear();
    current_ = -1;
    adding_ = false;
    try {
        db_ = dao::DBEngine::OpenDatabase(path, false, false, password.isEmpty() ? QString() : QStringLiteral(";pwd=") + password);
        fields_ = listPictureFields(*db_);
    } catch (const std::exception& e) {
        db_.reset();
        fail(QStringLiteral("无法打开数据库：") + path, e);
    }
    Q_EMIT changed();
    return db_ != nullptr;
}

bool PictureRecords::choose(const QString& entry) {
    const auto split = splitPictureField(entry);
    if (!db_ || !split) return false;
    try {
        rows_ = db_->OpenRecordset(QStringLiteral("Select * From ") + dao::SqlName(split->first), dao::dbOpenDynaset);
        // Touched only to provoke the error before table_ and field_ are replaced.
        rows_->Fields(split->second);  // 3265 when the field is not there
        table_ = split->first;
        field_ = split->second;
        adding_ = false;
        // An empty table has no current record; store() then refuses until beginNew() is called.
        current_ = rows_->Eof() ? -1 : 0;
    } catch (const std::exception& e) {
        rows_.reset();
        current_ = -1;
        fail(QStringLiteral("无法读取表：") + split->first, e);
    }
    Q_EMIT changed();
    return rows_ != nullptr;
}

int PictureRecords::recordCount() const { return rows_ ? int(rows_->CountRows(-1, nullptr)) : 0; }

void PictureRecords::move(int record) {
    // A refused position leaves a begun new record begun.
    if (!rows_ || record < 0 || record >= recordCount()) return;
    adding_ = false;
    rows_->SetAbsolutePosition(record);
    current_ = record;
    Q_EMIT changed();
}

QByteArray PictureRecords::picture() const {
    if (!rows_ || current_ < 0 || adding_) return {};
    // The recordset may stand elsewhere, so it is placed on current_ before reading.
    rows_->SetAbsolutePosition(current_);
    const runtime::Variant v = rows_->Value(field_);
    return v.isNull() || v.isEmpty() ? QByteArray() : v.toBinary();
}

void PictureRecords::beginNew() {
    if (!rows_) return;
    // Only a flag: AddNew waits for store(), so moving away leaves no pending edit behind.
    adding_ = true;
    Q_EMIT changed();
}

bool PictureRecords::store(const QString& pictureFile) {
    if (!rows_ || (current_ < 0 && !adding_)) return false;
    QFile file(pictureFile);
    if (!file.open(QIODevice::ReadOnly)) {
        platform::MsgBox(QStringLiteral("无法读取图片文件：") + pictureFile, platform::vbExclamation);
        return false;
    }
    // Read before AddNew or Edit, so an unreadable file never opens an edit.
    const QByteArray bytes = file.readAll();
    try {
        if (adding_) {
            rows_->AddNew();
        } else {
            rows_->SetAbsolutePosition(current_);
            rows_->Edit();
        }
        rows_->SetValue(field_, runtime::Variant(bytes));
        rows_->Update();
        if (adding_) {
            // Update does not make an added record current; its bookmark does, and the position
            // can then be read.
            rows_->SetBookmark(rows_->LastModified());
            current_ = int(rows_->AbsolutePosition());
        }
        adding_ = false;
    } catch (const std::exception& e) {
        // Drops a half-made edit. After a failed add adding_ is still set, so the next store()
        // tries the add again.
        if (rows_->EditMode() != dao::dbEditNone) rows_->CancelUpdate();
        fail(QStringLiteral("无法保存图片。"), e);
        Q_EMIT changed();
        return false;
    }
    Q_EMIT changed();
    return true;
}

}  // namespace biz::tools
