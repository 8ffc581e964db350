#pragma once
// The four exchanges between the business database and an exchange file: writing chosen account
// books or all goods into a new file, and reading the books or goods of a file back in under a
// rule for namesakes. Each write is one transaction: an export leaves a whole file or none, an
// import every row or none.

#include "dao/dao.h"
#include "tools/exchange_file.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace biz::tools {

// What an import does with a record whose name (books) or code or name (goods) the business
// table already holds.
enum class DuplicateRule {
    Rename,     // 重新命名: add it under the smallest free suffix "(n)"
    Overwrite,  // 覆盖: delete the business namesakes first
    Skip,       // 跳过: keep the business record, drop the file's
};

using CaptionLookup = std::function<QString(const QString& code)>;

// Rows of a file that the business tables would not take. The import collected them all, went on
// to the end and then rolled everything back; `lines` name each row by its place in the file and
// the reason.
class RejectedRows : public std::runtime_error {
public:
    explicit RejectedRows(QStringList lines) : std::runtime_error("rows rejected"), lines_(std::move(lines)) {}
    const QStringList& lines() const { return lines_; }

private:
    QStringList lines_;
};

// A new, empty exchange file at `path` (an operating-system path), in the engine's general sort
// order and without a password. 3204 when a file is there. Once filled it is let go with
// CloseAsOneFile, so that the file alone holds every row when the export says it is made.
dao::DatabasePtr createExchangeFile(const QString& path);

// Fills a new file, in one transaction on it: the layout's tables, their rows copied by column
// name from the business tables, then 字典. `keepRow` chooses the business rows (all when empty).
// On a failure the file holds nothing of this fill.
void fillExchangeFile(dao::Database& file, dao::Database& business, const ExchangeLayout& layout,
                      const CaptionLookup& caption, const std::function<bool(dao::Recordset&)>& keepRow = {});

// The books whose stored name, trimmed of blanks, is one of `books` (compared as the database
// compares text), and all their entries.
void fillAccountBookFile(dao::Database& file, dao::Database& business, const QStringList& books,
                         const CaptionLookup& caption);
void fillGoodsFile(dao::Database& file, dao::Database& business, const CaptionLookup& caption);

// Opens an exchange file to read: 3024 when missing, 3343 when it is no database of ours, 3031
// when it has a password.
dao::DatabasePtr openExchangeFile(const QString& path);

// Every book of the file with its entries, into the business database in one transaction, after
// the file passed the structure test (3078/3265). Throws RejectedRows (everything rolled back)
// when rows were refused; any other error rolls back and passes.
void importAccountBooks(dao::Database& file, dao::Database& business, DuplicateRule rule);
// Every goods record of the file, likewise.
void importGoods(dao::Database& file, dao::Database& business, DuplicateRule rule);

}  // namespace biz::tools
