#pragma once
// The picture tool's logic: the picture fields of any database file of our engine, written
// "table.field" (a name with a blank in brackets), and storing a picture file's bytes into the
// chosen field of a record. Failures are reported in a message and leave the tool usable.

#include "dao/dao.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>

namespace biz::tools {

// The entries of the field list: every large-object field of every table but the "MSys" ones.
QStringList listPictureFields(dao::Database& db);
// An entry split at its first "." into table and field, one pair of brackets taken off each;
// nothing when it holds no ".".
std::optional<std::pair<QString, QString>> splitPictureField(const QString& entry);

// The open database, the chosen field and the current record of the tool.
class PictureRecords : public QObject {
    Q_OBJECT
public:
    explicit PictureRecords(QObject* parent = nullptr) : QObject(parent) {}
    ~PictureRecords() override;

    // Opens a database file (shared, writable, with an optional password); false after a message.
    bool open(const QString& path, const QString& password = QString());
    bool isOpen() const { return db_ != nullptr; }
    const QStringList& fields() const { return fields_; }
    // Chooses a field-list entry; the first record becomes current.
    bool choose(const QString& entry);
    int recordCount() const;
    // The current record (0-based), -1 with none or while a new record is begun.
    int current() const { return current_; }
    void move(int record);
    // The picture bytes of the current record (empty with none).
    QByteArray picture() const;
    // Begins a new record: the next store adds it.
    void beginNew();
    bool addingNew() const { return adding_; }
    // Stores the file's bytes into the field of the current or the new record; false after a message.
    bool store(const QString& pictureFile);

Q_SIGNALS:
    void changed();

private:
    void fail(const QString& what, const std::exception& e);
    dao::DatabasePtr db_;
    QStringList fields_;
    QString table_, field_;
    std::unique_ptr<dao::Recordset> rows_;
    int current_ = -1;
    bool adding_ = false;
};

}  // namespace biz::tools
