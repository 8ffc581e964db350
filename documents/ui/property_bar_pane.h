#pragma once
// Docked pane: the property bar. One instance per run, created by the main window.
//
// The bar shows the state of the workspace's PropertyBar (workspace/property_bar.h): the current task's
// properties as rows of caption and value in a two-column grid, the message line,
// the two command buttons, the 新建/编辑 option pair and the property tabs. Logic reads and
// writes the rows and the controls' state there; the grid only shows and edits them. The pane
// lays its controls out, runs the tabs and the buttons, and composes the two parts with jobs of
// their own: the edit cycle (PropertyBarEditCycle: the editors over a value cell and their
// commit through the field check) and the option panels (PropertyBarOptionPanels: the reader's
// settings, the print options and the import).
//
// Measures follow the pane's own arithmetic in twips and are turned into pixels once, where a
// control is placed (15 twips per pixel at 96 dpi).

#include "workspace/property_bar_pane_view.h"
#include "documents/ui/property_bar_edit_cycle.h"
#include "documents/ui/property_bar_layout.h"
#include "documents/ui/property_bar_option_panels.h"
#include "workspace/property_bar.h"

#include <QString>
#include <QWidget>

#include <array>
#include <memory>

class QLabel;
class QPushButton;
class QRadioButton;

namespace platform {
class FlexGrid;
}

namespace biz {

class DocumentSession;
class PropertyTabs;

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

    // ---------------------------------------------------------------- the parts
    // The editors over a value cell and their commit.
    PropertyBarEditCycle& editCycle() { return *editCycle_; }
    // The reader's settings, the print options and the import, over the grid on the options tab.
    PropertyBarOptionPanels& optionPanels() { return *optionPanels_; }

    // ---------------------------------------------------------------- layout
    void BianHua();

    // ---------------------------------------------------------------- buttons and options
    void Command1_Click(int index);
    void Option1_Click(int index);
    void Option1_MouseUp(int index) { Option1_Click(index); }

    // What tests read and set of the pane's own controls; the parts have probes of their own.
    struct Probe {
        platform::FlexGrid* grid;      // shows the bar's values()
        QLabel* message;               // shows the bar's message()
        QLabel* title;
        PropertyTabs* tabs;
        std::array<QPushButton*, 2> buttons;
        std::array<QRadioButton*, 2> modes;         // 新建, 编辑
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
    void connectEvents();
    void activate();
    void bindToState();
    void showRows();
    void setTabEnabledStates(bool byTags);
    void switchTab(int previousTab);
    void optionToggled(int index, bool on);
    void tabClicked(int previousTab);

    PropertyBar& state_;
    PropertyValues& rows_;
    platform::FlexGrid* grid_ = nullptr;
    QLabel* title_ = nullptr;
    PropertyTabs* tabs_ = nullptr;
    QLabel* message_ = nullptr;
    std::array<QPushButton*, 2> buttons_{};
    std::array<QRadioButton*, 2> modes_{};
    // Held here, the parts and their connections go before the pane's controls do.
    std::unique_ptr<PropertyBarEditCycle> editCycle_;
    std::unique_ptr<PropertyBarOptionPanels> optionPanels_;

    bool optionPressed_ = false;   // a mouse press on an option is under way
    bool inLayout_ = false;
};

}  // namespace biz
