#pragma once
// The bound data source of the grids: a connection string and a record source give a recordset
// with the behaviour of the original bound data control (full record count, a numeric bookmark
// that is the 1-based position, edits committed when the cursor moves on, Find from the current
// row) and a lazy table model over it for the grids. Reads and writes go through the dao
// objects, on the same open Database as the rest of the program when its session provides one
// (DaoSession::setAdoDatabaseProvider).

#include "dao/dao.h"
#include "dao/dao_session.h"

#include <QAbstractTableModel>
#include <QObject>
#include <functional>
#include <list>
#include <unordered_map>

namespace dao {

class AdoData;
class AdoTableModel;
namespace testing {
struct ModelCache;
}

// Positions and options of the recordset, with the original values.
enum AdoPositionEnum { adPosUnknown = -1, adPosBOF = -2, adPosEOF = -3 };
enum AdoSearchDirectionEnum { adSearchForward = 1, adSearchBackward = -1 };
enum AdoEditModeEnum { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2 };

// The parts of a connection string that the data source uses. Keys are compared without regard
// to case; values may be quoted with " or '.
struct AdoConnectionInfo {
    QString dataSource;  // "Data Source"
    QString password;    // "Jet OLEDB:Database Password"
    QString provider;    // "Provider"
};
AdoConnectionInfo parseAdoConnectionString(const QString& text);
// The connection string the program builds for a database file: the Jet provider, the file and
// its password, spliced as they are. It carries the password: hand it to a data source only.
QString adoConnectionString(const QString& path, const QString& password);

// One field of the current record. Assigning a value outside AddNew starts editing the current
// record, as the original recordset does; Update (or a move) writes it.
class AdoField {
public:
    QString Name() const;
    int Type() const;  // the DAO type constant
    int Size() const;
    Variant Value() const;  // 3021 without a current record
    void SetValue(const Variant& v);
    operator Variant() const { return Value(); }
    AdoField& operator=(const Variant& v) {
        SetValue(v);
        return *this;
    }

private:
    friend class AdoRecordset;
    AdoField(AdoData* owner, int index) : owner_(owner), index_(index) {}
    AdoData* owner_;
    int index_;
};

// The recordset of a data source. Every call on a closed recordset (before the first Refresh,
// or after a failed one) raises 3704.
class AdoRecordset {
public:
    bool IsOpen() const;
    bool Updatable() const;

    // The number of records, whatever has been visited: the whole set is counted at the first
    // call (the cursor stays where it is).
    long RecordCount() const;
    bool Eof() const;
    bool Bof() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(long rows);
    // 1-based position of the current record; adPosBOF / adPosEOF without one.
    long AbsolutePosition() const;
    void SetAbsolutePosition(long position);  // 3001 out of range
    // The current record's 1-based position as a number (shown by the forms as "第 3 条记录");
    // 3021 without a current record. Setting it moves there (3001 when no such record).
    Variant Bookmark() const;
    void SetBookmark(const Variant& bookmark);

    // Searches from the current record (included, after `skip` records) in `direction` for the
    // first record that meets the Jet criteria; without a match the recordset ends at EOF
    // (forward) or BOF (backward). 3021 without a current record.
    void Find(const QString& criteria, long skip = 0, int direction = adSearchForward);

    int FieldCount() const;
    QStringList FieldNames() const;
    AdoField Fields(int index) const;            // 3265 out of range
    AdoField Fields(const QString& name) const;  // case-blind, 3265 when missing
    AdoField operator[](const QString& name) const { return Fields(name); }
    Variant Value(const QString& name) const { return Fields(name).Value(); }
    void SetValue(const QString& name, const Variant& v) { Fields(name).SetValue(v); }

    void AddNew();
    // Writes the record being added or edited; a new record becomes the current one.
    void Update();
    void CancelUpdate();
    // Deletes the current record; the next record (or the new last one) becomes current.
    void Delete();
    int EditMode() const;

    // Runs the record source again: the rows as they now are, the first one current.
    void Requery();

    // The underlying dao recordset (nullptr when closed); for code that needs more than the
    // surface above. Moving it directly does not move the grids.
    dao::Recordset* daoRecordset() const;

private:
    friend class AdoData;
    explicit AdoRecordset(AdoData* owner) : owner_(owner) {}
    AdoData* owner_;
};

// The table model of a data source, shared by the grids bound to it. Rows become visible to the
// views block by block (canFetchMore/fetchMore), their keys read only then; values are read on
// demand and kept in a bounded cache, so a large record source opens at once and its memory
// stays small.
class AdoTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Roles beyond Qt's: the field value as a runtime::Variant, the DAO type, the field name.
    enum Roles { VariantRole = Qt::UserRole + 1, FieldTypeRole, FieldNameRole };
    static constexpr int kBlockRows = 16;
    static constexpr int kMaxCachedBlocks = 64;

    explicit AdoTableModel(AdoData* owner);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Writes through the recordset; false when the write is refused. The grids write through
    // writeValue, which lets the error reach the user.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex& parent = QModelIndex()) override;

    // The field value of a data row (Empty for the new-record row and rows past the end).
    Variant value(int row, int column) const;
    QString fieldName(int column) const;
    int fieldType(int column) const;
    // Makes rows up to `row` visible to the views (the current record may be far below).
    void ensureFetched(int row);
    // The records known so far: every record once all are visible to the views, else those whose
    // keys were read.
    int totalRows() const { return total_; }
    // Number of data rows made visible so far (without the new-record row).
    int fetchedRows() const { return fetched_; }

    // An extra empty row at the end into which a new record can be typed (once every row has
    // been fetched). Typing into it adds the record.
    void setNewRecordRow(bool on);
    bool hasNewRecordRow() const { return newRow_ && allFetched_; }
    bool isNewRecordRow(int row) const { return hasNewRecordRow() && row == fetched_; }
    // The rows are headed by their numbers from 1, the new-record row by "*": a view can measure
    // a numbered row's header by its number.
    bool headedByNumber(int row) const { return !isNewRecordRow(row); }

    // Writes one value: into the record at `row` (edited and updated), or a new record when
    // `row` is the new-record row. Raises DaoError / RuntimeError when the engine refuses.
    void writeValue(int row, int column, const Variant& value);

    // Forgets the values read so far: the views read them again (a grid's Refresh).
    void dropCache() { invalidateRow(-1); }

    // True while the model is reset because the record source was opened anew (its fields may
    // differ), false for a plain requery; views keep their column layout only on the latter.
    bool rebinding() const { return rebinding_; }

Q_SIGNALS:
    // The current record moved to `row` (-1: no current record). Grids follow it.
    void currentRowChanged(int row);

private:
    friend class AdoData;
    friend class AdoRecordset;
    friend struct testing::ModelCache;
    struct Block {
        std::vector<Variant> values;  // rows * columns
        int rows = 0;
        std::list<int>::iterator lru;
    };
    void rebuild(bool rebind);  // after open, refresh or requery
    void clearCache();
    const Block* loadBlock(int block) const;
    void invalidateRow(int row);
    void rowAppended();
    void rowRemoved(int row);
    void repaintMissed();  // rows asked for while a record was being written

    AdoData* owner_;
    QStringList names_;
    std::vector<int> types_;
    int total_ = 0;    // records in the set, as far as their keys have been read
    bool complete_ = true;  // every key has been read: total_ is the whole set
    int fetched_ = 0;  // records shown to the views so far
    bool allFetched_ = true;
    bool newRow_ = false;
    bool rebinding_ = false;
    mutable std::unordered_map<int, Block> cache_;
    mutable std::list<int> lru_;
    mutable bool missedRead_ = false;
};

// The data control: a connection string and a record source opened by Refresh. Not a widget:
// the forms keep it hidden, and its Caption, Enabled and Visible are kept for them.
class AdoData : public QObject {
    Q_OBJECT
public:
    explicit AdoData(QObject* parent = nullptr);
    ~AdoData() override;

    // The text as set, without its password (as the original returns it once connected).
    QString ConnectionString() const;
    void SetConnectionString(const QString& text);
    QString RecordSource() const { return recordSource_; }
    void SetRecordSource(const QString& source) { recordSource_ = source; }
    // Opens the record source anew on the connection (3709 without a connection string; the
    // engine's errors as they come, leaving the recordset closed). The first record is current.
    void Refresh();
    // Lets go of the record source: the recordset closed (3704 from then on, as before the first
    // Refresh) and the grids emptied. A large query whose rows were still being read stops
    // holding them: a write that follows on the connection then need not read them all first.
    void Close();

    AdoRecordset* Recordset() { return &recordset_; }
    const AdoRecordset* Recordset() const { return &recordset_; }
    AdoTableModel* model() { return model_; }
    // The database the record source is open on (null before Refresh).
    DatabasePtr database() const { return db_; }

    QString Tag() const { return tag_; }
    void SetTag(const QString& t) { tag_ = t; }
    QString ToolTipText() const { return toolTip_; }
    void SetToolTipText(const QString& t) { toolTip_ = t; }

    // The current record as a 0-based row of the model, -1 without one.
    int currentRow() const;
    // Makes a row current (a grid's move); commits a pending edit first, as a move does.
    void moveToRow(int row);

Q_SIGNALS:
    // The current record changed: by a grid, by code, by Requery or Refresh.
    void moveComplete();
    // One or more records were changed, added or deleted through this data source.
    void recordChangeComplete();
    // The record source was opened anew (Refresh): fields may differ.
    void rebound();

private:
    friend class AdoRecordset;
    friend class AdoField;
    friend class AdoTableModel;

    dao::Recordset& rs() const;  // 3704 when closed
    void afterMove();       // tells the model and the listeners
    void commitPending();   // a move writes a pending edit, as the original does
    // A move of the recordset by code: the pending edit written, `step` run on the open
    // recordset (3704 when closed), the model and the listeners told.
    void moveWith(const std::function<void(dao::Recordset&)>& step);
    int fieldIndex(const QString& name) const;

    // Reads without disturbing the current record (the model's reads).
    class PositionKeeper;

    QString connectionText_;  // without the password
    QString dataSource_;
    QString password_;        // kept only to open the file; never shown
    QString recordSource_;
    QString tag_, toolTip_ = QStringLiteral("0");
    DatabasePtr db_;
    std::unique_ptr<dao::Recordset> rs_;
    AdoRecordset recordset_;
    AdoTableModel* model_;
    int lastRow_ = -1;
    bool countedAll_ = false;  // the engine has visited the last record: its count is the whole set
    int silent_ = 0;  // >0 while the model reads: no move events
};

}  // namespace dao
