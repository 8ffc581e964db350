/*
 * Reads the function panel's groups in one pass over a snapshot of the table: a group is created
 * when its name first turns up, and later rows of that name join it even if other groups lie
 * between them. A separate helper resolves an item's stored picture path. Neither keeps state
 * between calls.
 */
#include "workspace/tool_box.h"

#include "dao/dao.h"
#include "data/app_state.h"
#include "data/data_session.h"
#include "runtime/functions.h"

#include <QFileInfo>
#include <QSet>

namespace biz {

QList<ToolBoxGroup> ReadToolBoxGroups(const DataSession& data) {
    QList<ToolBoxGroup> groups;
    if (!data.databaseIsOpen(HeldDatabase::Settings)) return groups;
    dao::DatabasePtr db = data.settingsDatabase();
    auto rs = db->OpenRecordset(QStringLiteral("Select * From ToolBox Where Visible = False"), dao::dbOpenSnapshot);
    QSet<int> numbers;
    bool openFound = false;
    for (; !rs->Eof(); rs->MoveNext()) {
        const runtime::Variant nos = rs->Value(QStringLiteral("NoS"));
        if (nos.isNull()) continue;
        const double number = runtime::Val(nos);
        // The range test runs before the casts, so int(number) always fits; 2.5 is then refused
        // because it differs from double(2).
        if (number < 1 || number > 32767 || number != double(int(number)) || numbers.contains(int(number))) continue;
        numbers.insert(int(number));

        const QString name = rs->Value(QStringLiteral("NameS")).displayText();
        auto group = std::find_if(groups.begin(), groups.end(), [&](const ToolBoxGroup& g) { return g.name == name; });
        if (group == groups.end()) {
            groups.append(ToolBoxGroup{name, false, {}});
            // The append can move the list's storage and invalidate the iterator, so it is taken
            // anew from the end.
            group = groups.end() - 1;
        }
        // A Null ValueI counts as 0, and a row skipped above can't open its group.
        if (!openFound && runtime::Val(runtime::Nz(rs->Value(QStringLiteral("ValueI")), runtime::Variant(0))) == 1) {
            group->open = true;
            openFound = true;
        }
        group->items.append(ToolBoxItem{int(number), rs->Value(QStringLiteral("BoxS")).displayText(),
                                        rs->Value(QStringLiteral("BoxIcoPath")).displayText()});
    }
    return groups;
}

QString functionIconFile(const AppState& state, const QString& iconPath) {
    const QString path = runtime::Trim(iconPath);
    if (path.isEmpty()) return QString();
    return resolvePath(state, path);
}


}  // namespace biz
