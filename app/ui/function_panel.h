#pragma once
// Docked pane: the function panel. One instance per run, created by the main window.
//
// Every function of the table ToolBox (SysNC.mdb) is a button, the buttons sorted into groups.
// One group is open at a time: its buttons fill the upper part of the pane in rows; every group
// has a title bar in a stack at the bottom of the pane (the open group's bar is Frame2), and a
// click on a closed group's bar opens that group. Which group is open lives in ToolBox.ValueI and
// so survives a restart. A click on a button hands its function number to the dispatch
// (Command8_Click, RunFunction).
//
// The group frames Frame1(1..n) and the buttons Command8(NoS) are made once, at the first resize
// (BuildFunctionPanel); every later resize and group click only moves and sizes them (ToolBox).
// Measures follow the pane's own arithmetic in twips and are turned into pixels where a control
// is placed.

#include "app/ui/dispatch_wiring.h"

#include <QFrame>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QToolButton>
#include <QWidget>
#include <optional>

class QLabel;

namespace biz {

class Session;

// ---------------------------------------------------------------- layout arithmetic

// Button size in twips: large buttons with their caption, small ones with their picture only.
inline constexpr int kLargeFunctionButton = 855;
inline constexpr int kSmallFunctionButton = 600;

struct FunctionPanelLayoutInput {
    int width = 0, height = 0;   // the pane
    int image1Height = 345;      // the title picture
    int buttonSize = kLargeFunctionButton;
    // The groups in frame order (frame i is group i): whether it is the open one, and how many
    // buttons it has.
    struct Group {
        bool open = false;
        int buttons = 0;
    };
    QList<Group> groups;
};

struct FunctionPanelLayout {
    int width = 0, height = 0;   // the pane after growing to at least 1632 x 1632
    QRect image1;                // left 0, top 0 (its own size)
    QRect frame0;                // the template frame: width 0
    // Frames 1..n at index 0..n-1, in the pane.
    QList<QRect> frames;
    // Each frame's Tag: "False" for the open group, "True" for a closed one.
    QList<QString> frameTags;
    int openGroup = 0;           // 1-based; 0 when no group is open
    // The open group's buttons in order, inside its frame.
    QList<QRect> buttons;
    QRect frame2;                // the open group's bar in the stack; null without an open group
};

// FunctionPanel.BianHua and FunctionPanel.ToolBox: the pane grows to 1632 twips each way; closed groups are bars
// of 210 twips stacked every 240 twips at the bottom (group 1 highest); the open group fills the
// space above the stack with its buttons in rows, a new row whenever the next button would come
// nearer than 110 twips to the pane's right edge; Frame2 takes the open group's place in the
// stack. When more than one group is marked open, the first of them is the open one.
FunctionPanelLayout functionPanelLayout(const FunctionPanelLayoutInput& in);

// ---------------------------------------------------------------- controls

// A group frame (Frame1(i)) and the open group's bar (Frame2): a caption over a background
// colour, reporting clicks and pointer moves.
class FunctionGroupFrame : public QFrame {
    Q_OBJECT
public:
    explicit FunctionGroupFrame(QWidget* parent = nullptr);

    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    // Whether the caption is drawn in the frame's title bar. The open group shows its caption once,
    // on its bar in the stack (Frame2), not again above its buttons.
    bool captionShown() const { return captionShown_; }
    void setCaptionShown(bool shown);
    // "False" for the open group, "True" for a closed one.
    QString Tag;
    // Background as the forms write colours (&HBBGGRR&).
    quint32 backColor() const { return backColor_; }
    void setBackColor(quint32 ole);

Q_SIGNALS:
    void clicked();
    void mouseMoved();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    QString caption_;
    bool captionShown_ = true;
    quint32 backColor_ = 0x808080u;
};

// A function button: its picture above its caption, the caption wrapped and shrunk to fit.
class FunctionButton : public QToolButton {
    Q_OBJECT
public:
    explicit FunctionButton(QWidget* parent = nullptr);
    // True when a picture was loaded for it (not the template's default picture).
    bool hasOwnPicture = false;

protected:
    void paintEvent(QPaintEvent* e) override;
};

class FunctionPanel : public QWidget, public QueryMenuAnchor {
    Q_OBJECT
public:
    explicit FunctionPanel(Session& session, QWidget* parent = nullptr);
    ~FunctionPanel() override;
    // The main window's unload: the pane is forgotten now (its accessor is empty and the function dispatch
    // handed back), though it goes
    // with the window later. The destructor does it when nothing did before.
    void unload();

    // What tests read and press of the pane's controls.
    struct Probe {
        const FunctionPanel* panel;
        QLabel* caption() const { return panel->image1_; }
        // Group frame `index` (0 the template); nullptr for an index not loaded.
        FunctionGroupFrame* groupFrame(int index) const { return panel->Frame1(index); }
        // The open group's bar.
        FunctionGroupFrame* openGroupBar() const { return panel->frame2_; }
        // Button `index` (0 the template, the others by NoS); nullptr for an index not loaded.
        FunctionButton* button(int index) const { return panel->Command8(index); }
    };
    Probe probe() const { return {this}; }

    // The highest loaded group frame index (0 when none).
    int Frame1UBound() const;
    // The loaded button numbers in ascending order (the template excluded).
    QList<int> Command8Indexes() const;
    // The focus to the first button (Command8(1)), or to the panel when it has none.
    void focusFirstButton();
    // The Tag of a button; Command8(0)'s is the dispatch's call marker.
    QString Command8Tag(int index) const;
    void SetCommand8Tag(int index, const QString& tag);

    // Where a control stands, in twips (its frame for a button, the pane for a frame).
    QRect frameGeometryTwips(int index) const;
    QRect buttonGeometryTwips(int index) const;
    void setFrameGeometryTwips(int index, const QRect& twips);
    void setButtonGeometryTwips(int index, const QRect& twips);

    // The small-buttons option (the options window's "小的工具条按钮"); false while the settings
    // database is not open.
    bool smallButtons() const;
    int buttonSize() const { return smallButtons() ? kSmallFunctionButton : kLargeFunctionButton; }

    // Where the dispatch pops up the query menu of a pressed button: under the button, at its
    // own Left + 50 and Top + Height + 340 twips taken in the pane (as the popup took them);
    // nullopt for a button not loaded.
    std::optional<QPoint> queryMenuPosition(int number) const override;
    QWidget* menuParent() override { return this; }

    // ---------------------------------------------------------------- operations
    // The groups and the open group's buttons from ToolBox (run at every resize and group click).
    void ToolBox();
    // The pane's minimum size, the title picture and the template frame.
    void BianHua();
    // The function dispatch (RunFunction); also the click of every button.
    void Command8_Click(int index);
    // The pane became active: the title pictures of the docked panes.
    void Form_Activate();
    void Form_Deactivate();
    void Form_Resize();

    // ---------------------------------------------------------------- events
    // Opens the group of that frame: it is stored as the open group, and the pane laid out again.
    void Frame1_Click(int index);
    // A closed group's bar under the pointer takes a random colour, every other bar grey.
    void Frame1_MouseMove(int index);
    void Frame2_MouseMove();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // The session the window set itself on.
    Session& session_;
    // The dispatch's query menus pop up under this panel's buttons while it lives.
    ProgramDispatchWindows dispatchWindows_{session_, this};

    friend void BuildFunctionPanel(Session& session);

    // Frame1(0) is the template; 1..n the groups; nullptr for an index not loaded.
    FunctionGroupFrame* Frame1(int index) const;
    // Command8(0) is the template; the others are the function buttons by NoS; nullptr for an
    // index not loaded.
    FunctionButton* Command8(int index) const;
    // Loads frame `index` as a copy of the template, hidden (BuildFunctionPanel).
    FunctionGroupFrame* LoadFrame1(int index);
    // Loads button `index` into frame `frameIndex` as a copy of the template, hidden.
    FunctionButton* LoadCommand8(int index, int frameIndex);
    void allFramesGrey();
    QRect toPixels(const QRect& twips) const;

    QLabel* image1_ = nullptr;
    FunctionGroupFrame* frame0_ = nullptr;
    FunctionGroupFrame* frame2_ = nullptr;
    FunctionButton* command80_ = nullptr;
    QMap<int, FunctionGroupFrame*> frames_;
    QMap<int, FunctionButton*> buttons_;
    QMap<int, QRect> frameTwips_;
    QMap<int, QRect> buttonTwips_;
    QMap<int, QString> buttonTags_;
    bool inResize_ = false;
};

// Creates the function panel's group frames and buttons from ToolBox: frame k (from 1) per group,
// visible and captioned with the group's name; in it one button per item, with index NoS, visible,
// at left 60 and top 210 twips, as wide and high as the button size (855 twips, 600 with the
// small-buttons option), captioned with BoxS unless the buttons are small, its tool tip BoxS and
// its picture loaded from BoxIcoPath (a picture that cannot be loaded leaves the template's).
// Nothing without a function panel or without rows. Writes to no table.
void BuildFunctionPanel(Session& session);

}  // namespace biz
