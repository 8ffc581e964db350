#pragma once
// The property bar's edit cycle: a click or a key on a value cell opens the row's editor over the
// cell (text, list, date or time, by the row's layout entry), and its commit writes the value,
// hands it to the field check of the current task kind, restores the old value on refusal and
// moves to the next row. The cycle owns the four editors and listens to the grid's cell events;
// the pane places the grid and hands it over.

#include "documents/field_check_bar.h"
#include "workspace/property_bar.h"

#include <QObject>
#include <QString>

#include <array>

class QPushButton;

namespace platform {
class FlexGrid;
}

namespace biz {

class DateEditor;
class DocumentSession;
class ListEditor;
class TextEditor;
class TimeEditor;

// Where an edit stands.
struct PropertyEditState {
    // Editor kind opened last (1 text, 2 list, 3 date, 4 time), 0 once committed.
    qint16 kind = 0;
    // The edited row's value when its editor opened; written back when the check refuses.
    QString oldValue;
    // The character typed on the grid that opened the editor; 13 after a mouse click.
    qint16 key = 0;
    // 1 once the open list or date editor has dropped down.
    qint16 dropDownOpened = 0;
};

class PropertyBarEditCycle : public QObject {
    Q_OBJECT
public:
    // `pane` is the bar's window (the editors are placed in its twips and an editor without a
    // kind passes over the row only while it shows); the editors are children of `editorParent`,
    // over `grid`; the commit of the last row focuses the first enabled of `buttons` (the pane's,
    // filled once the editors are made, and kept by reference).
    PropertyBarEditCycle(DocumentSession& session, QWidget& pane, platform::FlexGrid& grid, QWidget& editorParent,
                         const std::array<QPushButton*, 2>& buttons);
    // Starts listening to the grid and the editors, once the grid shows the rows it starts with.
    void connectEvents();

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
    // Tests the current row's value against the list editor's items.
    CheckVerdict Jiao4Yan4_Sub1(CheckVerdict emptyList) const;
    // Hides the text and list editors without committing them (a card read takes the row over).
    void hideEditors();
    // The pickers show today and now, except one being worked in.
    void setPickersToNow();
    // The bar's editors as the field checks see them.
    FieldCheckEditor& checkEditor() { return checkEditor_; }
    // The grid's tag: "Open" from the opening of an editor until its commit starts.
    QString gridTag() const;
    const PropertyEditState& state() const { return edit_; }

    // What tests read and set of the editors and the edit's state.
    struct Probe {
        TextEditor* textEditor;
        ListEditor* list;
        DateEditor* datePicker;
        TimeEditor* timePicker;
        PropertyEditState* edit;
    };
    Probe probe();

private:
    void passOver();
    void showValueInCell(const QString& text);
    // Gives an editor its starting text, lays it over the current cell, shows and focuses it.
    void placeEditor(QWidget* editor, int key);
    // The keys of the text editor: Escape abandons, Enter commits, Up and Down commit and move.
    void editorKeys(QWidget* editor, int& keyCode, int shift);
    // Drops down the open list or date editor (after the key that asked for it is handled).
    void dropDownOpenEditor();
    void currentTaskKeyMessage();

    // grid and editor events
    void gridKeyPress(int& keyAscii);
    void gridSelChange();
    void gridGotFocus();
    void gridLeaveCell();
    void rowsChanged();
    void comboKeyDown(int& keyCode, int shift);
    void comboKeyPress(int& keyAscii);
    void datePickerKeyDown(int& keyCode, int shift);
    void timePickerKeyDown(int& keyCode, int shift);
    void textEditorKeyPress(int& ascii);
    void textEditorKeyDown(int& code, int shift);
    void textEditorLeft();
    void listEditorLeft();
    void pickerChanged();
    void datePickerLeft();

    // The bar's editors as the field checks see them: the editor that committed the edit, the
    // list editor's items and the grid's focus.
    class CheckAccess : public FieldCheckEditor {
    public:
        explicit CheckAccess(PropertyBarEditCycle& cycle) : cycle_(cycle) {}
        QString editorText() const override;
        bool listHasItems() const override;
        bool listOffers(const QString& value) const override;
        void focusGrid() override;

    private:
        PropertyBarEditCycle& cycle_;
    };

    DocumentSession& session_;
    PropertyBar& state_;
    PropertyValues& rows_;
    QWidget& pane_;
    platform::FlexGrid& grid_;
    const std::array<QPushButton*, 2>& buttons_;
    TextEditor* textEditor_ = nullptr;
    ListEditor* list_ = nullptr;
    DateEditor* datePicker_ = nullptr;
    TimeEditor* timePicker_ = nullptr;
    CheckAccess checkEditor_{*this};
    PropertyEditState edit_;

    bool pickersByCode_ = false;   // the pickers' values are being set by the bar, not the user
    bool readOnlyLookPending_ = false;  // the rows changed; their look follows at the next turn
    bool checkSpoke_ = false;      // the last commit's check wrote the message line
    bool keepCheckMessage_ = false;  // the move that ends that commit keeps the check's message
};

}  // namespace biz
