#include "documents/line_grid.h"

#include "dao/dao.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "workspace/line_grid_state.h"

#include <QHash>
#include <functional>
#include <optional>

namespace biz {

namespace {

constexpr int kMinimumPane = 1632;

// A caption such as "T5" or "T104": the text after its first character reads as a number above 0.
bool looksLikeFieldCode(const QString& caption) {
    if (caption.isEmpty()) return false;
    return runtime::Val(runtime::Variant(runtime::Mid(caption, 2))) > 0;
}

// A Chinese result name, say: shown even when the dictionary does not know it.
bool beginsAboveLatin1(const QString& caption) { return !caption.isEmpty() && caption.at(0).unicode() > 0xFF; }

struct PointerBusy {
    PointerBusy() { platform::SetPointer(platform::Pointer::Busy); }
    ~PointerBusy() { platform::SetPointer(platform::Pointer::Default); }
};

}  // namespace

// ---------------------------------------------------------------- column captions

namespace {

// A field code's dictionary row, as captioning uses it.
struct CaptionEntry {
    QString name, format;
};

// How a grid's captions resolve: the row of a field code (nothing when the dictionary lacks it),
// and the code of a caption (empty when the caption is no dictionary name).
struct CaptionLookups {
    std::function<std::optional<CaptionEntry>(const QString& code)> entryOf;
    std::function<QString(const QString& caption)> codeOf;
};

// The dictionary rows read in one pass: a grid of thirty columns would otherwise open sixty
// recordsets. A key finds the row the database's own lookup finds first (lowest row), compared
// the way the database compares texts.
struct CaptionDictionary {
    QHash<QString, CaptionEntry> byCode;  // TextKey(Index) -> its row
    QHash<QString, QString> byName;       // TextKey(Name) -> that row's Index

    explicit CaptionDictionary(dao::Database& dictionary) {
        auto rs = dictionary.OpenRecordset(QStringLiteral("Select Index, Name, Formats From Shu3Xing4Lan2 Order By rowid"),
                                           dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            const runtime::Variant index = rs->Value(QStringLiteral("Index"));
            const runtime::Variant name = rs->Value(QStringLiteral("Name"));
            if (!index.isNull()) {
                const QString key = dao::TextKey(index.displayText());
                if (!byCode.contains(key)) byCode.insert(key, {name.displayText(), rs->Value(QStringLiteral("Formats")).displayText()});
            }
            if (!name.isNull()) {
                const QString key = dao::TextKey(name.displayText());
                if (!byName.contains(key)) byName.insert(key, index.displayText());
            }
        }
    }

    CaptionLookups lookups() const {
        return {[this](const QString& code) -> std::optional<CaptionEntry> {
                    const auto found = byCode.constFind(dao::TextKey(code));
                    if (found == byCode.cend()) return std::nullopt;
                    return *found;
                },
                [this](const QString& caption) {
                    return runtime::Trim(caption).isEmpty() ? QString() : byName.value(dao::TextKey(caption));
                }};
    }
};

// The same lookups one statement each: used when the dictionary cannot be read whole, so that
// errors surface exactly where they did.
CaptionLookups lookupsOneByOne(dao::Database& dictionary) {
    return {[&dictionary](const QString& code) -> std::optional<CaptionEntry> {
                auto rs = dictionary.OpenRecordset(QStringLiteral("Select * From Shu3Xing4Lan2 Where Index = ?"), dao::dbOpenDynaset,
                                                   0, {code});
                if (rs->Eof()) return std::nullopt;
                return CaptionEntry{rs->Value(QStringLiteral("Name")).displayText(), rs->Value(QStringLiteral("Formats")).displayText()};
            },
            [](const QString& caption) {
                QString shown = caption;
                QString code;
                LookupFieldPair(shown, code);
                return code;
            }};
}

void captionColumns(GridColumnsView& columns, const CaptionLookups& lookups) {
    for (int i = 0; i < columns.columnCount(); ++i) {
        const QString caption = columns.caption(i);
        if (looksLikeFieldCode(caption)) {
            if (const std::optional<CaptionEntry> found = lookups.entryOf(runtime::Trim(caption))) {
                columns.setCaption(i, found->name);
                if (!found->format.isEmpty()) columns.setNumberFormat(i, found->format);
            } else {
                columns.setVisible(i, false);
            }
        }
        if (columns.caption(i) == QStringLiteral("NoS")) columns.setVisible(i, false);

        // Whatever the column is captioned now must be a dictionary caption, or a name in
        // Chinese (or another script above Latin-1); technical names stay out of sight.
        const QString shown = columns.caption(i);
        if (lookups.codeOf(shown).isEmpty()) {
            columns.setVisible(i, false);
            if (beginsAboveLatin1(shown)) columns.setVisible(i, true);
        }
    }
}

}  // namespace

void DbgrideText(GridColumnsView& columns) {
    PointerBusy busy;
    if (lineGridShown()) lineGridState().updateCounter();

    dao::DatabasePtr dictionary = requireDatabase(QStringLiteral("SysNC.mdb"));
    std::optional<CaptionDictionary> known;
    try {
        known.emplace(*dictionary);
    } catch (const dao::DaoError&) {
    } catch (const runtime::RuntimeError&) {
    }
    captionColumns(columns, known ? known->lookups() : lookupsOneByOne(*dictionary));
    columns.fitColumns();
}

// ---------------------------------------------------------------- layout

LineGridLayout lineGridLayout(const LineGridLayoutInput& in) {
    LineGridLayout l;
    l.width = qMax(in.width, kMinimumPane);
    l.height = qMax(in.height, kMinimumPane);
    l.image1 = QRect(0, 0, in.image1Width, in.image1Height);

    const int gridHeight = l.height - 800;  // 400 + 310 + 90
    const int gridWidth = l.width - 247;    // 127 + 120
    l.grid = QRect(60, in.image1Height + 50, gridWidth, gridHeight);

    const int rowTop = gridHeight + 30 + in.image1Height + 50;
    l.label10 = QRect(50, rowTop, in.label10Width, in.labelHeight);
    l.label11 = QRect(in.label10Width + 50, rowTop, in.label11Width, in.labelHeight);
    l.command10 = QRect(gridWidth - in.commandWidth + 50, rowTop, in.commandWidth, in.commandHeight);
    if (l.command10.left() < 0) {
        l.command10 = QRect();
        l.complete = false;
        return l;
    }
    const int label2Width = l.command10.left() - l.label11.left() - in.label11Width - 60;  // 10 + 50
    if (label2Width < 0) {
        l.complete = false;
        return l;
    }
    l.label2 = QRect(in.label10Width + in.label11Width + 50, rowTop, label2Width, in.labelHeight);
    return l;
}

}  // namespace biz
