#pragma once
// Docked pane: the property bar. One instance per run, created by the main window.
//
// The bar shows the state of propertyBar() (workspace/property_bar.h): the current task's
// properties as rows of caption and value in a two-column grid (MSFlexGrid1), the message line,
// the two command buttons, the 新建/编辑 option pair and the property tabs; it opens an in-place
// editor over a value cell by the row's editor kind, hands each committed value to the field
// check of the current task kind, and carries the collapsible option panels. Logic reads and
// writes the rows and the controls' state there; the grid only shows and edits them.
//
// Measures follow the pane's own arithmetic in twips and are turned into pixels once, where a
// control is placed (15 twips per pixel at 96 dpi).

#include "workspace/property_bar_pane_view.h"
#include "documents/field_check_bar.h"
#include "runtime/variant.h"
#include "workspace/property_bar.h"
#include "workspace/task_kinds.h"

#include <QRect>
#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTimer;

namespace platform {
class FlexGrid;
}

namespace biz {

class DateEditor;
class DocumentSession;
class ListEditor;
class OptionPanel;
class PropertyTabs;
class TextEditor;
class TimeEditor;

// Where the bar's controls go for a pane of a given size, all in twips (PropertyBarPane.BianHua).
struct PropertyBarLayoutInput {
    int width = 0, height = 0;                  // the pane
    int image1Width = 4125, image1Height = 345;  // the title picture
    int label1Height = 570;                     // the message line keeps its height
    int command0Width = 0, command1Width = 0, commandHeight = 0;
    int optionHeight = 0;
};
struct PropertyBarLayout {
    int width = 0, height = 0;  // the pane after widening to at least 1950 x 1950
    QRect image1;
    QRect ssTab;                // in the pane
    QRect grid;                 // in the tab control
    QRect frame1;               // in the pane, over the grid
    QRect label1, command0, command1, option0, option1;  // in the pane
    // Column widths: both columns alike below a grid width of 3040, else caption and value.
    bool narrow = false;
    int captionColumn = 0, valueColumn = 0;
};
PropertyBarLayout propertyBarLayout(const PropertyBarLayoutInput& in);

// What a click on a value cell does, by task kind and the row's field code (PropertyBarPane.MSFlexGrid1_Click).
enum class ValueClick {
    Nothing,            // 部门维护 and 报表维护: no editing in the bar at all
    PassOver,           // the next row becomes current, nothing opens
    OpenEditor,         // the row's editor (PropertyBarPane.XuanChu)
    UnitList,           // the units of the bar's goods (openUnitList)
    GoodsUnitsDialog,   // the goods-units dialog
    AccountTree,        // the account tree, after passing over the row
};
ValueClick valueClickRule(const TaskKind& taskKind, const QString& fieldCode);

class PropertyBarPane : public QWidget, public PropertyBarPaneView {
    Q_OBJECT
public:
    explicit PropertyBarPane(DocumentSession& session, QWidget* parent = nullptr);
    ~PropertyBarPane() override;
    // The main window's unload: the pane is forgotten now (its accessor and the view it offered are empty), though it goes
    // with the window later. The destructor does it when nothing did before.
    void unload();

    // ---------------------------------------------------------------- rows
    // The grid showing propertyBar().values().
    platform::FlexGrid* MSFlexGrid1() const { return grid_; }
    bool paneShown() const override { return isVisible(); }
    void focusGrid() override;
    void rerunTabHandling() override;
    // Tests the current row's value against the list editor's items.
    CheckVerdict Jiao4Yan4_Sub1(CheckVerdict emptyList) const;
    // The bar's editors as the field checks see them.
    FieldCheckEditor& checkEditor() { return checkEditor_; }

    // ---------------------------------------------------------------- editing state
    // Editor kind opened last (1 text, 2 list, 3 date, 4 time), 0 once committed.
    qint16 OpenEditorKind = 0;
    // The edited row's value when its editor opened; written back when the check refuses.
    QString EditorOldValue;
    // The character typed on the grid that opened the editor; 13 after a mouse click.
    qint16 EditorKey = 0;
    // 1 once the open list or date editor has dropped down.
    qint16 DropDownOpened = 0;
    // The grid's tag: "Open" from the opening of an editor until its commit starts.
    QString gridTag() const;

    // ---------------------------------------------------------------- the edit cycle
    // The click rules of a value cell (also run by a key typed on the value column).
    void MSFlexGrid1_Click();
    // Whether the user cannot edit the row in the bar: the click rules pass it over (or ignore
    // it), or its layout entry opens no editor. Such rows look read-only and keys on them do
    // nothing.
    bool rowIsReadOnly(int row) const;
    // Gives every row's value cell the read-only look it should have (run after the rows change).
    void markReadOnlyRows();
    // The most characters a value of the field code can hold where the system stores it: the
    // smallest size of a text field of that code in the business database's tables; 0 (no
    // limit) for memo, number and date fields and for codes the tables do not have.
    static int valueSizeLimit(const QString& fieldCode);
    // Opens the editor of the current row by its layout entry.
    void XuanChu();
    // Gives an editor its starting text, lays it over the current cell, shows and focuses it.
    void MSFlexGridEdit(QWidget* editor, int key);
    // Opens the list editor with the units of the bar's goods.
    void openUnitList();
    // Commits the open editor: writes the value, runs the field check, restores the old value
    // on refusal, moves to the next row. Only the first call for one opening does anything.
    void FanHui();
    // Runs the field check of the current task kind.
    CheckResult Jiao4Yan4(CheckVerdict preset, const QString& oldValue);
    // The keys of the text editor: Escape abandons, Enter commits, Up and Down commit and move.
    void EditKeyCode(platform::FlexGrid* grid, QWidget* editor, int& keyCode, int shift);
    // Drops down the open list or date editor (after the key that asked for it is handled).
    void MyMouseMove();

    TextEditor* txtEdit() const { return txtEdit_; }
    ListEditor* Combo1() const { return combo1_; }
    DateEditor* DTPicker1() const { return dtPicker1_; }
    TimeEditor* DTPicker2() const { return dtPicker2_; }

    // ---------------------------------------------------------------- message line
    // The label showing propertyBar().message().
    QLabel* Label1() const { return label1_; }

    // ---------------------------------------------------------------- layout
    void BianHua();
    QLabel* Image1() const { return image1_; }

    // ---------------------------------------------------------------- buttons and options
    QPushButton* Command1(int index) const;
    QRadioButton* Option1(int index) const;
    void Command1_Click(int index);
    void Option1_Click(int index);
    void Option1_MouseUp(int index) { Option1_Click(index); }

    // ---------------------------------------------------------------- tabs and option panels
    PropertyTabs* SSTab1() const { return ssTab1_; }
    void SSTab1_Click(int previousTab);
    QWidget* Frame1() const { return frame1_; }
    QWidget* Frame2() const { return frame2_; }
    QScrollBar* VScroll1() const { return vScroll1_; }
    // 0 reserved, 1 reader settings, 2 print options, 3 import.
    OptionPanel* Frame3(int index) const;
    void Frame3_Click(int index);
    // Print switch: 0 print directly, 1 preview, 2 no printing, 3 receipt printer.
    QRadioButton* Option2(int index) const;
    // The index of the selected print option, -1 when none is selected.
    int selectedPrintOption() const;
    void Option2_Click(int index);
    QPushButton* Command2() const { return command2_; }
    void Command2_Click();

    // ---------------------------------------------------------------- reader and import panels
    // Controls only: their events belong to the reader and the import.
    QComboBox* Combo2() const { return combo2_; }
    QLineEdit* Text3(int index) const;
    QCheckBox* Check1() const { return check1_; }
    QTimer* Timer1() const { return timer1_; }
    QString Timer1Tag() const { return timer1Tag_; }
    void SetTimer1Tag(const QString& tag) { timer1Tag_ = tag; }
    QComboBox* Combo3(int index) const;
    QPushButton* Command3() const { return command3_; }

Q_SIGNALS:
    // The pane's close box was used (not the program's exit): the window menu's "属性" item
    // loses its check mark.
    void closedByUser();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The session the pane set itself on.
    DocumentSession& session_;

    void buildControls();
    void buildOptionPanels();
    void connectEvents();
    void activate();
    void placeInTwips(QWidget* w, int left, int top, int width, int height);
    void passOver();
    void showValueInCell(const QString& text);
    void bindToState();
    void showRows();
    void setPickersToNow();
    void setTabEnabledStates(bool byTags);

    // grid and editor events
    void gridKeyPress(int& keyAscii);
    void gridSelChange();
    void gridGotFocus();
    void gridLeaveCell();
    void comboKeyDown(int& keyCode, int shift);
    void comboKeyPress(int& keyAscii);
    void datePickerKeyDown(int& keyCode, int shift);
    void timePickerKeyDown(int& keyCode, int shift);
    void currentTaskKeyMessage();
    void rowsChanged();
    void textEditorKeyPress(int& ascii);
    void textEditorKeyDown(int& code, int shift);
    void textEditorLeft();
    void listEditorLeft();
    void pickerChanged();
    void datePickerLeft();
    void optionToggled(int index, bool on);
    void tabClicked(int previousTab);
    void scrollOptionPanels(int value);

    PropertyBar& state_;
    PropertyValues& rows_;
    // The bar's editors as the field checks see them: the editor that committed the edit, the
    // list editor's items and the grid's focus.
    class CheckAccess : public FieldCheckEditor {
    public:
        explicit CheckAccess(PropertyBarPane& bar) : bar_(bar) {}
        QString editorText() const override;
        bool listHasItems() const override;
        bool listOffers(const QString& value) const override;
        void focusGrid() override;

    private:
        PropertyBarPane& bar_;
    };
    CheckAccess checkEditor_{*this};
    platform::FlexGrid* grid_ = nullptr;
    QLabel* image1_ = nullptr;
    PropertyTabs* ssTab1_ = nullptr;
    QLabel* label1_ = nullptr;
    QPushButton* command1_[2] = {};
    QRadioButton* option1_[2] = {};
    TextEditor* txtEdit_ = nullptr;
    ListEditor* combo1_ = nullptr;
    DateEditor* dtPicker1_ = nullptr;
    TimeEditor* dtPicker2_ = nullptr;
    QWidget* frame1_ = nullptr;
    QWidget* frame2_ = nullptr;
    QScrollBar* vScroll1_ = nullptr;
    OptionPanel* frame3_[4] = {};
    QRadioButton* option2_[4] = {};
    QPushButton* command2_ = nullptr;
    QComboBox* combo2_ = nullptr;
    QLineEdit* text3_[3] = {};
    QCheckBox* check1_ = nullptr;
    QTimer* timer1_ = nullptr;
    QString timer1Tag_ = QStringLiteral("0");
    QComboBox* combo3_[3] = {};
    QPushButton* command3_ = nullptr;

    bool pickersByCode_ = false;   // the pickers' values are being set by the bar, not the user
    bool readOnlyLookPending_ = false;  // the rows changed; their look follows at the next turn
    bool optionPressed_ = false;   // a mouse press on an option is under way
    bool inLayout_ = false;
    bool checkSpoke_ = false;      // the last commit's check wrote the message line
    bool keepCheckMessage_ = false;  // the move that ends that commit keeps the check's message
};

// The pane of this run, or nullptr before the main window made it (and in tests that need none).
PropertyBarPane* propertyBarPane();

}  // namespace biz
