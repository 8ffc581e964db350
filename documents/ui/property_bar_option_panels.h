#pragma once
// The property bar's option panels: a column of collapsible panels laid over the grid on the tab
// "单据属性", scrolled inside their frame. The task offers which of them show: the reader's
// settings, the print options (the document's print switch and the report settings) and the
// import of quotation and order lines. The reader's and the import's controls are handed to
// their own bindings; the print options store the switch themselves.

#include "documents/reader.h"

#include <QObject>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTimer;
class QWidget;

namespace biz {

class DocumentSession;
class OptionPanel;

class PropertyBarOptionPanels : public QObject {
    Q_OBJECT
public:
    // The panels' frame is a child of `pane`, hidden until the options tab shows it.
    PropertyBarOptionPanels(DocumentSession& session, QWidget& pane);

    // Hands the reader panel's controls to the reader, with the pane's side of it, and the import
    // panel's to the import.
    void bindReaderAndImport(std::unique_ptr<ReaderBarActions> readerActions);

    // The frame over the grid: shown on the tab "单据属性", hidden on the others.
    void setShown(bool shown);
    // Lays the frame over the grid at a rectangle in twips, above the grid.
    void place(int left, int top, int width, int height);

    // Marks the panels the current task offers (reader settings, print options, import) and lays
    // the panels out again.
    void offer(bool reader, bool print, bool import);
    // A click on the title of panel `index` (1 to 3) folds or unfolds it; any index lays the
    // offered panels out again, one under the other. Nothing while the frame is hidden.
    void Frame3_Click(int index);

    // Selects print option `mode` (see Probe::printOptions); nothing for another value.
    void showPrintSwitch(int mode);
    // The index of the selected print option, -1 when none is selected.
    int selectedPrintOption() const;

    // What tests read and set of the panels' controls. The reader and import controls have no
    // events here: those belong to the reader and the import.
    struct Probe {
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

private:
    void build();
    void connectEvents();
    void printOptionClicked(int index);
    void printSetupClicked();
    void scrollPanels(int value);

    DocumentSession& session_;
    QWidget& pane_;
    QWidget* frame_ = nullptr;
    QWidget* column_ = nullptr;
    QScrollBar* scroll_ = nullptr;
    std::array<OptionPanel*, 4> panels_{};
    std::array<QRadioButton*, 4> printOptions_{};
    QPushButton* printSetup_ = nullptr;
    QComboBox* readerPort_ = nullptr;
    std::array<QLineEdit*, 3> readerTexts_{};
    QCheckBox* readerSwitch_ = nullptr;
    QTimer* readerTimer_ = nullptr;
    std::array<QComboBox*, 3> importKeys_{};
    QPushButton* importButton_ = nullptr;
};

}  // namespace biz
