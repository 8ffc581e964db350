/*
 * Opens a record source on a shared database and lets calling code and a lazily filled table model
 * work through the same single cursor. The move methods pass through moveWith, which writes the
 * pending edit, runs the step and calls afterMove; that widens the model to the new row and then
 * emits the signals. The model reads by moving the same cursor, so loadBlock holds a
 * PositionKeeper, which puts the cursor back and raises silent_ to keep the move unannounced.
 * Update and Delete tell the model which rows changed, and blocks that could not be read while an
 * edit was open are repainted when it ends. Refresh has to open a recordset first, since rs()
 * raises 3704 without one.
 */
#include "dao/adodata.h"
#include "runtime/session_handle.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <algorithm>

namespace dao {

// ---------------------------------------------------------------- connection strings

namespace {

struct ConnPart {
    QString key;    // as written
    QString value;  // unquoted
    QString raw;    // the pair as written, for giving the text back
};

// Cuts the text at semicolons outside quotes. For Provider=X;Data Source="a;b.mdb" it gives two
// parts, the second with the value a;b.mdb and its raw text still quoted.
QList<ConnPart> splitConnection(const QString& text) {
    QList<ConnPart> parts;
    int i = 0;
    const int n = text.size();
    while (i < n) {
        // Stopping at a semicolon as well as at an equals sign keeps a word without a value from
        // swallowing the next pair; such a part has a key and an empty value.
        int eq = i;
        while (eq < n && text[eq] != QLatin1Char('=') && text[eq] != QLatin1Char(';')) ++eq;
        ConnPart p;
        p.key = text.mid(i, eq - i).trimmed();
        int j = eq;
        if (eq < n && text[eq] == QLatin1Char('=')) {
            j = eq + 1;
            while (j < n && text[j] == QLatin1Char(' ')) ++j;
            if (j < n && (text[j] == QLatin1Char('"') || text[j] == QLatin1Char('\''))) {
                const QChar q = text[j++];
                QString v;
                while (j < n) {
                    if (text[j] == q) {
                        // A doubled quote inside a quoted value stands for one quote character:
                        // "a""b" reads as a"b. A single one ends the value.
                        if (j + 1 < n && text[j + 1] == q) {
                            v += q;
                            j += 2;
                            continue;
                        }
                        ++j;
                        break;
                    }
                    v += text[j++];
                }
                // A quote that is not closed takes the rest of the text as its value. Anything
                // between a closing quote and the next semicolon is left out of the value but
                // stays in raw.
                p.value = v;
                while (j < n && text[j] != QLatin1Char(';')) ++j;
            } else {
                const int start = j;
                while (j < n && text[j] != QLatin1Char(';')) ++j;
                p.value = text.mid(start, j - start).trimmed();
            }
        }
        // The semicolon itself is not part of raw, so joining the raw texts with semicolons gives
        // a string that can be split again.
        p.raw = text.mid(i, j - i);
        // Drops what a doubled or trailing semicolon leaves behind, and a value without a key.
        if (!p.key.isEmpty()) parts << p;
        i = j + 1;
    }
    return parts;
}

// Used both to read the password and to strip it from the text given back, so the two agree on
// which key holds it.
bool isPasswordKey(const QString& key) {
    return key.compare(QLatin1String("Jet OLEDB:Database Password"), Qt::CaseInsensitive) == 0;
}

// ---------------------------------------------------------------- shared databases

QString canonicalPath(const QString& path) {
    const QFileInfo fi(path);
    // Qt returns an empty canonical path for a file that does not exist; the absolute path then
    // serves as the key.
    const QString c = fi.canonicalFilePath();
    return c.isEmpty() ? fi.absoluteFilePath() : c;
}

// Looks for an open database in a fixed order: the session's provider, then the session's list of
// shared databases, then a new open that joins the list.
DatabasePtr databaseFor(const QString& path, const QString& password) {
    DaoSession* session = runtime::SessionHandle::part<DaoSession>();
    // Without a session there is nobody to share with.
    if (!session) return DBEngine::OpenDatabase(path, false, false, QStringLiteral(";pwd=") + password);
    if (const AdoDatabaseProvider& provide = session->adoDatabaseProvider()) {
        if (DatabasePtr db = provide(path, password)) return db;
    }
    const QString key = canonicalPath(path);
    const QByteArray hash = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256);
    std::vector<SharedDatabase>& dbs = session->sharedDatabases();
    // The list does not own its databases, so entries whose last holder has let go are cleared out
    // before the search.
    dbs.erase(std::remove_if(dbs.begin(), dbs.end(), [](const SharedDatabase& s) { return s.db.expired(); }),
              dbs.end());
    for (const SharedDatabase& s : dbs) {
        // The password has to match as well as the path: a caller with a different one goes on to
        // OpenDatabase instead of being handed a database opened by somebody else. The list keeps
        // a hash, not the password.
        if (s.path == key && s.passwordHash == hash) {
            DatabasePtr db = s.db.lock();
            // A holder may have closed a database that others still point to; such an entry is
            // passed over and the file opened again.
            if (db && db->IsOpen()) return db;
        }
    }
    DatabasePtr db = DBEngine::OpenDatabase(path, false, false, QStringLiteral(";pwd=") + password);
    dbs.push_back({key, hash, db});
    return db;
}

}  // namespace

// Keys other than the three are ignored, and a repeated key takes its last value.
AdoConnectionInfo parseAdoConnectionString(const QString& text) {
    AdoConnectionInfo info;
    for (const ConnPart& p : splitConnection(text)) {
        if (p.key.compare(QLatin1String("Data Source"), Qt::CaseInsensitive) == 0) info.dataSource = p.value;
        else if (isPasswordKey(p.key)) info.password = p.value;
        else if (p.key.compare(QLatin1String("Provider"), Qt::CaseInsensitive) == 0) info.provider = p.value;
    }
    return info;
}

QString adoConnectionString(const QString& path, const QString& password) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.3.51;Persist Security Info=False;Data Source=") + path +
           QStringLiteral(";Jet OLEDB:Database Password=") + password;
}

// ---------------------------------------------------------------- keeping the position

// The model reads rows by moving the one cursor; this puts it back where the code left it.
// The position is restored first (the engine finds it without building a key map) and the
// bookmark confirms it, in case a row vanished meanwhile.
class AdoData::PositionKeeper {
public:
    // Needs an open recordset. Eof is tested before Bof, so an empty set, which is at both, is
    // recorded as AtEof and the destructor leaves it alone.
    explicit PositionKeeper(AdoData* d) : d_(d) {
        ++d_->silent_;
        dao::Recordset& r = *d_->rs_;
        if (r.Eof()) state_ = AtEof;
        else if (r.Bof()) state_ = AtBof;
        else {
            state_ = AtRow;
            position_ = r.AbsolutePosition();
            bookmark_ = r.Bookmark();
        }
    }
    ~PositionKeeper() {
        try {
            dao::Recordset& r = *d_->rs_;
            switch (state_) {
            case AtRow:
                try {
                    r.SetAbsolutePosition(position_);
                } catch (const DaoError&) {
                }
                // Eof and Bof are tested first so that the bookmark is read on a record. A
                // different bookmark means the rows have shifted, and the saved bookmark then
                // decides.
                if (r.Eof() || r.Bof() || r.Bookmark() != bookmark_) r.SetBookmark(bookmark_);
                break;
            case AtEof:
                // The end cannot be set directly: the cursor goes to the last record and one step
                // beyond. An empty set has no record to start from.
                if (!(r.Eof() && r.Bof())) {
                    r.MoveLast();
                    r.MoveNext();
                }
                break;
            case AtBof:
                if (!(r.Eof() && r.Bof())) {
                    r.MoveFirst();
                    r.MovePrevious();
                }
                break;
            }
        } catch (...) {
        }
        // Stands outside the try block so that the count is brought down even when the cursor
        // could not be put back; otherwise later moves would go unannounced.
        --d_->silent_;
    }
    PositionKeeper(const PositionKeeper&) = delete;
    PositionKeeper& operator=(const PositionKeeper&) = delete;

private:
    enum State { AtRow, AtEof, AtBof };
    AdoData* d_;
    State state_ = AtEof;
    long position_ = 0;
    QByteArray bookmark_;
};

// ---------------------------------------------------------------- AdoData

AdoData::AdoData(QObject* parent) : QObject(parent), recordset_(this), model_(new AdoTableModel(this)) {}

AdoData::~AdoData() {
    try {
        // An error from closing must not leave a destructor, where it would end the program.
        if (rs_) rs_->Close();
    } catch (...) {
    }
}

QString AdoData::ConnectionString() const { return connectionText_; }

// The pairs other than the password are kept as written, quotes included. Setting the text that
// ConnectionString returns therefore clears password_. Nothing is reopened until Refresh.
void AdoData::SetConnectionString(const QString& text) {
    QStringList kept;
    for (const ConnPart& p : splitConnection(text))
        if (!isPasswordKey(p.key)) kept << p.raw;
    connectionText_ = kept.join(QLatin1Char(';'));
    const AdoConnectionInfo info = parseAdoConnectionString(text);
    dataSource_ = info.dataSource;
    password_ = info.password;
}

// The old recordset is let go before the new one is opened, so a failure leaves the source closed
// and the grids empty rather than showing old rows.
void AdoData::Refresh() {
    if (rs_) {
        try {
            rs_->Close();
        } catch (...) {
        }
        rs_.reset();
    }
    try {
        if (dataSource_.isEmpty())
            throw DaoError(3709, QStringLiteral("The connection cannot be used to perform this operation."));
        db_ = databaseFor(dataSource_, password_);
        // A blank record source is no error: the database is connected, rs_ stays null and the
        // current row is reported as -1.
        if (!recordSource_.trimmed().isEmpty()) rs_ = db_->OpenRecordset(recordSource_, dbOpenDynaset);
    } catch (...) {
        rs_.reset();
        model_->rebuild(true);
        Q_EMIT rebound();
        throw;
    }
    // The order matters: the model must know the new fields and row counts before listeners hear
    // of the rebinding, and afterMove relies on those counts to fetch the current row.
    model_->rebuild(true);
    Q_EMIT rebound();
    afterMove();
}

// Only the recordset goes: db_ is kept, so database() still returns the connection. No
// moveComplete is emitted.
void AdoData::Close() {
    if (!rs_) return;
    try {
        rs_->Close();
    } catch (...) {
    }
    rs_.reset();
    model_->rebuild(true);
    Q_EMIT rebound();
}

dao::Recordset& AdoData::rs() const {
    if (!rs_ || !rs_->IsOpen())
        throw DaoError(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    return *rs_;
}

// The engine's position counts from 0 and so is the model's row as it stands. Unlike rs(), this
// answers -1 on a closed recordset instead of raising.
int AdoData::currentRow() const {
    if (!rs_ || !rs_->IsOpen() || rs_->Eof() || rs_->Bof()) return -1;
    return int(rs_->AbsolutePosition());
}

void AdoData::afterMove() {
    if (silent_) return;
    const int row = currentRow();
    // The row has to exist in the model before the signal, or a grid following it would be sent to
    // a row it does not have yet.
    if (row >= 0) model_->ensureFetched(row);
    lastRow_ = row;
    Q_EMIT model_->currentRowChanged(row);
    Q_EMIT moveComplete();
}

void AdoData::commitPending() {
    // Goes through AdoRecordset::Update, not the engine's own, so that the model and the listeners
    // learn of the write. After an AddNew this also makes the new record current, and the move
    // that follows starts from there.
    if (rs_ && rs_->IsOpen() && rs_->EditMode() != dbEditNone) recordset_.Update();
}

// If writing the pending edit throws, the step is not run and the cursor is not moved by it.
void AdoData::moveWith(const std::function<void(dao::Recordset&)>& step) {
    dao::Recordset& r = rs();
    commitPending();
    step(r);
    afterMove();
}

void AdoData::moveToRow(int row) {
    dao::Recordset& r = rs();
    // The edit is written even when the row asked for is negative or already current.
    commitPending();
    if (row < 0 || currentRow() == row) return;
    r.SetAbsolutePosition(row);
    afterMove();
}

int AdoData::fieldIndex(const QString& name) const {
    const QStringList names = rs().FieldNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    // Reached when no name matches; raiseDao throws, which is why no value is returned here.
    raiseDao(3265);
}

// ---------------------------------------------------------------- AdoField

QString AdoField::Name() const { return owner_->rs().FieldNames().value(index_); }
int AdoField::Type() const { return owner_->rs().FieldType(index_); }
int AdoField::Size() const { return owner_->rs().FieldSize(index_); }
Variant AdoField::Value() const { return owner_->rs().Fields(index_).Value(); }

// Starts an edit only when none is open, so several fields can be set in one edit and a record
// begun with AddNew is not disturbed.
void AdoField::SetValue(const Variant& v) {
    dao::Recordset& r = owner_->rs();
    if (r.EditMode() == dbEditNone) r.Edit();
    r.Fields(index_).SetValue(v);
}

// ---------------------------------------------------------------- AdoRecordset

bool AdoRecordset::IsOpen() const { return owner_->rs_ && owner_->rs_->IsOpen(); }
bool AdoRecordset::Updatable() const { return owner_->rs().Updatable(); }
dao::Recordset* AdoRecordset::daoRecordset() const { return IsOpen() ? owner_->rs_.get() : nullptr; }

// The first count visits the last record (the cursor put back), so the engine's count is the
// whole set from then on, and stays right through adds and deletes without moving again. A grid
// over a large set does not ask for it: it reads its keys a screen at a time.
long AdoRecordset::RecordCount() const {
    dao::Recordset& r = owner_->rs();
    // A set that nothing is added to or deleted from through it is counted where it stands: the
    // rows of a large query (a join) are counted by the engine, not read to reach the last one.
    if (!r.Updatable()) return r.CountRows(-1, nullptr);
    if (!owner_->countedAll_) {
        // Going to the last record would drop a record being written. During an edit the engine's
        // count so far is returned and countedAll_ stays false, so a later call counts properly.
        if (!(r.Eof() && r.Bof()) && r.EditMode() == dbEditNone) {
            AdoData::PositionKeeper keep(owner_);
            r.MoveLast();
        }
        owner_->countedAll_ = r.EditMode() == dbEditNone;
    }
    return r.RecordCount();
}

bool AdoRecordset::Eof() const { return owner_->rs().Eof(); }
bool AdoRecordset::Bof() const { return owner_->rs().Bof(); }

void AdoRecordset::MoveFirst() { owner_->moveWith([](dao::Recordset& r) { r.MoveFirst(); }); }

void AdoRecordset::MoveLast() { owner_->moveWith([](dao::Recordset& r) { r.MoveLast(); }); }

void AdoRecordset::MoveNext() { owner_->moveWith([](dao::Recordset& r) { r.MoveNext(); }); }

void AdoRecordset::MovePrevious() { owner_->moveWith([](dao::Recordset& r) { r.MovePrevious(); }); }

void AdoRecordset::Move(long rows) { owner_->moveWith([rows](dao::Recordset& r) { r.Move(rows); }); }

long AdoRecordset::AbsolutePosition() const {
    dao::Recordset& r = owner_->rs();
    // Eof comes first, so an empty set answers adPosEOF.
    if (r.Eof()) return adPosEOF;
    if (r.Bof()) return adPosBOF;
    return r.AbsolutePosition() + 1;
}

void AdoRecordset::SetAbsolutePosition(long position) {
    owner_->moveWith([&](dao::Recordset& r) {
        // Checked inside the step, after the pending edit has been written: with 3 records and a
        // fourth being added, position 4 is valid.
        if (position < 1 || position > RecordCount())
            throw DaoError(3001, QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are "
                                                "in conflict with one another."));
        r.SetAbsolutePosition(position - 1);
    });
}

Variant AdoRecordset::Bookmark() const {
    const int row = owner_->currentRow();
    if (row < 0) {
        owner_->rs();  // 3704 when closed
        raiseDao(3021);
    }
    return Variant(double(row + 1));
}

void AdoRecordset::SetBookmark(const Variant& bookmark) {
    owner_->rs();
    const double d = bookmark.toDouble();
    // Refuses fractions: 2.5 becomes 2 as a long and no longer compares equal, while 3.0 passes.
    if (d != double(long(d)))
        throw DaoError(3001, QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are "
                                            "in conflict with one another."));
    SetAbsolutePosition(long(d));
}

// The engine searches beyond the current record, so the cursor first steps one record against the
// direction to include it. From row 5 forward it steps to 4 and FindNext can land on 5; from row 0
// it steps to BOF and FindFirst takes over.
void AdoRecordset::Find(const QString& criteria, long skip, int direction) {
    dao::Recordset& r = owner_->rs();
    owner_->commitPending();
    if (r.Eof() || r.Bof()) raiseDao(3021);
    {
        // The search itself moves the cursor; only its end is a move for the listeners.
        ++owner_->silent_;
        // Lowers the count on an exception too. The scope must close before afterMove, which does
        // nothing while silent_ is raised.
        struct Unsilence {
            AdoData* d;
            ~Unsilence() { --d->silent_; }
        } unsilence{owner_};
        if (skip != 0) r.Move(skip);
        if (direction == adSearchBackward) {
            if (!r.Eof()) r.MoveNext();
            if (r.Eof()) r.FindLast(criteria);
            else r.FindPrevious(criteria);
            // Leaves the cursor before the first record, the sign of a backward search without a
            // match; the forward branch leaves it at EOF.
            if (r.NoMatch()) {
                r.MoveFirst();
                r.MovePrevious();
            }
        } else {
            if (!r.Bof()) r.MovePrevious();
            if (r.Bof()) r.FindFirst(criteria);
            else r.FindNext(criteria);
            if (r.NoMatch()) {
                r.MoveLast();
                r.MoveNext();
            }
        }
    }
    owner_->afterMove();
}

int AdoRecordset::FieldCount() const { return owner_->rs().FieldCount(); }
QStringList AdoRecordset::FieldNames() const { return owner_->rs().FieldNames(); }

AdoField AdoRecordset::Fields(int index) const {
    if (index < 0 || index >= owner_->rs().FieldCount()) raiseDao(3265);
    // The field holds the owner and an index, not a value: after a move it reads the record that
    // is current then.
    return AdoField(owner_, index);
}

AdoField AdoRecordset::Fields(const QString& name) const { return AdoField(owner_, owner_->fieldIndex(name)); }

void AdoRecordset::AddNew() {
    dao::Recordset& r = owner_->rs();
    owner_->commitPending();
    r.AddNew();
}

void AdoRecordset::Update() {
    dao::Recordset& r = owner_->rs();
    // The mode and the row are read before the write, which ends the edit and with it the
    // knowledge of what was being written.
    const int mode = r.EditMode();
    if (mode == dbEditNone) return;
    const int row = owner_->currentRow();
    r.Update();
    AdoTableModel* m = owner_->model_;
    if (mode == dbEditAdd) {
        // The new record comes last in the set and becomes the current one.
        ++owner_->silent_;
        try {
            r.MoveLast();
        } catch (...) {
            --owner_->silent_;
            throw;
        }
        --owner_->silent_;
        // The model gets its row before afterMove announces it as current.
        m->rowAppended();
        Q_EMIT owner_->recordChangeComplete();
        owner_->afterMove();
    } else {
        // An edited record keeps its place, so the block holding it is dropped and no move is
        // announced.
        m->invalidateRow(row);
        Q_EMIT owner_->recordChangeComplete();
    }
    // Comes last, when no edit is open any more and the blocks skipped during it can be read.
    m->repaintMissed();
}

void AdoRecordset::CancelUpdate() {
    dao::Recordset& r = owner_->rs();
    if (r.EditMode() != dbEditNone) r.CancelUpdate();
    owner_->model_->repaintMissed();
}

void AdoRecordset::Delete() {
    dao::Recordset& r = owner_->rs();
    owner_->commitPending();
    // Taken before the deletion, since the model has to be told the row the record used to have.
    const int row = owner_->currentRow();
    if (row < 0) raiseDao(3021);
    r.Delete();
    ++owner_->silent_;
    try {
        r.MoveNext();
        // Deleting row 3 of rows 0 to 3 runs off the end, so the cursor goes back to the new last
        // record, row 2. With nothing left both ends are true and there is no current record.
        if (r.Eof() && !r.Bof()) r.MoveLast();
    } catch (...) {
    }
    --owner_->silent_;
    owner_->model_->rowRemoved(row);
    Q_EMIT owner_->recordChangeComplete();
    owner_->afterMove();
}

int AdoRecordset::EditMode() const { return owner_->rs().EditMode(); }

void AdoRecordset::Requery() {
    dao::Recordset& r = owner_->rs();
    // A pending edit is discarded here, whereas a move would write it.
    if (r.EditMode() != dbEditNone) r.CancelUpdate();
    r.Requery();
    owner_->model_->rebuild(false);
    owner_->afterMove();
}

// ---------------------------------------------------------------- AdoTableModel

namespace {
constexpr int kFetchRows = 256;  // rows made visible per fetch

// Decides which columns data() aligns to the right.
bool isNumericType(int t) {
    switch (t) {
    case dbByte: case dbInteger: case dbLong: case dbCurrency: case dbSingle: case dbDouble:
    case dbBigInt: case dbNumeric: case dbDecimal: case dbFloat:
        return true;
    default:
        return false;
    }
}
}  // namespace

AdoTableModel::AdoTableModel(AdoData* owner) : QAbstractTableModel(owner), owner_(owner) {}

int AdoTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return fetched_ + (hasNewRecordRow() ? 1 : 0);
}

int AdoTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(names_.size());
}

QString AdoTableModel::fieldName(int column) const { return names_.value(column); }
int AdoTableModel::fieldType(int column) const {
    return column >= 0 && column < int(types_.size()) ? types_[size_t(column)] : 0;
}

// Both go together: a cached block holds an iterator into lru_, which would dangle if the list
// alone were cleared.
void AdoTableModel::clearCache() {
    cache_.clear();
    lru_.clear();
}

void AdoTableModel::rebuild(bool rebind) {
    // Set before the reset begins, because views read it while handling the reset signals, and
    // lowered once they have done so.
    rebinding_ = rebind;
    beginResetModel();
    clearCache();
    names_.clear();
    types_.clear();
    total_ = 0;
    fetched_ = 0;
    allFetched_ = true;
    complete_ = true;
    owner_->countedAll_ = false;
    dao::Recordset* r = owner_->rs_ && owner_->rs_->IsOpen() ? owner_->rs_.get() : nullptr;
    if (r) {
        names_ = r->FieldNames();
        for (int i = 0; i < names_.size(); ++i) types_.push_back(r->FieldType(i));
        // Only the first screens' keys: the rest are read as the views ask for them.
        total_ = int(r->CountRows(kFetchRows, &complete_));
        fetched_ = std::min(total_, kFetchRows);
        // With more than 256 records, complete_ or the comparison with total_ turns out false and
        // the views are left to ask for the rest.
        allFetched_ = complete_ && fetched_ == total_;
    }
    endResetModel();
    rebinding_ = false;
}

bool AdoTableModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !allFetched_;
}

void AdoTableModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || allFetched_) return;
    // Asks for the last row of the next batch: with 256 rows shown this is row 511, which
    // ensureFetched turns into 512 wanted rows.
    ensureFetched(fetched_ + kFetchRows - 1);
}

void AdoTableModel::ensureFetched(int row) {
    if (allFetched_ || row < fetched_) return;
    // Rounds up to whole batches: row 300 gives (300 / 256 + 1) * 256 = 512.
    const int wanted = ((row / kFetchRows) + 1) * kFetchRows;
    if (dao::Recordset* r = owner_->rs_ && owner_->rs_->IsOpen() ? owner_->rs_.get() : nullptr) {
        // The keys up to the rows asked for: the count grows as they are read.
        total_ = int(r->CountRows(wanted, &complete_));
    }
    const int n = std::min(total_, wanted);
    const bool all = complete_ && n == total_;
    // Reaching the end also brings the new-record row into view, so it must be counted in the same
    // insertion. With 256 rows shown, 300 in the set and newRow_ on, rows 256 to 300 are inserted:
    // 44 records and the empty row.
    const int extra = (all && newRow_) ? 1 : 0;
    // Nothing to insert, and Qt does not accept an empty range; what is left is to record whether
    // the end was reached.
    if (n + extra <= fetched_) {
        allFetched_ = all;
        return;
    }
    beginInsertRows(QModelIndex(), fetched_, n + extra - 1);
    // rowCount depends on both fields, so they change between the begin and end calls, as Qt
    // requires.
    fetched_ = n;
    allFetched_ = all;
    endInsertRows();
}

void AdoTableModel::setNewRecordRow(bool on) {
    if (on == newRow_) return;
    if (allFetched_) {
        if (on) {
            beginInsertRows(QModelIndex(), fetched_, fetched_);
            newRow_ = true;
            endInsertRows();
        } else {
            beginRemoveRows(QModelIndex(), fetched_, fetched_);
            newRow_ = false;
            endRemoveRows();
        }
    } else {
        // The end is not in view yet, so the flag is enough: ensureFetched adds the row when the
        // last records arrive.
        newRow_ = on;
    }
}

const AdoTableModel::Block* AdoTableModel::loadBlock(int block) const {
    auto it = cache_.find(block);
    if (it != cache_.end()) {
        // Moves the block to the front as the most recently used; splice keeps the stored iterator
        // valid.
        lru_.splice(lru_.begin(), lru_, it->second.lru);
        return &it->second;
    }
    dao::Recordset* r = owner_->rs_.get();
    if (!r || !r->IsOpen()) return nullptr;
    if (r->EditMode() != dbEditNone) {
        // Moving now would drop the record being written: show the row once the write is done.
        missedRead_ = true;
        return nullptr;
    }
    Block b;
    const int cols = int(names_.size());
    b.values.reserve(size_t(kBlockRows * cols));
    try {
        AdoData::PositionKeeper keep(owner_);
        r->ReadsEveryField();
        // Block 3 starts at row 48. The last block of a set may hold fewer than 16 rows.
        r->SetAbsolutePosition(block * kBlockRows);
        while (b.rows < kBlockRows && !r->Eof()) {
            for (int c = 0; c < cols; ++c) b.values.push_back(r->Fields(c).Value());
            // Counted after the whole row has been read. If a field throws, the catch below cuts
            // the values back to complete rows, so the row and column arithmetic in value() still
            // holds.
            ++b.rows;
            r->MoveNext();
        }
    } catch (const std::exception&) {
        // A row that vanished under us reads as empty until the next requery.
        b.values.resize(size_t(b.rows * cols));
    }
    // Makes room before the insertion, least recently used first, which holds the cache to 64
    // blocks, or 1024 rows.
    while (int(cache_.size()) >= kMaxCachedBlocks && !lru_.empty()) {
        cache_.erase(lru_.back());
        lru_.pop_back();
    }
    lru_.push_front(block);
    b.lru = lru_.begin();
    auto [pos, ok] = cache_.emplace(block, std::move(b));
    Q_UNUSED(ok);
    // The pointer stays good while other blocks are added, but not once this block is evicted or
    // invalidated, so it is to be used at once and not kept.
    return &pos->second;
}

Variant AdoTableModel::value(int row, int column) const {
    if (row < 0 || row >= fetched_ || column < 0 || column >= int(names_.size())) return Variant();
    const Block* b = loadBlock(row / kBlockRows);
    // Row 40 lies in block 2 at row 8, and its values begin at 8 times the number of columns.
    const int r = row % kBlockRows;
    if (!b || r >= b->rows) return Variant();
    return b->values[size_t(r * int(names_.size()) + column)];
}

QVariant AdoTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return value(index.row(), index.column()).displayText();
    case Qt::TextAlignmentRole:
        return int((isNumericType(fieldType(index.column())) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case FieldTypeRole:
        return fieldType(index.column());
    case FieldNameRole:
        return fieldName(index.column());
    default:
        return QVariant();
    }
}

QVariant AdoTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QVariant();
    if (orientation == Qt::Horizontal) return fieldName(section);
    return headedByNumber(section) ? QString::number(section + 1) : QStringLiteral("*");
}

Qt::ItemFlags AdoTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    dao::Recordset* r = owner_->rs_.get();
    if (r && r->IsOpen() && r->Updatable()) f |= Qt::ItemIsEditable;
    return f;
}

bool AdoTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    try {
        writeValue(index.row(), index.column(), Variant(value.toString()));
        return true;
    } catch (const runtime::NumberedError&) {
    }
    return false;
}

void AdoTableModel::writeValue(int row, int column, const Variant& value) {
    AdoRecordset* rs = owner_->Recordset();
    if (column < 0 || column >= int(names_.size())) raiseDao(3265);
    // Typing nothing into a cell that is not text clears it.
    Variant v = value;
    // An emptied number cell is stored as Null, while an emptied text or memo cell keeps the empty
    // string.
    if (v.isString() && v.rawString().isEmpty() && fieldType(column) != dbText && fieldType(column) != dbMemo)
        v = Variant::null();
    // The value stored; a failure cancels the edit before it goes on to the caller.
    auto store = [&] {
        try {
            rs->Fields(column).SetValue(v);
            rs->Update();
        } catch (...) {
            // Without the cancel the refused edit would stay open, and the next move would try to
            // write it again. A failure of the cancel itself is swallowed so that the caller sees
            // the first error.
            try {
                rs->CancelUpdate();
            } catch (...) {
            }
            throw;
        }
    };
    // Tested before the range check, which would refuse this row because its number equals
    // fetched_.
    if (isNewRecordRow(row)) {
        rs->AddNew();
        store();
        return;
    }
    if (row < 0 || row >= fetched_) raiseDao(3021);
    // Writes any edit still pending on another record before store begins one on this row.
    owner_->moveToRow(row);
    store();
}

void AdoTableModel::invalidateRow(int row) {
    if (row < 0) {
        // Unknown row (or reads skipped during an edit): drop everything and repaint.
        clearCache();
        if (fetched_ > 0 && !names_.isEmpty())
            Q_EMIT dataChanged(index(0, 0), index(fetched_ - 1, int(names_.size()) - 1));
        return;
    }
    // The cache entry and its place in the list are removed together, or eviction would count a
    // block that is gone.
    cache_.erase(row / kBlockRows);
    lru_.remove(row / kBlockRows);
    if (row < fetched_ && !names_.isEmpty())
        Q_EMIT dataChanged(index(row, 0), index(row, int(names_.size()) - 1));
}

void AdoTableModel::repaintMissed() {
    if (!missedRead_) return;
    // Lowered before the repaint: the views may read at once and raise it again.
    missedRead_ = false;
    invalidateRow(-1);
}

void AdoTableModel::rowAppended() {
    ++total_;
    if (!allFetched_) return;  // it will come with a later fetch
    // The record goes in at fetched_, which pushes a new-record row, if shown, one further down.
    beginInsertRows(QModelIndex(), fetched_, fetched_);
    ++fetched_;
    endInsertRows();
    // The last block may have been cached short: with 20 rows, block 1 holds 4, and the record
    // added as row 20 would read as empty until the block is loaded again.
    cache_.erase((fetched_ - 1) / kBlockRows);
    lru_.remove((fetched_ - 1) / kBlockRows);
}

void AdoTableModel::rowRemoved(int row) {
    // The rows below the deleted one move up and can change blocks: when row 5 goes, row 16
    // becomes row 15 and passes from block 1 to block 0. The whole cache is therefore dropped.
    clearCache();
    if (total_ > 0) --total_;
    if (row >= 0 && row < fetched_) {
        beginRemoveRows(QModelIndex(), row, row);
        --fetched_;
        endRemoveRows();
    }
    if (fetched_ > 0 && !names_.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(fetched_ - 1, int(names_.size()) - 1));
}

}  // namespace dao
