#pragma once
// Docked pane: the property bar. One instance per run, created by the main window.
//
// The bar shows the state of propertyBar() (workspace/property_bar.h): the current task's
// properties as rows of caption and value in a two-column grid, the message line,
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

#include <array>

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
    // Opens the list editor with the units of the bar's goods.
    void openUnitList();
    // Commits the open editor: writes the value, runs the field check, restores the old value
    // on refusal, moves to the next row. Only the first call for one opening does anything.
    void FanHui();
    // Runs the field check of the current task kind.
    CheckResult Jiao4Yan4(CheckVerdict preset, const QString& oldValue);
    // Hides the text and list editors without committing them (a card read takes the row over).
    void hideEditors();

    // ---------------------------------------------------------------- layout
    void BianHua();

    // ---------------------------------------------------------------- buttons and options
    void Command1_Click(int index);
    void Option1_Click(int index);
    void Option1_MouseUp(int index) { Option1_Click(index); }

    // ---------------------------------------------------------------- tabs and option panels
    void Frame3_Click(int index);
    // Marks the option panels the current task offers (reader settings, print options, import)
    // and lays the panels out again.
    void offerOptionPanels(bool reader, bool print, bool import);
    // Selects print option `mode` (see Probe::printOptions); nothing for another value.
    void showPrintSwitch(int mode);
    // The index of the selected print option, -1 when none is selected.
    int selectedPrintOption() const;

    // What tests read and set of the pane's controls. The reader and import controls have no
    // events here: those belong to the reader and the import.
    struct Probe {
        platform::FlexGrid* grid;      // shows propertyBar().values()
        TextEditor* textEditor;
        ListEditor* list;
        DateEditor* datePicker;
        TimeEditor* timePicker;
        QLabel* message;               // shows propertyBar().message()
        QLabel* title;
        PropertyTabs* tabs;
        std::array<QPushButton*, 2> buttons;
        std::array<QRadioButton*, 2> modes;         // 新建, 编辑
        QWidget* optionFrame;          // over the grid while the option panels show
        QWidget* panelColumn;          // the panels, scrolled inside optionFrame
        QScrollBar* panelScroll;
        // 0 reserved, 1 reader settings, 2 print options, 3 import.
        std::array<OptionPanel*, 4> panels;
        // 0 print directly, 1 preview, 2 no printing, 3 receipt printer.
        std::array<QRadioButton*, 4> printOptions;
        QPushButton* printSetup;
        QComboBox* readerPort;
        std::array<QLineEdit*, 3> readerTexts;      // prefix, suffix, what the device returned
        QCheckBox* readerSwitch;
        QTimer* readerTimer;
        std::array<QComboBox*, 3> importKeys;       // quotation, purchase order, sales order
        QPushButton* importButton;
    };
    Probe probe();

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
    // Gives an editor its starting text, lays it over the current cell, shows and focuses it.
    void placeEditor(QWidget* editor, int key);
    // The keys of the text editor: Escape abandons, Enter commits, Up and Down commit and move.
    void editorKeys(platform::FlexGrid* grid, QWidget* editor, int& keyCode, int shift);
    // Drops down the open list or date editor (after the key that asked for it is handled).
    void dropDownOpenEditor();
    void switchTab(int previousTab);
    void printOptionClicked(int index);
    void printSetupClicked();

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
    QLabel* title_ = nullptr;
    PropertyTabs* tabs_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* buttons_[2] = {};
    QRadioButton* modes_[2] = {};
    TextEditor* textEditor_ = nullptr;
    ListEditor* list_ = nullptr;
    DateEditor* datePicker_ = nullptr;
    TimeEditor* timePicker_ = nullptr;
    QWidget* optionFrame_ = nullptr;
    QWidget* panelColumn_ = nullptr;
    QScrollBar* panelScroll_ = nullptr;
    OptionPanel* panels_[4] = {};
    QRadioButton* printOptions_[4] = {};
    QPushButton* printSetup_ = nullptr;
    QComboBox* readerPort_ = nullptr;
    QLineEdit* readerTexts_[3] = {};
    QCheckBox* readerSwitch_ = nullptr;
    QTimer* readerTimer_ = nullptr;
    QComboBox* importKeys_[3] = {};
    QPushButton* importButton_ = nullptr;

    bool pickersByCode_ = false;   // the pickers' values are being set by the bar, not the user
    bool readOnlyLookPending_ = false;  // the rows changed; their look follows at the next turn
    bool optionPressed_ = false;   // a mouse press on an option is under way
    bool inLayout_ = false;
    bool checkSpoke_ = false;      // the last commit's check wrote the message line
    bool keepCheckMessage_ = false;  // the move that ends that commit keeps the check's message
};

}  // namespace biz
