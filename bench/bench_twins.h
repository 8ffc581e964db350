#pragma once
// What the one-pass twins of the query benchmarks share: a plain prepared statement over
// std::string, the twin's result table made like the layer's, the check of the two tables cell
// for cell and row for row, and the peak of resident memory over a stretch of work.

#include <QtGlobal>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <sqlite3.h>
#include <string>

namespace benchtwin {

inline void exec(sqlite3* db, const std::string& sql) { sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }

struct Stmt {
    sqlite3_stmt* st = nullptr;
    Stmt(sqlite3* db, const std::string& sql) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) qFatal("twin: %s: %s", sql.c_str(), sqlite3_errmsg(db));
    }
    ~Stmt() { sqlite3_finalize(st); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    bool row() { return sqlite3_step(st) == SQLITE_ROW; }
    std::string text(int c) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        return p ? std::string(p, size_t(sqlite3_column_bytes(st, c))) : std::string();
    }
    bool null(int c) const { return sqlite3_column_type(st, c) == SQLITE_NULL; }
    double number(int c) const { return sqlite3_column_double(st, c); }
    Stmt& bind(int i, double v) {
        sqlite3_bind_double(st, i, v);
        return *this;
    }
};

// The twin's table: the layer's result table's definition under another name. With `triggers`,
// the table's triggers too (its counter's numbering), so that a row written costs what it costs
// the layer's table.
inline std::string makeTwinTable(sqlite3* db, const std::string& layerTable, bool triggers = false) {
    const std::string twin = "TwinOf_" + layerTable;
    exec(db, "DROP TABLE IF EXISTS \"" + twin + "\"");
    Stmt def(db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?");
    sqlite3_bind_text(def.st, 1, layerTable.c_str(), -1, SQLITE_TRANSIENT);
    if (!def.row()) qFatal("no result table %s", layerTable.c_str());
    const std::string sql = def.text(0);
    exec(db, "CREATE TABLE \"" + twin + "\" " + sql.substr(sql.find('(')));
    if (!triggers) return twin;
    Stmt each(db, "SELECT sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ?");
    sqlite3_bind_text(each.st, 1, layerTable.c_str(), -1, SQLITE_TRANSIENT);
    while (each.row()) {
        std::string trigger = each.text(0);
        for (const std::string& name : {"\"" + layerTable + "\"", ":" + layerTable + "."}) {
            const std::string renamed = name.front() + twin + name.substr(1 + layerTable.size());
            for (size_t at = trigger.find(name); at != std::string::npos; at = trigger.find(name, at + renamed.size()))
                trigger.replace(at, name.size(), renamed);
        }
        if (sqlite3_exec(db, trigger.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) qFatal("twin: %s: %s", trigger.c_str(), sqlite3_errmsg(db));
    }
    return twin;
}

// Where the twin's table first differs from the layer's (rows in the order stored, every column
// but the row counters), or empty when they are equal.
inline std::string firstDifference(sqlite3* db, const std::string& layer, const std::string& twin) {
    Stmt a(db, "SELECT * FROM \"" + layer + "\" ORDER BY rowid");
    Stmt b(db, "SELECT * FROM \"" + twin + "\" ORDER BY rowid");
    for (int row = 0;; ++row) {
        const bool ra = a.row(), rb = b.row();
        if (ra != rb) return "row " + std::to_string(row) + ": one table ends";
        if (!ra) return {};
        for (int c = 0; c < sqlite3_column_count(a.st); ++c) {
            const std::string column = sqlite3_column_name(a.st, c);
            if (column == "MSysRowId" || column == "NoS") continue;
            const int ta = sqlite3_column_type(a.st, c), tb = sqlite3_column_type(b.st, c);
            const bool same = ta == tb && (ta == SQLITE_NULL || (ta == SQLITE_TEXT ? a.text(c) == b.text(c) : a.number(c) == b.number(c)));
            if (!same)
                return "row " + std::to_string(row) + " column " + column + ": " + (ta == SQLITE_NULL ? "Null" : a.text(c)) + " / " +
                       (tb == SQLITE_NULL ? "Null" : b.text(c));
        }
    }
}

// The peak of resident memory over a stretch of work, as the kernel counts it: the free heap is
// handed back and the high-water mark reset first, so that the figure is what the work itself
// brought in above what was resident when it began (rows held, maps built, pages cached).
class PeakMemory {
public:
    PeakMemory() {
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        start_ = statusKb("VmRSS:");
    }
    double megabytes() const { return (statusKb("VmHWM:") - start_) / 1024.0; }

private:
    static double statusKb(const char* field) {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind(field, 0) == 0) return std::stod(line.substr(std::strlen(field)));
        return 0;
    }
    double start_ = 0;
};

}  // namespace benchtwin
