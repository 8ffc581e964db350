// The PostgreSQL engine: connections, statements in the server's dialect, and the server's
// faults in the layer's errors.
#include "dao/server/server_engine.h"

#include "dao/server/server_functions.h"

#include <QUrl>
#include <libpq-fe.h>

namespace dao::detail {

// Only the two URI schemes count, in upper or lower case; an empty path or a file's path gives
// false.
bool isServerAddress(const QString& path) {
    return path.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           path.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

namespace {

// The parameters come server first but the text names the database first. Both go in with one arg
// call, so a "%1" inside a database's name is not replaced a second time.
QString where(const QString& server, const QString& database) {
    return QStringLiteral("database '%1' on server '%2'").arg(database, server);
}

// It never returns, and callers rely on that: open() goes on to use a parsed address or a
// connection right after the test that would have refused it.
[[noreturn]] void refuse(int number, const QString& text, const QString& statement = QString()) {
    throw DaoError(number, text, statement);
}

// Gives an empty string rather than null when there is no result or the failure carries no
// SQLSTATE, so keep() and the comparisons of lastState need no null test.
const char* sqlState(const PGresult* r) {
    const char* s = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    return s ? s : "";
}

// Owns one PGresult and clears it at the end of the scope, also when refuse() throws. `r` is open
// to assignment because open() fills `made` after constructing it.
struct Result {
    PGresult* r = nullptr;
    explicit Result(PGresult* p = nullptr) : r(p) {}
    ~Result() {
        if (r) PQclear(r);
    }
    // A copy would clear the same PGresult twice.
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    // A null result counts as a fatal error: libpq returns null when it could not make a result at
    // all.
    bool ok() const {
        const ExecStatusType s = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
    }
};

// The server type of each kind of value the layer binds: the statement's context decides a
// text's (as a literal's), a number goes in as a number.
constexpr Oid kInt8 = 20, kFloat8 = 701, kBytea = 17;

// The text of a call's arguments from `open` (just after its "("): their end, at the ")".
int closingParen(const QString& s, int open) {
    // The "(" before `open` is already counted, so depth starts at 1. In "a, f(b)) x" from 0 it
    // rises to 2 at index 4, falls to 1 at 6 and to 0 at 7, which is returned.
    int depth = 1;
    for (int i = open; i < s.size(); ++i) {
        const QChar c = s[i];
        // Parentheses inside quotes don't count. A doubled quote, as in 'it''s', is read as two
        // quoted runs side by side, which ends at the same place.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            for (++i; i < s.size() && s[i] != c; ++i) {}
            continue;
        }
        if (c == QLatin1Char('(')) ++depth;
        else if (c == QLatin1Char(')') && --depth == 0) return i;
    }
    // The text ended with the parenthesis still open; callers then leave the call unconverted or
    // treat the test as failed.
    return -1;
}

}  // namespace

// Besides naming a column's type, this gives the target of the CAST that serverDialect() makes
// from jet_to, so both agree on how a field is held. Booleans become numbers, not the server's
// boolean, and dates and times become doubles. A type not listed, 0 included, becomes jet_text.
QString serverColumnType(int type) {
    switch (type) {
    case dbBoolean: case dbByte: case dbInteger: return QStringLiteral("smallint");
    case dbLong: return QStringLiteral("integer");
    case dbBigInt: return QStringLiteral("bigint");
    case dbCurrency: return QStringLiteral("numeric(19,4)");
    case dbSingle: return QStringLiteral("real");
    case dbDouble: case dbDate: case dbTime: case dbTimeStamp: case dbNumeric: case dbDecimal: case dbFloat:
        return QStringLiteral("double precision");
    case dbBinary: case dbVarBinary: case dbLongBinary: return QStringLiteral("bytea");
    default: return QStringLiteral("jet_text");
    }
}

// Returns two statements, a function and the trigger that calls it, under one name made from the
// table and the field. The trigger works on the field's row in MSysCounters. The body stands
// between $f$ marks, which exec() and serverDialect() both respect, so its semicolons and its
// CASTs reach the server unchanged.
QString serverCounterTrigger(const QString& table, const FieldDef& f) {
    const QString name = quoteIdent(QStringLiteral("MSysCounter:") + table + QLatin1Char('.') + f.Name);
    const QString key = QStringLiteral("TableName = %1 AND FieldName = %2").arg(SqlQuote(table), SqlQuote(f.Name));
    const QString col = QStringLiteral("NEW.") + quoteIdent(f.Name);
    // The largest number the field can take, or 0 for no limit, which the body tests with "IF %4 >
    // 0". A byte field whose NextValue is 256 draws 256, exceeds 255 and raises JET3349, which
    // raiseLast() turns into error 3349; the exception also undoes the step of the counter. With
    // NextValue 8, a given 12 moves it to 13 and a given 3 leaves it at 8.
    const qint64 largest = f.Type == dbByte ? 255 : f.Type == dbInteger ? 32767 : f.Type == dbBigInt ? 0 : 2147483647;
    // A row without a value gets the next number; a value given is kept and moves the counter
    // past it; past the field's largest number the row is refused.
    // One statement each way: the counter's row is read and moved on at once.
    return QStringLiteral(
               "CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $f$ DECLARE n bigint; BEGIN "
               "IF %3 IS NULL THEN "
               "UPDATE MSysCounters SET NextValue = NextValue + 1 WHERE %2 RETURNING NextValue - 1 INTO n; "
               "IF %4 > 0 AND n > %4 THEN RAISE EXCEPTION 'JET3349'; END IF; "
               "%3 := n; "
               "ELSE UPDATE MSysCounters SET NextValue = CAST(%3 AS bigint) + 1 WHERE %2 AND NextValue <= %3; END IF; "
               "RETURN NEW; END $f$; "
               "CREATE TRIGGER %1 BEFORE INSERT ON %5 FOR EACH ROW EXECUTE FUNCTION %1()")
        .arg(name, key, col)
        .arg(largest)
        .arg(quoteIdent(table));
}

namespace {

bool wordIs(const QString& w, const char* s) { return w.compare(QLatin1String(s), Qt::CaseInsensitive) == 0; }

// The next word of `in` from `at` (spaces skipped); empty at a sign.
QString nextWord(const QString& in, int at, int* end = nullptr) {
    while (at < in.size() && in[at].isSpace()) ++at;
    int e = at;
    while (e < in.size() && (in[e].isLetterOrNumber() || in[e] == QLatin1Char('_'))) ++e;
    // The end is counted after the spaces skipped. For an empty word it is the place of the sign
    // that stopped the search, so a caller can go on from there.
    if (end) *end = e;
    return in.mid(at, e - at);
}

}  // namespace

// ---------------------------------------------------------------- the dialect
QString serverDialect(const QString& sql) {
    // The statement's opening words are rewritten first, then one pass from left to right
    // translates the rest into `out`, and `after` is put at the very end. That is why the text
    // must be a single statement: exec() splits its text before calling here. CAST and jet_to call
    // this again for their inner text.
    QString in = sql.trimmed();
    // PostgreSQL's BEGIN has no such lock modes.
    if (wordIs(in, "BEGIN IMMEDIATE") || wordIs(in, "BEGIN EXCLUSIVE")) return QStringLiteral("BEGIN");
    QString after;
    // Rows that break a rule are skipped without dbFailOnError: on the server those that would
    // repeat a key.
    if (in.startsWith(QLatin1String("INSERT OR IGNORE "), Qt::CaseInsensitive)) {
        // 17 is the length of "INSERT OR IGNORE ". The clause goes in `after` because PostgreSQL
        // takes it behind the values; prepare() looks at the layer's own text for these words, as
        // they are gone from here on.
        in.replace(0, 17, QStringLiteral("INSERT "));
        after = QStringLiteral(" ON CONFLICT DO NOTHING");
    } else if (in.startsWith(QLatin1String("UPDATE OR IGNORE "), Qt::CaseInsensitive)) {
        // PostgreSQL has no ON CONFLICT for an UPDATE, so only the words go; an update that would
        // repeat a key is refused as a whole.
        in.replace(0, 17, QStringLiteral("UPDATE "));
    } else if (in.startsWith(QLatin1String("INSERT OR REPLACE INTO "), Qt::CaseInsensitive)) {
        // Only the catalogue's rows are replaced whole: by their key.
        in.replace(0, 23, QStringLiteral("INSERT INTO "));
        // The table's name starts at 12, just behind "INSERT INTO ". The conflict columns named
        // below are the primary keys makeCatalogue() gives these two tables, which ON CONFLICT
        // needs. For another table `after` stays empty.
        const QString table = nextWord(in, 12);
        if (wordIs(table, "MSysCounters"))
            after = QStringLiteral(" ON CONFLICT (TableName, FieldName) DO UPDATE SET NextValue = EXCLUDED.NextValue");
        else if (wordIs(table, "MSysInfo"))
            after = QStringLiteral(" ON CONFLICT (Name) DO UPDATE SET Value = EXCLUDED.Value");
    }
    // A row added to a table of the program's gives back its number, as the file's last rowid.
    if (in.startsWith(QLatin1String("INSERT INTO "), Qt::CaseInsensitive) && after.isEmpty()) {
        // Reached only with `after` still empty, so an insert that ignores or replaces on a
        // conflict asks for no number back and leaves lastInsertId as it was.
        int e = 12;
        QString table;
        if (e < in.size() && in[e] == QLatin1Char('"')) {
            const int close = in.indexOf(QLatin1Char('"'), e + 1);
            table = in.mid(e + 1, close - e - 1);
            e = close + 1;
        } else {
            table = nextWord(in, e, &e);
        }
        // An INSERT ... SELECT is left out, so it gives back no numbers. The MSys tables are left
        // out because makeCatalogue() creates them without the hidden row number column, and a
        // RETURNING of it would fail. execute() reads the number from the first column of the rows
        // returned.
        const bool values = in.contains(QLatin1String(" VALUES "), Qt::CaseInsensitive) ||
                            in.endsWith(QLatin1String("DEFAULT VALUES"), Qt::CaseInsensitive);
        if (values && !table.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive))
            after = QStringLiteral(" RETURNING \"%1\"").arg(QLatin1String(kRowIdColumn));
    }
    QString out;
    out.reserve(in.size() + 32);
    // The first plain "?" becomes $1, the next $2. A numbered "?3" keeps its number and does not
    // move this count.
    int bare = 0;  // "?" without a number: counted
    for (int i = 0; i < in.size();) {
        const QChar c = in[i];
        if (in.mid(i, 3) == QLatin1String("$f$")) {
            // A function's body is the server's own text.
            const int close = in.indexOf(QLatin1String("$f$"), i + 3);
            // Without a closing mark the rest of the text counts as the body.
            const int end = close < 0 ? in.size() : close + 3;
            out += in.mid(i, end - i);
            i = end;
            continue;
        }
        // Quoted text and quoted names are copied untouched, so a "?" or the word rowid inside
        // them stays. A doubled quote is stepped over as a pair: in 'it''s' the scan ends at the
        // last quote, not the second.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < in.size()) {
                if (in[j] == c) {
                    if (j + 1 < in.size() && in[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // If the quote never closes, j stands at the end of the text, mid() stops there and
            // the loop ends.
            out += in.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        // prepare() later finds the number of parameters from the $ numbers written here.
        if (c == QLatin1Char('?')) {
            int j = i + 1;
            while (j < in.size() && in[j].isDigit()) ++j;
            out += QLatin1Char('$') + (j > i + 1 ? in.mid(i + 1, j - i - 1) : QString::number(++bare));
            i = j;
            continue;
        }
        // A blob literal: X'0AFF' becomes '\x0AFF'::bytea. The X must not be the end of a longer
        // word.
        if ((c == QLatin1Char('X') || c == QLatin1Char('x')) && i + 1 < in.size() && in[i + 1] == QLatin1Char('\'') &&
            (i == 0 || !(in[i - 1].isLetterOrNumber() || in[i - 1] == QLatin1Char('_')))) {
            const int close = in.indexOf(QLatin1Char('\''), i + 2);
            // The backslash stays a plain character because open() turns
            // standard_conforming_strings on.
            out += QStringLiteral("'\\x%1'::bytea").arg(in.mid(i + 2, close - i - 2));
            i = close + 1;
            continue;
        }
        // A word is taken only from its first character. In _rowid the underscore is copied alone
        // and the r after it fails this test, so the name passes through letter by letter and is
        // not mistaken for rowid.
        if (c.isLetter() && (i == 0 || !(in[i - 1].isLetterOrNumber() || in[i - 1] == QLatin1Char('_') ||
                                         in[i - 1] == QLatin1Char('$')))) {
            int j = i;
            while (j < in.size() && (in[j].isLetterOrNumber() || in[j] == QLatin1Char('_'))) ++j;
            const QString word = in.mid(i, j - i);
            if (wordIs(word, "COLLATE")) {
                // The text rule is the text columns' own collation; a comparison "as stored" is
                // the server's equality.
                int e = j;
                // `e` lands behind the collation's name, so both words disappear: "a COLLATE
                // NOCASE = b" leaves "a  = b".
                nextWord(in, j, &e);
                i = e;
                continue;
            }
            if (wordIs(word, "NOT") && j < in.size()) {
                // Not of a group: the group may be a number where the file's Jet truth is one.
                int k = j;
                while (k < in.size() && in[k].isSpace()) ++k;
                // Only the word is replaced and reading goes on at the "(", so the group itself is
                // still translated. NOT IN or NOT EXISTS does not come here, as no parenthesis
                // follows NOT directly.
                if (k < in.size() && in[k] == QLatin1Char('(')) {
                    out += QStringLiteral("NOT jet_condition");
                    i = k;
                    continue;
                }
            }
            if (wordIs(word, "IS")) {
                const QString next = nextWord(in, j);
                // SQLite's IS compares any two values and holds two nulls equal; PostgreSQL's IS
                // takes only a few keywords. So "a IS ?1" becomes "a IS NOT DISTINCT FROM $1",
                // while IS NULL and IS NOT are left as they stand.
                if (!wordIs(next, "NULL") && !wordIs(next, "NOT")) {
                    out += QStringLiteral("IS NOT DISTINCT FROM");
                    i = j;
                    continue;
                }
            }
            if (wordIs(word, "CAST")) {
                // SQLite's affinities as the server's types.
                const int open = in.indexOf(QLatin1Char('('), j);
                const int close = open >= 0 ? closingParen(in, open + 1) : -1;
                if (close > 0) {
                    QString inner = in.mid(open + 1, close - open - 1);
                    // The last AS belongs to the outer cast when casts are nested: CAST(CAST(a AS
                    // TEXT) AS INTEGER) is cut before "AS INTEGER", and the inner cast is
                    // translated by the call below, giving CAST(CAST(a AS text) AS bigint).
                    const int as = inner.lastIndexOf(QLatin1String(" AS "), -1, Qt::CaseInsensitive);
                    if (as > 0) {
                        const QString type = inner.mid(as + 4).trimmed();
                        // A type not among SQLite's names is passed to the server as written. If
                        // the parenthesis or the AS is missing, the word falls through and is
                        // copied like another.
                        QString t = type;
                        if (wordIs(type, "INTEGER")) t = QStringLiteral("bigint");
                        else if (wordIs(type, "REAL") || wordIs(type, "NUMERIC")) t = QStringLiteral("double precision");
                        else if (wordIs(type, "BLOB")) t = QStringLiteral("bytea");
                        else if (wordIs(type, "TEXT")) t = QStringLiteral("text");
                        out += QStringLiteral("CAST(%1 AS %2)").arg(serverDialect(inner.left(as)), t);
                        i = close + 1;
                        continue;
                    }
                }
            }
            if (j < in.size() && in[j] == QLatin1Char('(')) {
                const int close = closingParen(in, j + 1);
                // The server gets a CAST instead of a call, since a cast's type has to stand in
                // the text itself.
                if (close > 0 && word == QLatin1String("jet_to")) {
                    // A value converted for a typed column: the column's type given to it.
                    QString args = in.mid(j + 1, close - j - 1);
                    const QStringList parts = args.split(QLatin1Char(','));
                    int type = 0;
                    // The type is found by counting commas from the right, so the value may hold a
                    // comma of its own: in "f(a, b), 4, 50" the last comma stands before 50, the
                    // one before it ends the value, and the 4 between them goes to
                    // serverColumnType().
                    if (parts.size() >= 3) {
                        int last = args.lastIndexOf(QLatin1Char(','));
                        // Five parts mean two more arguments behind the usual three, so the search
                        // steps back over two commas first.
                        if (parts.size() == 5) {
                            last = args.lastIndexOf(QLatin1Char(','), last - 1);
                            last = args.lastIndexOf(QLatin1Char(','), last - 1);
                        }
                        const int second = args.lastIndexOf(QLatin1Char(','), last - 1);
                        type = args.mid(second + 1, last - second - 1).trimmed().toInt();
                        // What is left is the value alone. With fewer than three parts the whole
                        // text is cast and the type stays 0.
                        args = args.left(second);
                    }
                    out += QStringLiteral("CAST(%1 AS %2)").arg(serverDialect(args), serverColumnType(type));
                    i = close + 1;
                    continue;
                }
                // Only the name changes; the arguments are translated as the loop goes on from the
                // "(".
                if (wordIs(word, "ifnull")) {
                    out += QStringLiteral("coalesce");
                    i = j;
                    continue;
                }
            }
            // The stored order of a table's rows is its hidden row number's.
            if (word == QLatin1String("rowid")) out += QLatin1Char('"') + QLatin1String(kRowIdColumn) + QLatin1Char('"');
            else out += word;
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    // `after` is already in the server's words and is not translated.
    return out + after;
}

// ---------------------------------------------------------------- statements
class PgStatement : public ServerStatement {
public:
    // `parameters` is the highest $ number in the text. Each value starts as null, so a parameter
    // left unbound is sent as a null. The connection is borrowed, not owned, and must outlive the
    // statement.
    PgStatement(ServerConnection* c, QByteArray name, QByteArray text, int parameters, bool write)
        : c_(c), name_(std::move(name)), text_(std::move(text)), write_(write) {
        values_.resize(size_t(parameters));
        isNull_.assign(size_t(parameters), 1);
        types_.assign(size_t(parameters), 0);
        formats_.assign(size_t(parameters), 0);
    }
    // The cursor is closed before the statement's name is given up. On a lost connection nothing
    // is sent: the server's prepared statements and cursors ended with the session.
    ~PgStatement() override {
        closeCursor();
        if (result_) PQclear(result_);
        if (c_ && c_->conn && !c_->lost) {
            const QByteArray dealloc = "DEALLOCATE " + name_;
            PQclear(PQexec(c_->conn, dealloc.constData()));
        }
    }

    // The first step runs the statement, later ones only move on. A failed first step leaves
    // executed_ false, so the next step runs it again. Writes go to execute() even when streaming
    // was asked for, because a cursor can only hold a read.
    int step() override {
        if (!executed_) {
            const int rc = stream_ && !write_ ? declare() : execute();
            if (rc != SQLITE_OK) return rc;
            executed_ = true;
            row_ = -1;
        }
        ++row_;
        // The decoded blobs are kept by column number alone, so they must go before another row is
        // read. This also ends the pointers column() gave out for them.
        if (!decoded_.empty()) decoded_.clear();
        // With a full block of 1000 held, the step from row_ 999 makes it 1000 and fetches: row_
        // goes back to 0 in the new block. When exactly 1000 rows exist, that second block is
        // empty and the step ends with SQLITE_DONE.
        if (row_ >= rows_ && !cursor_.isEmpty() && !cursorDone_) {
            const int rc = fetch();
            if (rc != SQLITE_OK) return rc;
        }
        return row_ < rows_ ? SQLITE_ROW : SQLITE_DONE;
    }
    // Puts the statement back before its first step. The bound values stay, as with SQLite's own
    // reset, and rowsHeld() gives -1 again.
    void reset() override {
        if (result_) PQclear(result_);
        result_ = nullptr;
        executed_ = false;
        rows_ = 0;
        row_ = -1;
        closeCursor();
    }
    // The old values stay in values_, but a null flag makes execute() and declare() send a null
    // pointer in their place.
    void clearBindings() override { isNull_.assign(isNull_.size(), 1); }
    int parameterCount() const override { return int(values_.size()); }
    // Parameters count from 1, and an index outside the range is ignored. The value is copied, so
    // the caller's buffer need not last until the step.
    void bind(int index, int kind, qint64 whole, double real, const char* p, int n) override {
        if (index < 1 || index > int(values_.size())) return;
        const size_t k = size_t(index - 1);
        isNull_[k] = kind == SQLITE_NULL;
        formats_[k] = 0;
        switch (kind) {
        case SQLITE_INTEGER: values_[k] = QByteArray::number(whole); types_[k] = kInt8; break;
        // Seventeen significant digits are enough for a double to come back as exactly the same
        // number.
        case SQLITE_FLOAT: values_[k] = QByteArray::number(real, 'g', 17); types_[k] = kFloat8; break;
        case SQLITE_TEXT: values_[k] = QByteArray(p, n); types_[k] = 0; break;
        case SQLITE_BLOB:
            values_[k] = QByteArray(p, n);
            types_[k] = kBytea;
            // Format 1 is binary: the bytes go as they are, zero bytes included, and their count
            // comes from `lengths` at execution. The other kinds go as text.
            formats_[k] = 1;
            break;
        default: values_[k].clear(); break;
        }
    }
    // -1 means the statement has not run yet. Without a cursor the whole result is in memory; with
    // one the server has to be asked, which moves the cursor for a moment, hence the const_cast.
    long rowsHeld() const override {
        if (!executed_) return -1;
        if (cursor_.isEmpty()) return rows_;
        return const_cast<PgStatement*>(this)->countCursor();
    }
    // Takes effect at the next run, so it must be called before the first step. Without it the
    // whole result is read at once.
    void streamRows() override { stream_ = true; }
    // Returns the value's kind and fills just the outputs of that kind. A text's pointer lies in
    // the result and lasts until the next block, run or reset; a blob's lasts until the next step.
    // Outside a row, and for a null, it gives SQLITE_NULL and leaves the outputs alone.
    int column(int c, qint64* whole, double* real, const char** p, int* n) const override {
        if (!result_ || row_ < 0 || row_ >= rows_ || PQgetisnull(result_, row_, c)) return SQLITE_NULL;
        const int kind = kinds_[size_t(c)];
        const Oid oid = oids_[size_t(c)];
        const char* v = PQgetvalue(result_, row_, c);
        switch (kind) {
        // The server writes a boolean as t or f, which strtoll would read as 0 both times.
        case SQLITE_INTEGER: *whole = oid == 16 ? (*v == 't' ? 1 : 0) : std::strtoll(v, nullptr, 10); break;
        case SQLITE_FLOAT: *real = std::strtod(v, nullptr); break;
        case SQLITE_BLOB: {
            // Results are asked for in text format, where a bytea arrives escaped and has to be
            // turned back into bytes.
            const QByteArray& b = decoded(c);
            *p = b.constData();
            *n = int(b.size());
            break;
        }
        default:
            *p = v;
            *n = PQgetlength(result_, row_, c);
            break;
        }
        return kind;
    }
    // Can be asked before the first step: the prepared statement is then described. The
    // description is held in result_ with no rows and executed_ still false, so the next step runs
    // the statement as usual.
    int columnCount() const override {
        if (!result_) const_cast<PgStatement*>(this)->describe();
        return result_ ? PQnfields(result_) : 0;
    }
    QString columnName(int c) const override {
        if (!result_) const_cast<PgStatement*>(this)->describe();
        return result_ ? QString::fromUtf8(PQfname(result_, c)) : QString();
    }

private:
    // The layer's kind of each column of the result, worked out once per result.
    void learnColumns() {
        const int n = result_ ? PQnfields(result_) : 0;
        oids_.resize(size_t(n));
        kinds_.resize(size_t(n));
        for (int c = 0; c < n; ++c) {
            const Oid o = PQftype(result_, c);
            oids_[size_t(c)] = o;
            // The cases are the server's type numbers. A boolean counts as an integer and a
            // numeric as a float, so a numeric is read to a double's precision. Types not listed,
            // dates of the server among them, are handed over as text.
            switch (o) {
            case 20: case 21: case 23: case 16: kinds_[size_t(c)] = SQLITE_INTEGER; break;
            case 700: case 701: case 1700: kinds_[size_t(c)] = SQLITE_FLOAT; break;
            case 17: kinds_[size_t(c)] = SQLITE_BLOB; break;
            default: kinds_[size_t(c)] = SQLITE_TEXT; break;
            }
        }
    }
    std::vector<Oid> oids_;
    std::vector<int> kinds_;

    // Each blob of the row is decoded once, at its first reading. The map's entries don't move
    // when another column is added, so pointers to them hold until step() clears the map.
    const QByteArray& decoded(int c) const {
        auto it = decoded_.find(c);
        if (it != decoded_.end()) return it->second;
        size_t n = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(result_, row_, c)), &n);
        QByteArray b(reinterpret_cast<const char*>(bytes), qsizetype(n));
        // libpq allocated the bytes, so they go back through its own free; the copy above is what
        // stays.
        PQfreemem(bytes);
        return decoded_.emplace(c, std::move(b)).first->second;
    }

    // The result's columns before a step, as a prepared statement describes them.
    void describe() {
        if (!c_ || !c_->conn) return;
        result_ = PQdescribePrepared(c_->conn, name_.constData());
        rows_ = 0;
        learnColumns();
    }

    // A read that streams: a cursor of the server holds its rows as they were when it opened
    // (kept past the end of the transaction it opened in), and gives them a block at a time.
    static constexpr int kCursorBlock = 1000;
    // Empty means no cursor is open; step(), rowsHeld() and closeCursor() all go by that.
    QByteArray cursor_;
    // cursorDone_ is set once a block comes back short, so that step() asks for no further one.
    bool stream_ = false, cursorDone_ = false;
    long fetched_ = 0;  // rows of the cursor read before the block held

    // Opens the cursor and reads its first block. A cursor can't be declared over a prepared
    // statement's name, so the text is sent again with the bound values.
    int declare() {
        if (!c_ || !c_->conn || c_->lost) return SQLITE_IOERR;
        // One count for all connections, so two cursors open on the same connection can't share a
        // name.
        static int cursors = 0;
        cursor_ = "jet_c" + QByteArray::number(++cursors);
        cursorDone_ = false;
        fetched_ = 0;
        std::vector<const char*> values(values_.size());
        std::vector<int> lengths(values_.size());
        for (size_t k = 0; k < values_.size(); ++k) {
            // A null pointer is how libpq is told of an SQL null. An empty text still has a
            // pointer and is sent as an empty text.
            values[k] = isNull_[k] ? nullptr : values_[k].constData();
            lengths[k] = int(values_[k].size());
        }
        // SCROLL lets countCursor() go back to its place. WITH HOLD is also what allows a cursor
        // outside a transaction.
        const QByteArray sql = "DECLARE " + cursor_ + " SCROLL CURSOR WITH HOLD FOR " + text_;
        // Its values typed as the statement prepared them.
        Result described(PQdescribePrepared(c_->conn, name_.constData()));
        // A type of 0 leaves the choice to the server, which is what remains if the description
        // fails.
        std::vector<Oid> types(values_.size(), 0);
        for (size_t k = 0; described.r && k < types.size() && int(k) < PQnparams(described.r); ++k)
            types[k] = PQparamtype(described.r, int(k));
        Result r(PQexecParams(c_->conn, sql.constData(), int(values_.size()), types.data(), values.data(), lengths.data(),
                              formats_.data(), 0));
        if (!r.ok()) {
            const int rc = c_->keep(r.r);
            // Forgotten at once: no such cursor exists, and closeCursor() would otherwise try to
            // close it.
            cursor_.clear();
            return rc;
        }
        return fetch();
    }
    int fetch() {
        // The block about to be dropped is added to the rows behind, and row_ is counted from the
        // new block's start. Called from step(), row_ equals rows_ and becomes 0. This must come
        // before rows_ is cleared.
        fetched_ += rows_;
        row_ -= rows_;
        if (result_) PQclear(result_);
        result_ = nullptr;
        rows_ = 0;
        const QByteArray sql = "FETCH " + QByteArray::number(kCursorBlock) + " FROM " + cursor_;
        PGresult* r = PQexec(c_->conn, sql.constData());
        if (!r || PQresultStatus(r) != PGRES_TUPLES_OK) {
            // The failure is read out of the result before the result is cleared.
            const int rc = c_->keep(r);
            if (r) PQclear(r);
            return rc;
        }
        result_ = r;
        rows_ = PQntuples(r);
        // Fewer rows than asked for means the cursor is at its end, which saves a last empty
        // FETCH.
        if (rows_ < kCursorBlock) cursorDone_ = true;
        learnColumns();
        return SQLITE_OK;
    }
    // Every row of the cursor: counted where it stands, the place kept.
    long countCursor() {
        // With 2300 rows and the second block held, fetched_ and rows_ are 1000 each and `at` is
        // 2000. Moving to the end passes 300 rows, so the total is 2300; moving back to 2000 makes
        // the next FETCH begin with row 2001.
        const long at = fetched_ + rows_;  // the cursor stands after the block held
        Result moved(PQexec(c_->conn, ("MOVE FORWARD ALL IN " + cursor_).constData()));
        // If the move fails, the empty string counts as 0 and the answer is the rows read so far.
        const char* n = moved.ok() ? PQcmdTuples(moved.r) : "";
        const long total = at + std::atol(n);
        PQclear(PQexec(c_->conn, ("MOVE ABSOLUTE " + QByteArray::number(qint64(at)) + " IN " + cursor_).constData()));
        return total;
    }
    // Can be called again without harm, as the name is cleared. On a lost connection only the name
    // goes, since the cursor ended with the session.
    void closeCursor() {
        if (cursor_.isEmpty()) return;
        if (c_ && c_->conn && !c_->lost) PQclear(PQexec(c_->conn, ("CLOSE " + cursor_).constData()));
        cursor_.clear();
    }

    // The failure kept is a row the server refused by a rule of the table or a value's range.
    bool refusedRow() const {
        // Reads what keep() stored, so it must follow keep() directly. Class 23 is a broken
        // constraint, 22001 a text too long, 22003 a number out of range, and P0001 an exception
        // raised by a function, such as the counter's. Locks and syntax errors are not among them
        // and are still reported.
        const QString& st = c_->lastState;
        return !c_->lost && (st.startsWith(QLatin1String("23")) || st == QLatin1String("22001") ||
                             st == QLatin1String("22003") || st == QLatin1String("P0001"));
    }
    // The run counts as a success that changed no rows, and step() then answers SQLITE_DONE.
    int skippedRow() {
        c_->changes = 0;
        rows_ = 0;
        return SQLITE_OK;
    }

    int execute() {
        // Runs the prepared statement with the bound values and sorts out its result. A write
        // inside a transaction goes through a pipeline with a savepoint; everything else is sent
        // directly.
        if (!c_ || !c_->conn || c_->lost) return SQLITE_IOERR;
        if (result_) PQclear(result_);
        result_ = nullptr;
        std::vector<const char*> values(values_.size());
        std::vector<int> lengths(values_.size());
        for (size_t k = 0; k < values_.size(); ++k) {
            values[k] = isNull_[k] ? nullptr : values_[k].constData();
            lengths[k] = int(values_[k].size());
        }
        const int n = int(values_.size());
        PGresult* r = nullptr;
        if (write_ && c_->inTransaction()) {
            // A write that fails inside a transaction leaves the transaction as it was (the server
            // would otherwise give all of it up): between a savepoint and its release, the three
            // sent at once.
            PGconn* conn = c_->conn;
            // Each sending depends on the one before. If one fails, `sent` is false, no results
            // are read, and the failure branch below finds all three null.
            bool sent = PQenterPipelineMode(conn) == 1;
            sent = sent && PQsendQueryParams(conn, "SAVEPOINT jet_statement", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
            sent = sent && PQsendQueryPrepared(conn, name_.constData(), n, values.data(), lengths.data(), formats_.data(), 0) == 1;
            sent = sent && PQsendQueryParams(conn, "RELEASE SAVEPOINT jet_statement", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
            sent = sent && PQpipelineSync(conn) == 1;
            PGresult* results[3] = {nullptr, nullptr, nullptr};
            for (int k = 0; sent && k < 3; ++k) {
                // In pipeline mode each command's results end with a null, which has to be read
                // before the next command's results can be.
                results[k] = PQgetResult(conn);
                while (PGresult* extra = PQgetResult(conn)) PQclear(extra);
            }
            // The sync point's own result comes last. It must be read too, since libpq refuses to
            // leave pipeline mode while results are waiting.
            while (sent) {
                PGresult* x = PQgetResult(conn);
                if (!x) break;
                const bool sync = PQresultStatus(x) == PGRES_PIPELINE_SYNC;
                PQclear(x);
                if (sync) break;
            }
            PQexitPipelineMode(conn);
            auto ok = [](PGresult* x) {
                const ExecStatusType s = x ? PQresultStatus(x) : PGRES_FATAL_ERROR;
                return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
            };
            // The write's result is used only when its savepoint was also set and released.
            if (sent && ok(results[0]) && ok(results[1]) && ok(results[2])) {
                r = results[1];
                PQclear(results[0]);
                PQclear(results[2]);
            } else {
                // After a failure the server skips the rest of the pipeline, so the first one that
                // failed carries the real error. keep() has to read it before the results are
                // cleared.
                PGresult* failed = !ok(results[0]) ? results[0] : results[1];
                const int rc = c_->keep(failed);
                const bool skipped = skipsRefused_ && refusedRow();
                for (PGresult* x : results)
                    if (x) PQclear(x);
                // Rolling back to a savepoint leaves the savepoint in place, so it is released as
                // well; otherwise they would pile up over a long transaction.
                if (PQstatus(conn) == CONNECTION_OK)
                    PQclear(PQexec(conn, "ROLLBACK TO SAVEPOINT jet_statement; RELEASE SAVEPOINT jet_statement"));
                if (skipped) return skippedRow();
                return rc;
            }
        } else {
            r = PQexecPrepared(c_->conn, name_.constData(), n, values.data(), lengths.data(), formats_.data(), 0);
            const ExecStatusType s = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
            if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
                const int rc = c_->keep(r);
                if (r) PQclear(r);
                // Outside a transaction the failed statement has undone itself, so no savepoint is
                // needed before the row is passed over.
                if (skipsRefused_ && refusedRow()) return skippedRow();
                return rc;
            }
        }
        const char* affected = PQcmdTuples(r);
        // A command without a row count gives an empty text, which is taken as 0.
        c_->changes = affected && *affected ? std::atol(affected) : 0;
        // These rows come from the RETURNING that serverDialect() added. If they are 41 and 42,
        // lastInsertId becomes 42. The result is dropped so that the caller sees no rows from a
        // write.
        if (write_ && PQresultStatus(r) == PGRES_TUPLES_OK) {
            // An insert's own numbers: the last is the file's last rowid; no rows to step.
            if (PQntuples(r) > 0) c_->lastInsertId = std::strtoll(PQgetvalue(r, PQntuples(r) - 1, 0), nullptr, 10);
            PQclear(r);
            rows_ = 0;
            return SQLITE_OK;
        }
        result_ = r;
        rows_ = PQntuples(r);
        learnColumns();
        return SQLITE_OK;
    }

    ServerConnection* c_;
    // name_ runs the prepared statement; text_ is kept for declare(), which can't use the name.
    QByteArray name_, text_;
    bool write_;
    // Set by ServerConnection::prepare() for an insert of a single row that may be skipped.
    bool skipsRefused_ = false;
    std::vector<QByteArray> values_;
    std::vector<char> isNull_;
    std::vector<Oid> types_;
    std::vector<int> formats_;
    PGresult* result_ = nullptr;
    bool executed_ = false;
    // Both refer to the block held, not to the whole of a cursor; row_ is -1 before the first row.
    int rows_ = 0, row_ = -1;
    mutable std::unordered_map<int, QByteArray> decoded_;
    friend class ServerConnection;
};

// Asks libpq's own record, without a round trip. A transaction that has already failed on the
// server gives false, so no savepoint is tried in it.
bool ServerConnection::inTransaction() const {
    return conn && PQtransactionStatus(conn) == PQTRANS_INTRANS;
}

// Stores the failure for raiseLast(), engineMessage() and refusedRow(), and returns the SQLite
// code the layer expects. The caller still owns the result and clears it afterwards. A null result
// takes its message from the connection.
int ServerConnection::keep(pg_result* r) {
    lastState = QString::fromLatin1(sqlState(r));
    lastMessage = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(conn)).trimmed();
    if (lastMessage.isEmpty()) lastMessage = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    lastPrimary = QString::fromUtf8(r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr);
    lastConstraint = QString::fromUtf8(r ? PQresultErrorField(r, PG_DIAG_CONSTRAINT_NAME) : nullptr);
    lastColumn = QString::fromUtf8(r ? PQresultErrorField(r, PG_DIAG_COLUMN_NAME) : nullptr);
    // Tested first, because a dead connection often gives no SQLSTATE. Here `lost` is only set and
    // not taken back, and later calls stop at it.
    if (PQstatus(conn) != CONNECTION_OK) {
        lost = true;
        return SQLITE_IOERR;
    }
    // A lock not obtained, a deadlock, a failed serialization or an object in use: each may
    // succeed on another try, so they count as busy. raiseLast() tests the same four codes, and
    // the two lists must agree.
    if (lastState == QLatin1String("55P03") || lastState == QLatin1String("40P01") || lastState == QLatin1String("40001") ||
        lastState == QLatin1String("55006"))
        return SQLITE_BUSY;
    if (lastState.startsWith(QLatin1String("23"))) return SQLITE_CONSTRAINT;
    return SQLITE_ERROR;
}

// Gives the failure in SQLite's wording, with the constraint or column behind it. A check named
// "size:Name" reads "CHECK constraint failed: size:Name".
QString ServerConnection::engineMessage() const {
    if (lastState == QLatin1String("23514")) return QStringLiteral("CHECK constraint failed: ") + lastConstraint;
    if (lastState == QLatin1String("23502")) return QStringLiteral("NOT NULL constraint failed: t.") + lastColumn;
    if (lastState == QLatin1String("23505")) return QStringLiteral("UNIQUE constraint failed");
    return lastPrimary;
}

// Translates the text, counts its parameters and prepares it under a new name. On failure it
// returns null with the code in *rc and the details kept for raiseLast().
std::unique_ptr<ServerStatement> ServerConnection::prepare(const QString& layerSql, int* rc) {
    *rc = SQLITE_OK;
    if (!conn || lost) {
        *rc = SQLITE_IOERR;
        // keep() is not called on this path, so the message is set here.
        lastMessage = QStringLiteral("the connection was lost");
        return nullptr;
    }
    const QString text = serverDialect(layerSql);
    int parameters = 0;
    for (int i = 0; i < text.size(); ++i) {
        // A $1 inside quotes is text, not a parameter.
        if (text[i] == QLatin1Char('\'') || text[i] == QLatin1Char('"')) {
            const QChar q = text[i];
            for (++i; i < text.size() && text[i] != q; ++i) {}
            continue;
        }
        if (text[i] != QLatin1Char('$') || i + 1 >= text.size() || !text[i + 1].isDigit()) continue;
        int j = i + 1;
        while (j < text.size() && text[j].isDigit()) ++j;
        // The highest number counts, not how many there are: $1, $3 and $1 again make 3.
        parameters = std::max(parameters, text.mid(i + 1, j - i - 1).toInt());
        i = j - 1;
    }
    // The count rises with every statement of this connection, so a name is not used twice even
    // after its statement is gone.
    const QByteArray name = "jet_s" + QByteArray::number(++statementsMade_);
    const QByteArray utf8 = text.toUtf8();
    const QString head = text.left(8).toUpper();
    const bool write = head.startsWith(QLatin1String("INSERT")) || head.startsWith(QLatin1String("UPDATE")) ||
                       head.startsWith(QLatin1String("DELETE"));
    // A statement refused inside a transaction would end it on the server: tried under a
    // savepoint there.
    const bool guarded = inTransaction();
    if (guarded) PQclear(PQexec(conn, "SAVEPOINT jet_prepare"));
    // No types are given, so the server takes each parameter's from where it stands in the
    // statement.
    Result r(PQprepare(conn, name.constData(), utf8.constData(), 0, nullptr));
    if (!r.ok()) {
        *rc = keep(r.r);
        // keep() ran first because these commands replace the connection's own error message. The
        // release follows for the same reason as in execute().
        if (guarded && !lost) PQclear(PQexec(conn, "ROLLBACK TO SAVEPOINT jet_prepare; RELEASE SAVEPOINT jet_prepare"));
        return nullptr;
    }
    if (guarded) PQclear(PQexec(conn, "RELEASE SAVEPOINT jet_prepare"));
    auto st = std::make_unique<PgStatement>(this, name, utf8, parameters, write);
    // An insert of one row that skips what breaks a rule (Execute without dbFailOnError) skips
    // that row when the server refuses it. A statement of several rows is refused whole instead:
    // the server cannot leave out only the rows it refuses, and nothing is better than a part
    // said to be all.
    const QString trimmed = layerSql.trimmed();
    // The layer's text is searched, as serverDialect() has removed these words. Repeated keys are
    // already passed over by ON CONFLICT DO NOTHING; the flag covers the other refusals, such as a
    // failed check.
    if (trimmed.startsWith(QLatin1String("INSERT OR IGNORE "), Qt::CaseInsensitive)) {
        const int values = trimmed.indexOf(QLatin1String(" VALUES ("), 0, Qt::CaseInsensitive);
        const int close = values < 0 ? -1 : closingParen(trimmed, values + 9);
        // Nothing may follow the first group of values. "VALUES (1)" qualifies; "VALUES (1), (2)"
        // leaves ", (2)" behind and does not. An INSERT ... SELECT has no such group and does not
        // either.
        st->skipsRefused_ = close > 0 && trimmed.mid(close + 1).trimmed().isEmpty();
    }
    return st;
}

// Runs a text of one or more statements without parameters, all sent together. `changes` is taken
// from the last of them.
int ServerConnection::exec(const QString& layerSql) {
    if (!conn || lost) return SQLITE_IOERR;
    // Each statement of the text by itself: the dialect reads one at a time.
    QStringList parts;
    QString current;
    bool quoted = false, body = false;
    for (int i = 0; i < layerSql.size(); ++i) {
        const QChar c = layerSql[i];
        // Semicolons within a function's body don't split it, and neither do those within quotes.
        // A doubled quote switches `quoted` twice and so changes nothing.
        if (!quoted && layerSql.mid(i, 3) == QLatin1String("$f$")) body = !body;
        if (c == QLatin1Char('\'') && !body) quoted = !quoted;
        if (c == QLatin1Char(';') && !quoted && !body) {
            if (!current.trimmed().isEmpty()) parts << current;
            current.clear();
            continue;
        }
        current += c;
    }
    if (!current.trimmed().isEmpty()) parts << current;
    QStringList server;
    for (const QString& p : parts) {
        const QStringList words = p.simplified().split(QLatin1Char(' '));
        const QString last = words.last();
        // SQLite opens a transaction when a savepoint is set outside one; PostgreSQL refuses such
        // a savepoint. So a BEGIN goes before it, and the name is remembered because its release
        // must then commit.
        if (words.size() == 2 && wordIs(words[0], "SAVEPOINT") && !inTransaction() && outerSavepoints_.isEmpty()) {
            server << QStringLiteral("BEGIN") << p;
            outerSavepoints_ << last;
            continue;
        }
        // The name is the last word, so "RELEASE x" and "RELEASE SAVEPOINT x" are both recognised.
        // Savepoints set further in are passed to the server as they are.
        const bool outer = !outerSavepoints_.isEmpty() && outerSavepoints_.last() == last;
        if (outer && wordIs(words[0], "RELEASE")) {
            // After its rollback the release ends nothing more: the transaction went with it.
            if (!server.isEmpty() && server.last() == QLatin1String("ROLLBACK")) continue;
            server << QStringLiteral("COMMIT");
            outerSavepoints_.removeLast();
            continue;
        }
        if (outer && wordIs(words[0], "ROLLBACK")) {
            server << QStringLiteral("ROLLBACK");
            continue;
        }
        server << serverDialect(p);
    }
    // For "ROLLBACK TO s; RELEASE s" with s the outer savepoint, the first becomes ROLLBACK and
    // the second is dropped. The name is forgotten here, so the next savepoint opens a transaction
    // again.
    if (!server.isEmpty() && server.last() == QLatin1String("ROLLBACK") && !outerSavepoints_.isEmpty() &&
        parts.size() <= 2)
        outerSavepoints_.removeLast();
    Result r(PQexec(conn, server.join(QStringLiteral(";\n")).toUtf8().constData()));
    if (!r.ok()) return keep(r.r);
    const char* affected = PQcmdTuples(r.r);
    changes = affected && *affected ? std::atol(affected) : 0;
    return SQLITE_OK;
}

// Throws on every path, as the last call refuses whatever was not matched. It goes by what keep()
// stored, so no other failure may come between the two.
void ServerConnection::raiseLast(const QString& statement, int busyNumber, const QString& table) {
    if (lost) {
        // The server ended the connection, and with it any transaction of it: nothing of that
        // transaction stays on the server.
        refuse(3043, QStringLiteral("Disk or network error: the connection to %1 was lost.").arg(where(server, database)),
               statement);
    }
    const QString& state = lastState;
    // Puts the arguments into the description's "|" marks from left to right. Arguments beyond the
    // marks are ignored.
    auto jet = [&](int number, const QStringList& args = {}) {
        QString d = jetErrorDescription(number);
        for (const QString& a : args) {
            const int at = d.indexOf(QLatin1Char('|'));
            if (at >= 0) d.replace(at, 1, a);
        }
        refuse(number, d, statement);
    };
    if (state == QLatin1String("55P03") || state == QLatin1String("40P01") || state == QLatin1String("40001") ||
        state == QLatin1String("55006")) {
        // Another station holds a lock on what this statement writes: the layer's busy error.
        if (busyNumber == 3008) jet(3008, {table.isEmpty() ? database : table});
        if (busyNumber == 3262) jet(3262, {table.isEmpty() ? database : table, QStringLiteral("another station"), server});
        jet(busyNumber, {QStringLiteral("another station"), server});
    }
    if (state == QLatin1String("23505")) jet(3022);
    if (state == QLatin1String("23502")) jet(3314, {lastColumn});
    // The constraint's name tells which rule broke: "size:" in front means a value too long, and
    // "req:Name" a required field, of which mid(4) leaves "Name". Both tests must stand before the
    // general one for 23514.
    if (state == QLatin1String("23514") && lastConstraint.startsWith(QLatin1String("size:"))) jet(3163);
    if (state == QLatin1String("23514") && lastConstraint.startsWith(QLatin1String("req:"))) jet(3314, {lastConstraint.mid(4)});
    if (state == QLatin1String("23514")) jet(3317, {QString(), lastColumn});
    if (state == QLatin1String("22001")) jet(3163);
    if (state == QLatin1String("22003") || state == QLatin1String("2200H")) jet(3349);
    // The counter's trigger raises this text when its numbers run out. Other raised exceptions go
    // on to the last error below.
    if (state == QLatin1String("P0001") && lastMessage.contains(QLatin1String("JET3349"))) jet(3349);
    if (state == QLatin1String("22P02") || state == QLatin1String("42804")) jet(3464, {statement});
    if (state == QLatin1String("42P01")) jet(3078, {table.isEmpty() ? statement : table});
    if (state == QLatin1String("42P07")) jet(3010, {table});
    // The server stopped the statement, as it does when the statement_timeout set by open() runs
    // out.
    if (state == QLatin1String("57014"))
        refuse(3043, QStringLiteral("The statement on %1 took too long and was stopped.").arg(where(server, database)),
               statement);
    // The rest of class 42. It must come after the tests for single codes of that class, or it
    // would take them over. Only the message's first line is shown.
    if (state.startsWith(QLatin1String("42")))
        refuse(3075, QStringLiteral("Syntax error in query expression '%1' (%2: %3).")
                         .arg(statement, where(server, database), lastMessage.section(QLatin1Char('\n'), 0, 0)),
               statement);
    refuse(3146, QStringLiteral("ODBC--call failed: %1 (%2): %3").arg(where(server, database), state,
                                                                       lastMessage.section(QLatin1Char('\n'), 0, 0)),
           statement);
}

// ---------------------------------------------------------------- opening
std::unique_ptr<ServerConnection> ServerConnection::open(const QString& address, const QString& connect, bool create) {
    // Until the connection is handed to `d`, each failing path has to close it by hand; from then
    // on the destructor does so when refuse() throws.
    auto d = std::make_unique<ServerConnection>();
    d->address = address;
    const QByteArray uri = address.toUtf8();
    char* parseError = nullptr;
    PQconninfoOption* parsed = PQconninfoParse(uri.constData(), &parseError);
    if (!parsed) {
        const QString why = parseError ? QString::fromUtf8(parseError).trimmed() : QString();
        if (parseError) PQfreemem(parseError);
        refuse(3044, QStringLiteral("'%1' isn't a valid server address: %2").arg(address, why));
    }
    QString host, port, user;
    // The list ends at an entry without a keyword, and parts absent from the address have no
    // value. The texts are copied before the list is freed.
    for (PQconninfoOption* o = parsed; o->keyword; ++o) {
        if (!o->val) continue;
        const QLatin1String k(o->keyword);
        if (k == QLatin1String("host")) host = QString::fromUtf8(o->val);
        else if (k == QLatin1String("port")) port = QString::fromUtf8(o->val);
        else if (k == QLatin1String("dbname")) d->database = QString::fromUtf8(o->val);
        else if (k == QLatin1String("user")) user = QString::fromUtf8(o->val);
    }
    PQconninfoFree(parsed);
    // Used in messages only, for instance "db:5433"; the connection itself goes by the address.
    d->server = (host.isEmpty() ? QStringLiteral("localhost") : host) + (port.isEmpty() ? QString() : QLatin1Char(':') + port);
    // libpq also takes the user's name when no database is given.
    if (d->database.isEmpty()) d->database = user;

    bool hasPwd = false;
    // `pwd` and `uri` must stay alive through the connection attempts, since `values` only points
    // into them.
    const QByteArray pwd = passwordFrom(connect, &hasPwd).toUtf8();
    // A server that does not answer is given up after a bound; a station whose link dies is found
    // out by the keep-alives, and the server rolls its transaction back.
    std::vector<const char*> keys{"dbname", "connect_timeout", "keepalives", "keepalives_idle", "client_encoding"};
    std::vector<const char*> values{uri.constData(), "10", "1", "30", "UTF8"};
    if (hasPwd && !pwd.isEmpty()) {
        // When a keyword is given twice libpq takes the later one, so this password goes before
        // one written in the address.
        keys.push_back("password");
        values.push_back(pwd.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // The final 1 tells libpq to take the first dbname as a whole address and spread it out. The
    // other settings are shared by the attempts below.
    auto connectTo = [&](const char* dbname) {
        values[0] = dbname;
        return PQconnectdbParams(keys.data(), values.data(), 1);
    };
    PGconn* conn = connectTo(uri.constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString msg = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        PQfinish(conn);
        // A refused connection has no SQLSTATE to go by here, so the cause is read from the
        // message's words. The message is copied before PQfinish, which frees it.
        if (msg.contains(QLatin1String("password authentication failed")) ||
            msg.contains(QLatin1String("no password supplied")) || msg.contains(QLatin1String("authentication failed")))
            refuse(3031, QStringLiteral("Not a valid password for user '%1' of %2.").arg(user, where(d->server, d->database)));
        if (msg.contains(QLatin1String("does not exist")) && msg.contains(QLatin1String("database"))) {
            if (!create) refuse(3024, QStringLiteral("Couldn't find %1.").arg(where(d->server, d->database)));
            // A new business database: made on the server, then given the program's catalogue.
            QUrl maintenance(address);
            maintenance.setPath(QStringLiteral("/postgres"));
            const QByteArray m = maintenance.toString().toUtf8();
            PGconn* admin = connectTo(m.constData());
            Result made;
            if (PQstatus(admin) == CONNECTION_OK) {
                // template0 is the template that accepts an encoding different from the server's
                // default.
                const QByteArray sql = "CREATE DATABASE " + quoteIdent(d->database).toUtf8() +
                                       " ENCODING 'UTF8' TEMPLATE template0";
                made.r = PQexec(admin, sql.constData());
            }
            const bool ok = made.ok();
            // If the connection failed, no statement was sent and the reason is the connection's
            // own. It is read before PQfinish.
            const QString why = QString::fromUtf8(made.r ? PQresultErrorMessage(made.r) : PQerrorMessage(admin)).trimmed();
            PQfinish(admin);
            if (!ok) refuse(3043, QStringLiteral("Couldn't make %1: %2").arg(where(d->server, d->database), why));
            conn = connectTo(uri.constData());
            if (PQstatus(conn) != CONNECTION_OK) {
                const QString again = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
                PQfinish(conn);
                refuse(3043, QStringLiteral("Couldn't open %1: %2").arg(where(d->server, d->database), again));
            }
        } else {
            refuse(3151, QStringLiteral("Connection to server '%1' failed (database '%2'): %3")
                             .arg(d->server, d->database, msg.section(QLatin1Char('\n'), 0, 0)));
        }
    }
    d->conn = conn;
    // libpq gives the version as one number: 90624 is shown as 9.6, from 90624 / 10000 and 624 /
    // 100.
    if (PQserverVersion(conn) < 150000) {
        const int v = PQserverVersion(conn);
        refuse(3343, QStringLiteral("Server '%1' runs PostgreSQL %2.%3; the business database needs version 15 or later.")
                         .arg(d->server)
                         .arg(v / 10000)
                         .arg(v % 10000 / 100));
    }
    // No statement waits without a bound: a lock held by another station is met as the layer's
    // busy error after a short wait, which the busy rule then retries.
    Result set(PQexec(conn, "SET lock_timeout = '2s'; SET statement_timeout = '5min'; "
                            "SET idle_in_transaction_session_timeout = '10min'; SET client_min_messages = warning; "
                            "SET standard_conforming_strings = on; SET search_path = public, pg_catalog"));
    if (!set.ok()) {
        d->keep(set.r);
        d->raiseLast(address, 3008, QString());
    }
    // to_regclass gives null for a table that isn't there, where naming it directly would be an
    // error. The name is in lower case because makeCatalogue() writes MSysInfo without quotes, and
    // the server folds it.
    Result catalogue(PQexec(conn, "SELECT to_regclass('public.msysinfo') IS NOT NULL, "
                                  "(SELECT count(*) FROM pg_tables WHERE schemaname = 'public')"));
    if (!catalogue.ok()) {
        d->keep(catalogue.r);
        d->raiseLast(address, 3008, QString());
    }
    const bool ours = *PQgetvalue(catalogue.r, 0, 0) == 't';
    const qint64 tables = std::atoll(PQgetvalue(catalogue.r, 0, 1));
    if (create) {
        // A database that already holds tables in the public schema, the program's or others, is
        // not taken over. One just created above is empty and passes.
        if (ours || tables > 0)
            refuse(3204, QStringLiteral("Database already exists: %1 is not empty.").arg(where(d->server, d->database)));
        d->makeCatalogue();
    } else if (!ours) {
        refuse(3343, QStringLiteral("Unrecognized database format: %1 does not hold the program's tables.")
                         .arg(where(d->server, d->database)));
    }
    return d;
}

// Statements of this connection use it in their destructors, so they must be gone first. The
// server rolls back a transaction still open.
ServerConnection::~ServerConnection() {
    if (conn) PQfinish(conn);
}

// Everything goes in one transaction, and PostgreSQL can undo table definitions, so a failure
// leaves the database empty for another attempt. The text is already the server's and does not
// pass through serverDialect(). The function definitions come before the tables.
void ServerConnection::makeCatalogue() {
    QStringList statements{QStringLiteral("BEGIN")};
    statements << serverFunctionDefinitions();
    statements << QStringLiteral(
                      "CREATE TABLE MSysInfo (Name jet_text PRIMARY KEY, Value text);"
                      "CREATE TABLE MSysTableDefs (Name jet_text PRIMARY KEY, Attributes integer, Connect text, "
                      "SourceTableName text, ValidationRule text, ValidationText text, Seq bigint);"
                      "CREATE TABLE MSysFieldDefs (TableName jet_text, Name jet_text, Seq bigint, Type integer, "
                      "Size integer, Attributes integer, DefaultValue text, OrdinalPosition integer, Required integer, "
                      "AllowZeroLength integer, ValidationRule text, ValidationText text, PRIMARY KEY (TableName, Name));"
                      "CREATE TABLE MSysCounters (TableName jet_text, FieldName jet_text, NextValue bigint, "
                      "PRIMARY KEY (TableName, FieldName));"
                      "INSERT INTO MSysInfo VALUES ('Version', '1')")
               << QStringLiteral("COMMIT");
    Result r(PQexec(conn, statements.join(QStringLiteral(";\n")).toUtf8().constData()));
    if (!r.ok()) {
        keep(r.r);
        const QString why = lastMessage.section(QLatin1Char('\n'), 0, 0);
        // Ends the failed transaction; `why` was taken from what keep() stored.
        PQclear(PQexec(conn, "ROLLBACK"));
        refuse(3043, QStringLiteral("Couldn't make the program's tables in %1: %2").arg(where(server, database), why));
    }
}

}  // namespace dao::detail
