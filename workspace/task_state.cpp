/*
 * Saves and restores what the six panes Form1 to Form6 show for the current task, as text rows in
 * the table of the temp database that carries the task's key. SaveRestoreTaskState chooses the
 * direction. Both directions build the same lists of StateProperty, each a path with a reader and
 * mostly an applier bound to the session's views. Saving replaces the old rows in one transaction,
 * with NoS '11' for the property bar's lines and one row per path for the rest. Restoring loads
 * those rows into memory, then applies named paths pane by pane in a fixed order.
 */
#include "workspace/task_state.h"

#include "workspace/main_window_view.h"
#include "dao/adodata.h"
#include "dao/dao.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "workspace/line_grid_state.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "workspace/display_pane_view.h"
#include "workspace/property_bar.h"
#include "workspace/property_table.h"
#include "workspace/task_list.h"
#include "workspace/task_model.h"
#include "workspace/workspace_session.h"

#include <QHash>
#include <QScopedValueRollback>
#include <algorithm>
#include <cmath>
#include <functional>

namespace biz {

namespace {

using runtime::Variant;

// Temp.mdb keeps no empty texts.
QString blankIfEmpty(const QString& text) { return text.isEmpty() ? QStringLiteral(" ") : text; }

// Has to stay readable by truthOf, which takes the text back through CBool.
QString truthText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }
bool truthOf(const QString& text) { return runtime::CBool(Variant(text)); }
// The appliers compare with "-1" exactly, so a saved text other than that puts the option back as
// off.
QString optionText(bool selected) { return selected ? QStringLiteral("-1") : QStringLiteral("0"); }

// The number a saved measure begins with, as whole twips.
int measureOf(const QString& text) {
    // Halves go away from zero here: a saved "1234.5" becomes 1235.
    const double v = std::round(runtime::Val(Variant(text)));
    // Keeps the conversion to int within 32 bits: a saved 5000000000 comes back as 1000000000
    // instead of overflowing.
    return int(std::clamp(v, -1.0e9, 1.0e9));
}

// ---------------------------------------------------------------- the state's properties

struct StateProperty {
    // Stored in the Index column and looked up again on restore, so renaming a path cuts it off
    // from rows already saved.
    QString path;
    // Called when the row is written, not when the list is built, so it gives the state of that
    // moment.
    std::function<QString()> read;
    std::function<void(const QString&)> apply;  // empty: not put back
};

enum class Measure { Top, Left, Width, Height };

// These names become part of the saved paths, such as "Form4.Top", and must match the names listed
// in restoreState.
const char* measureName(Measure m) {
    switch (m) {
    case Measure::Top: return "Top";
    case Measure::Left: return "Left";
    case Measure::Width: return "Width";
    case Measure::Height: return "Height";
    }
    return "";
}

QString paneName(int pane) { return QStringLiteral("Form%1").arg(pane); }

// The functions hold the window by reference and the pane and measure by value, so the property
// may outlive this call but not the window.
StateProperty paneMeasure(MainWindowView& window, int pane, Measure m) {
    return {paneName(pane) + QLatin1Char('.') + QLatin1String(measureName(m)),
            [&window, pane, m] {
                const QRect g = window.paneGeometry(pane);
                const int v = m == Measure::Top ? g.y() : m == Measure::Left ? g.x() : m == Measure::Width ? g.width() : g.height();
                // Goes through a single-precision value, which holds whole numbers exactly up to
                // 16777216.
                return runtime::CStr(Variant::single(float(v)));
            },
            [&window, pane, m](const QString& text) {
                MainWindowView& w = window;
                // Starts from the pane's present rectangle because each property carries one
                // measure; the other three must be kept.
                QRect g = w.paneGeometry(pane);
                const int v = measureOf(text);
                // The move calls keep the size and the set calls keep the top left corner, so on
                // the rectangle itself the four measures do not disturb one another, whatever
                // order they come in.
                switch (m) {
                case Measure::Top: g.moveTop(v); break;
                case Measure::Left: g.moveLeft(v); break;
                case Measure::Width: g.setWidth(v); break;
                case Measure::Height: g.setHeight(v); break;
                }
                w.setPaneGeometry(pane, g);
            }};
}

StateProperty paneVisible(MainWindowView& window, int pane) {
    return {paneName(pane) + QStringLiteral(".Visible"),
            [&window, pane] {
                return truthText(window.paneVisible(pane));
            },
            [&window, pane](const QString& text) {
                const bool shown = truthOf(text);
                // The pane's view item (for FunctionPanel the main window's 功能) follows.
                window.setPaneVisible(pane, shown);
            }};
}

// A text of a pane's view (the session's do-nothing one gives an empty text and keeps none).
template <class Control>
StateProperty textOf(const QString& path, Control& control, std::function<QString(Control&)> get,
                     std::function<void(Control&, const QString&)> set = {}) {
    // The control is held by reference, while the getter is copied into the function and lives as
    // long as the property.
    StateProperty p{path, [&control, get] { return get(control); }, {}};
    // Without a setter, apply stays empty and SavedState::apply passes over the property after
    // looking up its row.
    if (set) p.apply = [&control, set](const QString& text) { set(control, text); };
    return p;
}

// The order of this list is the order in which the rows are written; restoring follows its own
// list of paths, where the grid tags come after the measures and the visibility.
QList<StateProperty> displayPaneProperties(WorkspaceSession& ws) {
    MainWindowView& window = ws.mainWindowView();
    DisplayPaneView& display = ws.displayPaneView();
    QList<StateProperty> list;
    // The result grids count from 1, giving Form4.Data1.Tag and Form4.Data2.Tag, while the indexed
    // controls below count from 0. The index is captured by value because the functions run after
    // the loop has ended.
    for (int i = 1; i <= 2; ++i)
        list << textOf<DisplayPaneView>(
            QStringLiteral("Form4.Data%1.Tag").arg(i), display,
            [i](DisplayPaneView& d) { return d.resultGridTag(i); },
            [i](DisplayPaneView& d, const QString& t) { d.setResultGridTag(i, t); });
    list << paneMeasure(window, 4, Measure::Top) << paneMeasure(window, 4, Measure::Left) << paneMeasure(window, 4, Measure::Height)
         << paneMeasure(window, 4, Measure::Width) << paneVisible(window, 4);
    // The chart's field lists are saved and never put back: they keep what they show.
    for (int i = 0; i <= 2; ++i)
        list << textOf<DisplayPaneView>(QStringLiteral("Form4.Combo1(%1).Text").arg(i), display,
                                        [i](DisplayPaneView& d) { return d.chartFieldText(i); });
    list << textOf<DisplayPaneView>(
        QStringLiteral("Form4.Label1.Caption"), display, [](DisplayPaneView& d) { return d.summaryText(); },
        [](DisplayPaneView& d, const QString& t) { d.setSummaryText(t); });
    return list;
}

// A text of the property bar's state.
StateProperty barText(PropertyBar& bar, const QString& path, std::function<QString(PropertyBar&)> get,
                      std::function<void(PropertyBar&, const QString&)> set) {
    // Passes the bar itself to the getter and setter, so the small functions in the list below
    // need to capture no more than an index.
    return {path, [&bar, get] { return get(bar); }, [&bar, set](const QString& text) { set(bar, text); }};
}

QList<StateProperty> propertyBarProperties(WorkspaceSession& ws) {
    MainWindowView& window = ws.mainWindowView();
    PropertyBar& bar = ws.propertyBar();
    QList<StateProperty> list;
    list << paneMeasure(window, 1, Measure::Top) << paneMeasure(window, 1, Measure::Left) << paneMeasure(window, 1, Measure::Width)
         << paneMeasure(window, 1, Measure::Height);
    list << barText(bar, QStringLiteral("Form1.Tag"), [](PropertyBar& b) { return b.tag(); },
                    [](PropertyBar& b, const QString& t) { b.setTag(t); });
    list << barText(bar, QStringLiteral("Form1.Label1.Caption"), [](PropertyBar& b) { return b.message(); },
                    [](PropertyBar& b, const QString& t) { b.setMessage(t); });
    for (int i = 0; i <= 1; ++i)
        list << barText(bar, QStringLiteral("Form1.Command1(%1).Caption").arg(i), [i](PropertyBar& b) { return b.buttonCaption(i); },
                        [i](PropertyBar& b, const QString& t) { b.setButtonCaption(i, t); });
    // Buttons keep their enabled state as True or False, unlike the options further down, which
    // keep -1 or 0; each reader understands its own form.
    for (int i = 0; i <= 1; ++i)
        list << barText(bar, QStringLiteral("Form1.Command1(%1).Enabled").arg(i),
                        [i](PropertyBar& b) { return truthText(b.buttonEnabled(i)); },
                        [i](PropertyBar& b, const QString& t) { b.setButtonEnabled(i, truthOf(t)); });
    list << paneVisible(window, 1);
    for (int i = 0; i <= 1; ++i)
        list << barText(bar, QStringLiteral("Form1.Option1(%1).Value").arg(i),
                        [i](PropertyBar& b) { return optionText(b.optionChecked(i)); },
                        [i](PropertyBar& b, const QString& t) { b.setOptionChecked(i, t == QStringLiteral("-1")); });
    for (int i = 0; i <= 1; ++i)
        list << barText(bar, QStringLiteral("Form1.Option1(%1).Enabled").arg(i),
                        [i](PropertyBar& b) { return optionText(b.optionEnabled(i)); },
                        [i](PropertyBar& b, const QString& t) { b.setOptionEnabled(i, t == QStringLiteral("-1")); });
    // The number of paths follows the bar's tab count. restoreState counts the tabs again for its
    // own list, so a tab that was not there at the save would have no row and raise error 3021.
    for (int i = 0; i < bar.tabCount(); ++i)
        list << barText(bar, QStringLiteral("Form1.SSTab1.TabCaption(%1)").arg(i), [i](PropertyBar& b) { return b.tabCaption(i); },
                        [i](PropertyBar& b, const QString& t) { b.setTabCaption(i, t); });
    list << barText(bar, QStringLiteral("Form1.SSTab1.Tab"), [](PropertyBar& b) { return QString::number(b.currentTab()); },
                    [](PropertyBar& b, const QString& t) {
                        // Val takes the number the text begins with, so a blank text selects tab 0
                        // instead of failing in the conversion.
                        b.setCurrentTab(runtime::CInt(Variant(runtime::Val(Variant(t)))));
                    });
    return list;
}

QList<StateProperty> taskBarProperties(WorkspaceSession& ws) {
    MainWindowView& window = ws.mainWindowView();
    QList<StateProperty> list;
    list << paneMeasure(window, 2, Measure::Top) << paneMeasure(window, 2, Measure::Left) << paneMeasure(window, 2, Measure::Width)
         << paneMeasure(window, 2, Measure::Height);
    list << StateProperty{QStringLiteral("Form2.Tag"),
                          [&window] { return window.paneTag(2); },
                          [&window](const QString& text) {
                              window.setPaneTag(2, text);
                          }};
    list << paneVisible(window, 2);
    return list;
}

QList<StateProperty> functionPanelProperties(WorkspaceSession& ws) {
    MainWindowView& window = ws.mainWindowView();
    return {paneMeasure(window, 3, Measure::Top), paneMeasure(window, 3, Measure::Left), paneMeasure(window, 3, Measure::Height),
            paneMeasure(window, 3, Measure::Width), paneVisible(window, 3)};
}

// A text of the line grid's state; without the pane nothing is read (an empty text is saved) and
// nothing is put back, as the pane's controls were not there.
StateProperty lineGridText(WorkspaceSession& ws, const QString& path, std::function<QString(LineGridState&)> get,
                           std::function<void(LineGridState&, const QString&)> set) {
    // Whether the pane is there is asked at each read and each apply, not here, so a list built
    // earlier still follows the pane coming or going.
    LineGridView& view = ws.lineGridView();
    LineGridState& lines = ws.lineGridState();
    return {path, [&view, &lines, get] { return view.isPresent() ? get(lines) : QString(); },
            [&view, &lines, set](const QString& text) {
                if (view.isPresent()) set(lines, text);
            }};
}

QList<StateProperty> lineGridProperties(WorkspaceSession& ws) {
    MainWindowView& window = ws.mainWindowView();
    QList<StateProperty> list;
    list << paneMeasure(window, 5, Measure::Top) << paneMeasure(window, 5, Measure::Left) << paneMeasure(window, 5, Measure::Width)
         << paneMeasure(window, 5, Measure::Height);
    for (int i = 0; i <= 1; ++i)
        list << lineGridText(ws, QStringLiteral("Form5.Label1(%1).Caption").arg(i),
                             [i](LineGridState& g) { return g.counterText(i); },
                             [i](LineGridState& g, const QString& t) { g.setCounterText(i, t); });
    list << lineGridText(ws, QStringLiteral("Form5.Label2.Caption"), [](LineGridState& g) { return g.message(); },
                         [](LineGridState& g, const QString& t) { g.setMessage(t); });
    list << lineGridText(ws, QStringLiteral("Form5.Command1(0).Caption"), [](LineGridState& g) { return g.refreshCaption(); },
                         [](LineGridState& g, const QString& t) { g.setRefreshCaption(t); });
    list << paneVisible(window, 5);
    // The capture below binds to the session's DataSession itself, not to this local name, and so
    // stays valid after the function returns.
    const DataSession& data = ws.data();
    // The connection text is saved without its password; connectionForRestore exchanges it for the
    // session's own complete string when it names one of the two known databases.
    list << lineGridText(ws, 
        QStringLiteral("Form5.Data1.ConnectionString"),
        [](LineGridState& g) { return connectionWithoutPassword(g.data().ConnectionString()); },
        [&data](LineGridState& g, const QString& t) { g.data().SetConnectionString(connectionForRestore(data, t)); });
    list << lineGridText(ws, QStringLiteral("Form5.DBGrid1.AllowAddNew"), [](LineGridState& g) { return truthText(g.allowAddNew()); },
                         [](LineGridState& g, const QString& t) { g.setAllowAddNew(truthOf(t)); });
    list << lineGridText(ws, QStringLiteral("Form5.DBGrid1.AllowDelete"), [](LineGridState& g) { return truthText(g.allowDelete()); },
                         [](LineGridState& g, const QString& t) { g.setAllowDelete(truthOf(t)); });
    list << lineGridText(ws, QStringLiteral("Form5.DBGrid1.AllowUpdate"), [](LineGridState& g) { return truthText(g.allowUpdate()); },
                         [](LineGridState& g, const QString& t) { g.setAllowUpdate(truthOf(t)); });
    return list;
}

QList<StateProperty> treeProperties(WorkspaceSession& ws) {
    MainWindowView& window = ws.mainWindowView();
    QList<StateProperty> list;
    list << paneMeasure(window, 6, Measure::Top) << paneMeasure(window, 6, Measure::Left) << paneMeasure(window, 6, Measure::Width)
         << paneMeasure(window, 6, Measure::Height);
    list << textOf<TreePaneView>(
        QStringLiteral("Form6.Label1.Caption"), ws.treePaneView(), [](TreePaneView& t) { return t.message(); },
        [](TreePaneView& t, const QString& text) { t.setMessage(text); });
    list << paneVisible(window, 6);
    return list;
}

// Called before a pane's measures are read or set, so that what is saved and what is put back both
// refer to the same window state.
void setPaneNormal(MainWindowView& window, int pane) {
    window.setPaneWindowState(pane, 0);
}

// ---------------------------------------------------------------- save

void saveGridRows(dao::Database& db, const QString& key, const PropertyValues& rows) {
    // Rows go in one by one in the bar's order. The table has no column for a line's position, so
    // nothing but the order of insertion records it.
    for (int r = 0; r < rows.rowCount(); ++r) {
        // An empty caption or value is stored as one space, and loadGridRows does not turn it back
        // into an empty text.
        const QString caption = blankIfEmpty(rows.captionAt(r));
        const QString value = blankIfEmpty(rows.valueAt(r));
        // The texts travel as parameters, so quotes in them cannot break the statement; a table
        // name cannot be a parameter and goes through SqlName instead.
        db.Execute(QStringLiteral("Insert Into ") + dao::SqlName(key) + QStringLiteral("(NoS,Index,OpenFang1Shi4) Values('11' ,?,?)"), 0,
                   {caption, value});
    }
}

void saveState(WorkspaceSession& ws, const QString& key) {
    dao::DatabasePtr db = ws.data().tempDatabase();
    // Covers the delete as well as the inserts: the old state is given up only together with the
    // complete new one, since the commit is reached after the last row is written.
    dao::Transaction transaction(*db);
    // Removes just the two sorts of rows written here; rows of the table with another NoS stay.
    // Without the delete, old rows would pile up, and SavedState, which takes the first row of a
    // path, could bring back an outdated text.
    db->Execute(QStringLiteral("Delete From ") + dao::SqlName(key) + QStringLiteral(" Where NoS = '10' Or Nos = '11'"));
    saveGridRows(*db, key, ws.propertyBar().values());

    auto rs = db->OpenRecordset(key, dao::dbOpenTable);
    const auto writeStateRow = [&](const StateProperty& p) {
        rs->AddNew();
        // Has to be the value SavedState selects by, NoS = '10'; otherwise the rows would be
        // written but not found again.
        rs->SetValue(QStringLiteral("NoS"), kSavedWindowState);
        rs->SetValue(QStringLiteral("Index"), p.path);
        rs->SetValue(QStringLiteral("OpenFang1Shi4"), blankIfEmpty(p.read()));
        rs->Update();
    };
    // Pairs each pane with the builder of its list; the builder runs only when the loop reaches
    // the pane. A new pane needs an entry here and a step of its own in restoreState.
    const std::pair<int, std::function<QList<StateProperty>(WorkspaceSession&)>> panes[] = {
        {4, displayPaneProperties}, {1, propertyBarProperties}, {2, taskBarProperties},
        {3, functionPanelProperties}, {5, lineGridProperties}, {6, treeProperties}};
    for (const auto& [pane, properties] : panes) {
        // Comes before the list is read, because the readers take the geometry while the rows are
        // being written.
        setPaneNormal(ws.mainWindowView(), pane);
        for (const StateProperty& p : properties(ws)) writeStateRow(p);
    }
    rs->Close();
    transaction.commit();
}

// ---------------------------------------------------------------- restore

// The saved window state: the first row of each path.
class SavedState {
public:
    // Reads all the state rows at once, so the appliers that run later work from memory and need
    // no query for each path.
    SavedState(dao::Database& temp, const QString& key) : key_(key) {
        auto rs = temp.OpenRecordset(QStringLiteral("Select * From ") + dao::SqlName(key) + QStringLiteral(" Where NoS = '10'"),
                                     dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString path = rs->Value(QStringLiteral("Index")).displayText();
            // Later rows with the same path are ignored: with two rows for Form1.Top, the text of
            // the first one read counts.
            if (!values_.contains(path)) values_.insert(path, rs->Value(QStringLiteral("OpenFang1Shi4")).displayText());
        }
    }

    // ReadStateRow: a path without row stops the restore, as reading past the end of the lookup does.
    QString value(const QString& path) const {
        const auto it = values_.constFind(path);
        if (it == values_.constEnd())
            // Only the text of the error: the statement it names is never run.
            dao::raiseDao(3021, QStringLiteral("Select * From ") + dao::SqlName(key_) + QStringLiteral(" Where NoS = '10' and Index = ") +
                                    dao::SqlQuote(path));
        return it.value();
    }

    // Applies the named properties of a list, in the order of `paths`.
    void apply(const QList<StateProperty>& properties, const QStringList& paths) const {
        // The outer loop runs over the paths, so the caller's order decides, not that of the
        // property list. A path that is not in the property list is passed over silently, while
        // one that is in the list but has no saved row raises 3021.
        for (const QString& path : paths) {
            for (const StateProperty& p : properties) {
                if (p.path != path) continue;
                // Looked up before the test for an applier, so a missing row stops the restore
                // even for a property that is not put back.
                const QString text = value(path);
                if (p.apply) p.apply(text);
                break;
            }
        }
    }

private:
    // Kept only for the text of the error raised in value().
    QString key_;
    QHash<QString, QString> values_;
};

// The saved lines of the bar, each with the layout row of its caption (the first row of that
// Name, as an editor finds it).
void loadGridRows(const DataSession& data, PropertyValues& rows, const QString& key) {
    QList<PropertyRow> lines;
    auto rs = data.tempDatabase()->OpenRecordset(QStringLiteral("Select * From ") + dao::SqlName(key) + QStringLiteral(" Where NoS = '11'"),
                                                 dao::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        PropertyRow line;
        line.caption = rs->Value(QStringLiteral("Index")).displayText();
        line.value = rs->Value(QStringLiteral("OpenFang1Shi4")).displayText();
        lines.append(line);
    }
    rs->Close();
    // With no saved lines the bar keeps the rows it has, instead of being emptied.
    if (lines.isEmpty()) return;
    // The layout entries are looked up after the recordset is closed, then all the lines are
    // handed to the bar in one call.
    for (PropertyRow& line : lines) line.entry = propertyLayoutEntry(data, key, line.caption);
    rows.setRows(lines);
}

// Joins the pane and each name with a dot, so "Form1" and "Label1.Caption" give
// "Form1.Label1.Caption". The results must equal the paths built by the property functions letter
// for letter, since SavedState::apply compares them as they are.
QStringList pathsOf(const char* pane, std::initializer_list<const char*> names) {
    QStringList paths;
    for (const char* name : names) paths << QLatin1String(pane) + QLatin1Char('.') + QString::fromUtf8(name);
    return paths;
}

void rebindLineGrid(WorkspaceSession& ws, const QString& key) {
    const TaskKind& kind = ws.currentKind();
    // Such a kind fills the grid with the settlement list, so the binding to a table named by the
    // key is skipped.
    if (kind.showsSettlementList) {
        ws.taskListRoutines().showSettlementList();
        return;
    }
    QString fields;
    GetDisplayedFields(ws.data(), kind.name, fields);
    // A kind without a displayed-field list shows every column of its working table; the
    // dictionary captions then hide those it does not know.
    if (runtime::Trim(fields).isEmpty()) fields = QStringLiteral("*");
    // Uses the session's business connection whatever connection text was restored just before.
    // With no displayed fields the statement is " SELECT * FROM " followed by the key.
    ws.lineGridView().bind(ws.data().businessConnectionString(),
                           QStringLiteral(" SELECT ") + fields + QStringLiteral(" FROM ") + key);
}

// Puts the panes back in the order 1 to 6 after loading the goods class tree and the bar's lines.
// An error on the way, such as 3021 for a missing row, leaves the panes already handled as
// restored and the later ones untouched; nothing is rolled back.
void restoreState(WorkspaceSession& ws, const QString& key) {
    MainWindowView& window = ws.mainWindowView();
    PropertyBar& bar = ws.propertyBar();
    window.coverForRebuild();
    // Stops the periodic save, which could otherwise write a half-restored window over the saved
    // rows.
    window.setTimer3Enabled(false);
    // The periodic save comes back on whatever stops the restore.
    struct PeriodicSaveBack {
        MainWindowView& window;
        // Runs on a normal return and when an exception leaves the function, so the timer is
        // switched on again either way. It is switched on even if it was off before the restore.
        ~PeriodicSaveBack() {
            window.setTimer3Enabled(true);
        }
    } periodicSaveBack{window};

    // The starter may be null for a kind, hence the test before its flag is read. The tree is
    // loaded before Form6's saved message and measures are applied at the end.
    if (const StarterKind* starter = ws.currentKind().starter; starter && starter->goodsClassTree)
        ws.treePaneView().loadGoodsClassTree(QString());

    loadGridRows(ws.data(), bar.values(), key);
    // The whole saved state is in memory before the first pane is changed.
    const SavedState saved(*ws.data().tempDatabase(), key);

    {
        // Putting the options back is no choice of the user: the bar's option handler, which
        // would empty the values just restored, stays quiet.
        const QScopedValueRollback<qint16> quiet(bar.suppressOptionClick, qint16(bar.suppressOptionClick + 1));
        // The counter raised above falls back to its earlier value at the end of this block, also
        // when an apply fails, so a suppression already in force outside is kept.
        setPaneNormal(window, 1);
        QStringList paths = pathsOf("Form1", {"Top", "Left", "Width", "Height", "Tag", "Label1.Caption",
                                              "Command1(0).Caption", "Command1(1).Caption", "Command1(0).Enabled",
                                              "Command1(1).Enabled", "Visible", "Option1(0).Value", "Option1(1).Value",
                                              "Option1(0).Enabled", "Option1(1).Enabled"});
        // Built with the same text pattern as in propertyBarProperties; the selected tab follows
        // once the captions are in place.
        for (int i = 0; i < bar.tabCount(); ++i) paths << QStringLiteral("Form1.SSTab1.TabCaption(%1)").arg(i);
        paths << QStringLiteral("Form1.SSTab1.Tab");
        saved.apply(propertyBarProperties(ws), paths);
    }

    setPaneNormal(window, 2);
    saved.apply(taskBarProperties(ws), pathsOf("Form2", {"Top", "Left", "Width", "Height", "Tag", "Visible"}));

    setPaneNormal(window, 3);
    saved.apply(functionPanelProperties(ws), pathsOf("Form3", {"Top", "Left", "Height", "Width", "Visible"}));

    setPaneNormal(window, 4);
    // The Form4.Combo1 paths are left out on purpose of the list, so their saved texts are not
    // even looked up here.
    saved.apply(displayPaneProperties(ws), pathsOf("Form4", {"Top", "Left", "Height", "Width", "Visible", "Data1.Tag",
                                                           "Data2.Tag", "Label1.Caption"}));

    setPaneNormal(window, 5);
    saved.apply(lineGridProperties(ws),
                pathsOf("Form5", {"Top", "Left", "Width", "Height", "Label1(0).Caption", "Label1(1).Caption",
                                  "Label2.Caption", "Command1(0).Caption", "Visible", "Data1.ConnectionString",
                                  "DBGrid1.AllowAddNew", "DBGrid1.AllowDelete", "DBGrid1.AllowUpdate"}));
    // Has to follow the restored Form5 properties, because the connection text among them would
    // otherwise be applied after the grid was bound.
    rebindLineGrid(ws, key);

    setPaneNormal(window, 6);
    saved.apply(treeProperties(ws), pathsOf("Form6", {"Top", "Left", "Width", "Height", "Label1.Caption", "Visible"}));
}

// Shared by both directions, and reached only when the save or restore ended without an exception.
void closingSteps(WorkspaceSession& ws) {
    ws.data().tempDatabase()->RecordsetsRefresh();
    ws.mainWindowView().setTaskBarLabelEditManual();
}

}  // namespace

// Does no parsing of its own: the text is set on a temporary AdoData and read back, so the result
// is whatever that object gives out as its connection string.
QString connectionWithoutPassword(const QString& connection) {
    dao::AdoData probe;
    probe.SetConnectionString(connection);
    return probe.ConnectionString();
}

// Decides by the file the saved text names, not by comparing whole strings, since the saved one
// lacks the password. The business file gives the session's business connection and the temp
// database its temp connection.
QString connectionForRestore(const DataSession& data, const QString& saved) {
    const QString source = dao::parseAdoConnectionString(saved).dataSource;
    if (!source.isEmpty()) {
        if (sameFile(source, data.dataFilePath())) return data.businessConnectionString();
        if (sameFile(source, programPath(data.state(), kTempDbKey))) return data.tempConnectionString();
    }
    // A text that names no data source, or some other file, goes back unchanged and so without the
    // password that was left out at the save.
    return saved;
}

void SaveRestoreTaskState(WorkspaceSession& ws, TaskStateSync mode) {
    // Lets waiting events run before the key is read, so a change of task made by one of them is
    // taken into account.
    platform::DoEvents();
    // A copy, so the save or restore stays with this table even if the current task changes while
    // it runs.
    const QString key = ws.currentTask().key;
    // Without a task there is no table to use, and the closing steps are skipped as well.
    if (runtime::Trim(key).isEmpty()) return;
    if (mode == TaskStateSync::Save) saveState(ws, key);
    else restoreState(ws, key);
    closingSteps(ws);
}

}  // namespace biz
