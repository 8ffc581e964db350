#pragma once
// The units editor of a goods item: its units of measure (rows of Ji4Liang2Gui1Ge2), one of them
// the smallest unit named by Shang1Pin3.T17, in which stock is counted. The editor lists the
// units in a read-only grid (the data source held here) and changes them only through an entry
// panel of five boxes and its buttons: add or change, delete, clear, and the option that makes the
// panel's unit the smallest one. Closing checks that the goods item has a smallest unit and that
// every formula can be worked out, then writes the unit summary into the units, the goods record
// and the property bar.
//
// In 部门维护 the same editor lists the staff instead, and a click on a staff row makes that
// staff member a member of the department selected in the task bar.
//
// This is the logic without the window: the window shows the state below, hands the user's typing,
// clicks and focus moves over, and observes panelChanged and the requests it signals.
//
// Every write (an add, a change, a delete, the smallest-unit option, the closing summary, a staff
// member added) is one transaction: a busy database shows "数据库被占用，稍候请按确定重新尝试。"
// and the whole write runs again; any other database error shows the step's tag followed by its
// number and ends the program. Values reach SQL bound as parameters.

#include "dao/adodata.h"

#include <QObject>
#include <QString>

namespace biz {

class DataSession;
class PropertyValues;
class WorkspaceSession;

// The texts the editor shows.
namespace unitstext {
inline const QString kNoCodeOrName = QStringLiteral("商品编号或商品名称不完全，不能编辑计量规格。");
inline const QString kNoCodeOrNameTitle = QStringLiteral("登录");
inline const QString kNoSmallestUnit = QStringLiteral("没有定义最小计量单位。");
inline const QString kFormulaOfSmallest = QStringLiteral("不能修改，最小计量单位公式默认为 1 。");
inline const QString kFloatOfSmallest = QStringLiteral("不能修改，最小计量单位数量默认为 0 。");
// Followed by the unit name and "’。".
inline const QString kSameName = QStringLiteral("发现重名！已经存在同名计量单位 ‘");
// The smallest unit is kept in Shang1Pin3.T17, which holds 10 characters: %1 is the unit name.
inline const QString kSmallestTooLong = QStringLiteral("计量单位 ‘%1’ 超过 10 个字符，不能作为最小计量单位。");
inline constexpr int kSmallestUnitLength = 10;
// The unit summary's room in Shang1Pin3.T97 and TextAll.
inline constexpr int kSummaryLength = 100;
}  // namespace unitstext

// The unit summary of a list of unit names: the names joined by "、", cut after the last whole
// name that still fits `room` characters (a first name longer than the room is cut itself).
QString UnitSummary(const QStringList& names, int room = unitstext::kSummaryLength);

// Check 4 of the entry checks: whether the trimmed formula names the trimmed unit name as a whole
// name (standing at an end of the formula or beside an operator, a comma, a point, a digit or a
// blank).
bool FormulaNamesItself(const QString& formula, const QString& unitName);

// The goods the property bar shows while it stands on its 计量规格 row (the editor and
// the measure grid open only there); `onRow` false when the bar stands on another row.
struct UnitRowGoods {
    bool onRow = false;
    QString code;
    QString name;
    bool complete() const { return !code.isEmpty() && !name.isEmpty(); }
};
UnitRowGoods goodsOnUnitRow(const DataSession& data, PropertyValues& bar);

class UnitsEditor : public QObject {
    Q_OBJECT
public:
    // The panel's boxes.
    enum Box { UnitBox = 0, FormulaBox = 1, RemarkBox = 2, CodeBox = 3, FloatBox = 4, BoxCount = 5 };
    // What Enter in a box moves the focus to, beyond the boxes.
    static constexpr int kAddButton = 5;
    static constexpr int kNoMove = -1;
    // The buttons of the panel, by their index: delete, add or change, clear.
    enum Command { DeleteCommand = 0, AddOrChangeCommand = 1, ClearCommand = 2 };
    enum class Mode { None, Goods, Departments };

    explicit UnitsEditor(WorkspaceSession& session);
    ~UnitsEditor() override;

    // ---------------------------------------------------------------- set-up
    // Prepares the editor for the current task: the goods mode in the kinds whose property bar
    // opens it (the goods item of the bar listed, created on the spot under this workstation's
    // mark when no goods row has its code), the staff list in 部门维护, nothing in any other kind.
    // False when the bar's goods code or name is missing: the message is shown and the window is
    // to be hidden.
    bool setUp();
    // "保存": the units read again and the set-up run again.
    void refresh();
    Mode mode() const { return mode_; }
    // Whether the current task is one of the goods kinds (the panel is offered).
    bool goodsKind() const;
    // The grid's data source: the units of the goods item, or the staff.
    dao::AdoData& data() { return data_; }
    // The window's caption when it loads: the record source, or "SQL 语句" beyond 50 characters.
    QString windowCaption() const;
    // The grid's height for a window of that height with its button bar (twips): room for the
    // panel in the goods kinds.
    int gridHeight(int windowHeight, int buttonBarHeight) const;

    // ---------------------------------------------------------------- the panel
    QString label(int box) const;
    QString text(int box) const;
    QString tag(int box) const;
    // The user typed: the box's text changes (and the buttons follow).
    void setText(int box, const QString& text);
    bool smallestUnit() const { return smallest_; }
    QString addCaption() const { return addCaption_; }
    bool addEnabled() const { return addEnabled_; }
    bool deleteEnabled() const { return deleteEnabled_; }

    // The grid's current row moved: its unit is loaded into the panel (once per row).
    void rowChanged();
    // A click on one of the panel's buttons (Command); any other index clears the option.
    void command(int index);
    void addOrChange();
    void deleteUnit();
    void clearPanel();
    // A click on the option "最小计量单位": it becomes set and the panel's unit the smallest.
    void chooseSmallestUnit();
    // A box received the focus / lost it / took Enter (the box to move to, kAddButton or kNoMove).
    void focusGained(int box);
    void leave(int box);
    static int nextOnEnter(int box);

    // ---------------------------------------------------------------- closing, staff
    // Asked before the window closes: false keeps it open.
    bool mayClose();
    // A click on the grid: in 部门维护 the staff member of the current row joins the department
    // selected in the task bar.
    void staffClicked();

Q_SIGNALS:
    // Texts, tags, the option or the buttons changed.
    void panelChanged();
    // The grid's data source was bound anew (its columns want their captions).
    void bound();
    // The window is to be hidden (the goods code or name is missing).
    void hideRequested();
    // The focus is to go to a box (a required box left empty).
    void focusRequested(int box);

private:
    void setBox(int box, const QString& text);
    void followTexts();
    void emptyPanel();
    void finish();
    // The first failing entry check among the first `checks` (1 to 4): its message, and for a
    // required box left empty (check 1) that box; an empty message when all pass.
    QString entryCheck(int checks, int* emptyBox) const;
    bool gridHasRows() const;
    QString goodsCode() const { return text(CodeBox); }
    void bindUnits(const QString& code);
    dao::Database& business() const;

    WorkspaceSession& session_;
    dao::AdoData data_;
    Mode mode_ = Mode::None;
    QString labels_[BoxCount];
    QString texts_[BoxCount];
    QString tags_[BoxCount];
    bool smallest_ = false;
    QString addCaption_ = QStringLiteral("加入");
    bool addEnabled_ = true;
    bool deleteEnabled_ = true;
    // The bookmark of the grid row last loaded into the panel.
    QString gridTag_;
};

}  // namespace biz
