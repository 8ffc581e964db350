#include "documents/line_grid.h"

#include "dao/dao.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"
#include "workspace/line_grid_state.h"
#include "workspace/workspace_session.h"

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
using CaptionEntry = FieldDictionary::Entry;

// How a grid's captions resolve: the row of a field code (nothing when the dictionary lacks it),
// and the code of a caption (empty when the caption is no dictionary name).
struct CaptionLookups {
    std::function<std::optional<CaptionEntry>(const QString& code)> entryOf;
    std::function<QString(const QString& caption)> codeOf;
};

// From the dictionary read whole: a grid of thirty columns would otherwise open sixty recordsets.
CaptionLookups lookupsOf(std::shared_ptr<const FieldDictionary> dictionary) {
    return {[dictionary](const QString& code) { return dictionary->entryOf(code); },
            [dictionary](const QString& caption) { return dictionary->codeOf(caption).value_or(QString()); }};
}

// The same lookups one statement each: used when the dictionary cannot be read whole, so that
// errors surface exactly where they did.
CaptionLookups lookupsOneByOne(const DataSession& data, dao::Database& dictionary) {
    return {[&dictionary](const QString& code) -> std::optional<CaptionEntry> {
                auto rs = dictionary.OpenRecordset(QStringLiteral("Select * From Shu3Xing4Lan2 Where Index = ?"), dao::dbOpenDynaset,
                                                   0, {code});
                if (rs->Eof()) return std::nullopt;
                return CaptionEntry{rs->Value(QStringLiteral("Name")).displayText(), rs->Value(QStringLiteral("Formats")).displayText()};
            },
            [&data](const QString& caption) {
                QString shown = caption;
                QString code;
                LookupFieldPair(data, shown, code);
                return code;
            }};
}

void captionColumns(GridColumnsView& columns, const CaptionLookups& lookups) {
    for (int i = 0; i < columns.columnCount(); ++i) {
        const QString caption = columns.caption(i);
        if (looksLikeFieldCode(caption)) {
            const QString code = runtime::Trim(caption);
            if (const std::optional<CaptionEntry> found = lookups.entryOf(code)) {
                columns.setCaption(i, found->name);
                if (!found->format.isEmpty()) columns.setNumberFormat(i, found->format);
                else if (isComputedAmount(code)) columns.setShowsAmount(i);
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

bool isComputedAmount(const QString& code) {
    static const QStringList amounts = {field::amountReceivable, field::stockAmount, field::amount, field::taxAmount,
                                        field::amountWithTax, field::retailAmount, field::documentTotal, field::runningBalance};
    return amounts.contains(code, Qt::CaseInsensitive);
}

void DbgrideText(WorkspaceSession& workspace, GridColumnsView& columns) {
    PointerBusy busy;
    if (lineGridShown(workspace.lineGridView())) workspace.lineGridState().updateCounter();

    const DataSession& data = workspace.data();
    dao::DatabasePtr dictionary = data.settingsDatabase();
    std::shared_ptr<const FieldDictionary> known;
    try {
        known = CurrentFieldDictionary(*dictionary);
    } catch (const runtime::NumberedError&) {
    }
    captionColumns(columns, known ? lookupsOf(known) : lookupsOneByOne(data, *dictionary));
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
