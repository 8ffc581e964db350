#pragma once
// The options window "选项": shows and edits the workstation's options (options(): small
// function-panel buttons, the auto-save interval, the stock warning, the business database's
// file and a data-source choice) and runs three maintenance commands. A change in a control is
// a change of the options at once; "确定" and "应用" store them, "取消" hides the window and keeps
// them for the run, the close box unloads the window and the options with it.

#include "tools/ui/odbc_fields.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QGroupBox;


namespace biz {

class DocumentSession;
class ToolsSession;

class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    // The loaded window; loads it (and so fills it from the settings) when it is not loaded.
    static OptionsDialog& instance(ToolsSession& tools, DocumentSession& session);
    static bool isLoaded(ToolsSession& tools);
    // Unloads the window and the options, as its close box does; the next use loads them again.
    // The window is deleted once control is back in the event loop.
    static void unload(ToolsSession& tools);
    // Shows the window modally, owned by `owner`.
    static int showModal(ToolsSession& tools, DocumentSession& session, QWidget* owner);

    // What tests read and set of the window's controls.
    struct Probe {
        QTabWidget* tabs;
        std::array<QCheckBox*, 3> viewChecks;  // 0 默认位置, 1 不可改变, 2 小的工具条按钮
        QPushButton* clearLog;                 // 清空日志
        QPushButton* rebalanceBooks;           // account-book rebalance
        QPushButton* clearBoard;               // 清空BBS
        QCheckBox* stockWarning;
        QLineEdit* autoSaveInterval;           // minutes
        QCheckBox* serverConsole;              // OrvantaServerMain Is Run
        std::array<QRadioButton*, 2> dataSources;  // 文件数据源, ODBC 数据源
        QGroupBox* dataFileFrame;
        QLineEdit* dataFile;                   // the business database's file
        std::array<QPushButton*, 2> dataFileButtons;  // 打开, 新建
        QGroupBox* odbcFrame;
        tools::OdbcFields::Probe odbc;
        QPushButton* ok;
        QPushButton* cancel;
        QPushButton* apply;
    };
    Probe probe();

    // ---- event handlers
    void Text2_LostFocus();
    void Text1_GotFocus();
    void Text1_LostFocus();
    void Option1_Click(int index);
    void Command4_Click(int index);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdApply_Click();
    void cboDSNList_Click();
    // Fills the data-source and driver lists of the ODBC frame.
    void GetDSNsAndDrivers();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    OptionsDialog(ToolsSession& tools, DocumentSession& session);
    void buildControls();
    // The controls show the options as they are now.
    void showOptions();
    void Form_Load();
    // The business database may change only while no task is current and the task list is empty.
    bool databaseChangeAllowed();
    // A file that opens with the business-database password and has a user group.
    bool usableBusinessDatabase(const QString& path);

    ToolsSession& tools_;
    DocumentSession& session_;
    QTabWidget* tabs_ = nullptr;
    std::array<QCheckBox*, 3> viewChecks_{};
    QPushButton* clearLog_ = nullptr;
    QPushButton* rebalanceBooks_ = nullptr;
    QPushButton* clearBoard_ = nullptr;
    QCheckBox* stockWarning_ = nullptr;
    QLineEdit* autoSaveInterval_ = nullptr;
    QCheckBox* serverConsole_ = nullptr;
    std::array<QRadioButton*, 2> dataSources_{};
    QGroupBox* dataFileFrame_ = nullptr;
    QLineEdit* dataFile_ = nullptr;
    std::array<QPushButton*, 2> dataFileButtons_{};
    QGroupBox* odbcFrame_ = nullptr;
    tools::OdbcFields* odbcFields_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* apply_ = nullptr;
};

}  // namespace biz
