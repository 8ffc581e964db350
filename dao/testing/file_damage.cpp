// Deliberate damage to database files, done through the file's own page layout.
#include "dao/testing/file_damage.h"

#include "dao/dao_internal.h"

#include <QFile>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace dao::testing {

namespace {

// `number` counts from 1, so the page starts at byte (number - 1) * page size. On a leaf page of a
// table each cell is one row, so `cells` serves as the row count.
struct Page {
    qint64 number;
    int cells;
};

// Asks SQLite itself where pages lie, through a read-only connection that lasts only as long as
// the object.
class RawFile {
public:
    explicit RawFile(const QString& path) {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the file to damage");
    }
    ~RawFile() { sqlite3_close_v2(db_); }

    // Gives the first column of the first row and throws when there is none. A null `arg` binds
    // nothing; otherwise `a` must outlive the step, since SQLITE_STATIC makes SQLite read its
    // buffer in place.
    qint64 number(const QString& sql, const QString& arg = QString()) {
        detail::Stmt st(db_, sql);
        const QByteArray a = arg.toUtf8();
        if (!arg.isNull()) sqlite3_bind_text(st.get(), 1, a.constData(), int(a.size()), SQLITE_STATIC);
        if (!st || sqlite3_step(st.get()) != SQLITE_ROW) throw std::runtime_error("cannot read the file's layout");
        return sqlite3_column_int64(st.get(), 0);
    }

    // The leaf pages holding the table's rows, in page order, with their rows.
    std::vector<Page> leaves(const QString& table) {
        std::vector<Page> pages;
        // Interior and overflow pages are left out. The order is that of the file, not of the
        // keys, so back() is the table's highest leaf page.
        detail::Stmt st(db_, QStringLiteral("SELECT pageno, ncell FROM dbstat WHERE name = ?1 AND pagetype = 'leaf' "
                                            "ORDER BY pageno"));
        const QByteArray t = table.toUtf8();
        sqlite3_bind_text(st.get(), 1, t.constData(), int(t.size()), SQLITE_STATIC);
        while (st && sqlite3_step(st.get()) == SQLITE_ROW)
            pages.push_back({sqlite3_column_int64(st.get(), 0), sqlite3_column_int(st.get(), 1)});
        return pages;
    }

private:
    sqlite3* db_ = nullptr;
};

// Reads a SQLite variable-length integer at p; returns its length.
int varint(const unsigned char* p, quint64* value) {
    quint64 v = 0;
    for (int i = 0; i < 8; ++i) {
        // Seven bits a byte, highest first, while the top bit is set: 0x81 0x00 gives 128 with
        // length 2. A ninth byte counts with all eight bits.
        v = (v << 7) | (p[i] & 0x7F);
        if (!(p[i] & 0x80)) {
            *value = v;
            return i + 1;
        }
    }
    *value = (v << 8) | p[8];
    return 9;
}

}  // namespace

// Works in two phases: the inner block picks the place, the bytes and the rows lost while the
// layout can still be queried, then the file is changed once that connection is closed. A layout
// that does not suit the damage throws before anything is written.
int damageDatabase(const QString& path, Damage damage, const QString& table) {
    qint64 pageSize = 0, offset = 0;
    int lost = 0;
    QByteArray bytes;
    QFile file(path);
    {
        RawFile raw(path);
        pageSize = raw.number(QStringLiteral("PRAGMA page_size"));
        const std::vector<Page> leaves = raw.leaves(table);
        switch (damage) {
        // `lost` stays 0, because only the index changes and the table's rows remain readable.
        case Damage::IndexOutOfStep: {
            const qint64 root = raw.number(
                QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 ORDER BY rowid"),
                table);
            offset = (root - 1) * pageSize;
            if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read the file");
            file.seek(offset);
            bytes = file.read(pageSize);
            file.close();
            const auto* page = reinterpret_cast<const unsigned char*>(bytes.constData());
            // 0x0A marks a leaf page of an index. Its header takes 8 bytes, so the two bytes at 8
            // are the first cell's offset, high byte first.
            if (page[0] != 0x0A) throw std::runtime_error("the index is more than one page");
            // The first cell: payload length, record header, then the first key's value.
            const int cell = (page[8] << 8) | page[9];
            quint64 payload = 0, headerSize = 0, type = 0;
            int at = cell + varint(page + cell, &payload);
            const int header = at;
            varint(page + at, &headerSize);
            // The inner call steps over the header size to reach the first key's type; odd types
            // from 13 up are text. With the cell at 4000, a one-byte payload length and a header
            // size of 3, the header starts at 4001 and the text at 4004.
            varint(page + at + varint(page + at, &headerSize), &type);
            if (type < 13 || type % 2 == 0) throw std::runtime_error("the index's first key is no text");
            // Flipping one bit keeps the length, so the page stays well formed while the key
            // differs: 'A' becomes '@'.
            bytes[qsizetype(header + qint64(headerSize))] = char(bytes[qsizetype(header + qint64(headerSize))] ^ 0x01);
            break;
        }
        case Damage::PageOverwritten: {
            if (leaves.size() < 3) throw std::runtime_error("the table has too few pages");
            const Page& middle = leaves[leaves.size() / 2];
            offset = (middle.number - 1) * pageSize;
            // 0x5A is no valid page type, so SQLite cannot take the page for a b-tree page.
            bytes = QByteArray(pageSize, char(0x5A));
            lost = middle.cells;
            break;
        }
        case Damage::TornPages: {
            if (leaves.size() < 4) throw std::runtime_error("the table has too few pages");
            const Page& torn = leaves[leaves.size() / 2];
            const Page& next = leaves[leaves.size() / 2 + 1];
            // One read and one write cover both pages, so they must be neighbours in the file.
            if (next.number != torn.number + 1) throw std::runtime_error("the table's pages are not in sequence");
            offset = (torn.number - 1) * pageSize;
            if (!file.open(QIODevice::ReadOnly) || !file.seek(offset)) throw std::runtime_error("cannot read the file");
            bytes = file.read(2 * pageSize);
            file.close();
            const auto* page = reinterpret_cast<const unsigned char*>(bytes.constData());
            // The cells of the page's second half of rows, in row order, with their sizes: each
            // ends where the next cell above it in the page begins.
            std::vector<int> starts;
            for (int k = 0; k < torn.cells; ++k) starts.push_back((page[8 + 2 * k] << 8) | page[9 + 2 * k]);
            // Cell pointers follow key order, not position, so finding where a cell ends needs a
            // sorted copy. With starts 4000, 3900, 3800, 3700 in a page of 4096, bytes 3700 to
            // 3899 are zeroed and the first two rows survive.
            std::vector<int> byPlace = starts;
            std::sort(byPlace.begin(), byPlace.end());
            for (int k = torn.cells / 2; k < torn.cells; ++k) {
                const auto above = std::upper_bound(byPlace.begin(), byPlace.end(), starts[size_t(k)]);
                const int end = above == byPlace.end() ? int(pageSize) : *above;
                for (int at = starts[size_t(k)]; at < end; ++at) bytes[at] = 0;
            }
            bytes.replace(pageSize, pageSize, QByteArray(pageSize, char(0x5A)));
            // With an odd count the larger half is lost: of 5 cells, 5 - 2 = 3.
            lost = torn.cells - torn.cells / 2 + next.cells;
            break;
        }
        case Damage::CutInsidePage: {
            if (leaves.size() < 3) throw std::runtime_error("the table has too few pages");
            const size_t middle = leaves.size() / 2;
            // Page numbers ascend without repeats, so this difference proves there is no gap.
            // Otherwise the cut would also take pages that `lost` does not count.
            if (raw.number(QStringLiteral("PRAGMA page_count")) != leaves.back().number ||
                leaves.back().number - leaves[middle].number != qint64(leaves.size() - 1 - middle))
                throw std::runtime_error("the table's pages from its middle on are not the file's last");
            const qint64 start = (leaves[middle].number - 1) * pageSize;
            if (!file.open(QIODevice::ReadOnly) || !file.seek(start)) throw std::runtime_error("cannot read the file");
            bytes = file.read(pageSize);
            file.close();
            const auto* page = reinterpret_cast<const unsigned char*>(bytes.constData());
            // The cut: the first cell starting in the page's second half; the cells from it on
            // are lost, with every page after it.
            std::vector<int> cells;
            for (int k = 0; k < leaves[middle].cells; ++k) cells.push_back((page[8 + 2 * k] << 8) | page[9 + 2 * k]);
            std::sort(cells.begin(), cells.end());
            // With starts 1500, 2000, 2300, 3000 in a page of 4096 the cut falls at 2300 and two
            // cells go. A cut at the first cell is refused too, as no row of the page would
            // remain.
            const auto cut = std::lower_bound(cells.begin(), cells.end(), int(pageSize / 2));
            if (cut == cells.begin() || cut == cells.end()) throw std::runtime_error("no cell starts in the page's second half");
            lost = int(cells.end() - cut);
            for (size_t k = middle + 1; k < leaves.size(); ++k) lost += leaves[k].cells;
            offset = start + *cut;
            break;
        }
        case Damage::FileCutShort: {
            if (leaves.empty() || raw.number(QStringLiteral("PRAGMA page_count")) != leaves.back().number)
                throw std::runtime_error("the table's last page is not the file's last");
            lost = leaves.back().cells;
            // The file ends on a page boundary, keeping every page before this one whole.
            offset = (leaves.back().number - 1) * pageSize;
            break;
        }
        }
    }
    if (damage == Damage::FileCutShort || damage == Damage::CutInsidePage) {
        if (!file.resize(offset)) throw std::runtime_error("cannot cut the file");
        return lost;
    }
    // ReadWrite, because WriteOnly alone would make QFile empty the file first.
    if (!file.open(QIODevice::ReadWrite) || !file.seek(offset) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the damage");
    return lost;
}

}  // namespace dao::testing
