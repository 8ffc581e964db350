#pragma once
// The goods-class records (Shang1Pin3Fen1Lei4) as the tree changes them: placeholder classes
// added, a class read, its code and name written under the code rules, a proposed code checked
// against the class's siblings, a class deleted. Refusals go to the tree's message line with a
// beep. A class addressed by a NoS that no row has any more (deleted at another station) gives
// "gone" (std::nullopt or false) and nothing is written.

#include "dao/dao.h"

#include <QString>
#include <optional>

namespace biz {

// Where the tree reports refusals: its message line, and the beep that goes with them.
class TreeMessages {
public:
    virtual ~TreeMessages() = default;
    virtual void setMessage(const QString& text) = 0;
    virtual void beep() = 0;
};

struct GoodsClassRow {
    qint64 nos = 0;
    QString code;  // Index, as stored
    QString name;
    qint64 parent = 0;  // Index_ID: 0 for a top class
    bool isTop() const { return parent == 0; }
};

// The placeholder values of a new class.
inline const QString kNewTopClassName = QStringLiteral("NEW 父类");
inline const QString kNewTopClassCode = QStringLiteral("00");
inline const QString kNewChildClassName = QStringLiteral("NEW 子类");
inline const QString kNewChildClassCode = QStringLiteral("000");

class GoodsClassRecords {
public:
    GoodsClassRecords(dao::Database& db, TreeMessages& messages) : db_(db), messages_(messages) {}

    // J then D1: appends a placeholder class (a top class for parent 0, else a child of that
    // class) and returns the NoS of the row it appended.
    qint64 addPlaceholder(qint64 parent);
    // D: the class row of that NoS.
    std::optional<GoodsClassRow> read(qint64 nos) const;
    // G: a non-blank code is stored when it passes the code rules of the class (2 characters and
    // not "00" for a top class, 3 and not "000" for a child class; a beep for every code given,
    // the rule's message for a refused one); a blank code clears the message line. A non-blank
    // name is stored. False when the row is gone.
    bool write(qint64 nos, const QString& code, const QString& name);
    // C: whether a class under the same parent (the class itself included) has that trimmed code;
    // a taken code beeps and shows the duplicate message, a free one clears the message line. A
    // blank code is never taken. std::nullopt when the row is gone.
    std::optional<bool> codeTaken(qint64 nos, const QString& code);
    // Whether a goods code (Shang1Pin3.T5) matches this Like pattern of Jet's (* and ?); the class
    // codes in it go through dao::SqlLikeText.
    bool goodsMatch(const QString& pattern) const;
    void remove(qint64 nos);

private:
    dao::Database& db_;
    TreeMessages& messages_;
};

}  // namespace biz
