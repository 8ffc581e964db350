#pragma once
// The import and export wizard's state without its window: the step value and the page it
// names, the chosen operation, the path box, the book list and the rule for namesakes; the run
// of the chosen operation at step 3 with the failure handling the four operations share. The
// window shows this state, forwards its buttons and closes when asked.

#include "tools/exchange_operations.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace biz {
class WorkspaceSession;
}

namespace biz::tools {

inline const QString kWizardTitle = QStringLiteral("导入/导出");
inline const QString kWizardCaption = QStringLiteral("导入/导出向导");
inline const QString kAbnormalMessage = QStringLiteral("异常错误！取消操作。");

class ExchangeWizard : public QObject {
    Q_OBJECT
public:
    // The operation list, in its order.
    enum Operation { BookExport = 0, BookImport = 1, GoodsImport = 2, GoodsExport = 3 };
    static QStringList operationItems();

    // `enableOpener` gives the opener back its input when the wizard closes.
    ExchangeWizard(WorkspaceSession& session, std::function<void()> enableOpener = {});

    // The step value as text: "0" welcome, "1" operation page, "2" set-up page, "3" the run.
    QString stepValue() const { return step_; }
    void setStepValue(const QString& step) { step_ = step; }
    // The page the step value shows (0, 1, 2), as last shown.
    int page() const { return page_; }
    // Shows the page the step value names; at 3 runs the chosen operation.
    void changeStep();

    int operation() const { return operation_; }
    void chooseOperation(int row);
    QString explanation() const { return explanation_; }

    // The set-up page's texts for the chosen operation.
    QString heading() const;
    QString subheading() const;
    QString pathLabel() const;
    QString ruleFrameCaption() const;
    bool bookListShown() const { return operation_ == BookExport; }
    bool ruleFrameShown() const { return operation_ == BookImport || operation_ == GoodsImport; }

    QString pathText() const { return path_; }
    void setPathText(const QString& path);
    QStringList books() const { return books_; }
    QList<bool> bookSelection() const { return selected_; }
    void setBookSelected(int row, bool selected);
    DuplicateRule rule() const { return rule_; }
    void setRule(DuplicateRule rule);

    // The buttons and the file dialog.
    void next();
    void back();
    void cancel();
    void browse();

    // Runs when the window closes, whichever way: the opener is enabled again and, when the
    // account-book maintenance task is current, it starts again to show the books as they stand.
    void closing();

Q_SIGNALS:
    void changed();
    // The window puts the focus into the path box (after the answer No to the replace question).
    void pathFocusWanted();
    // The run ended well: the window closes (and so calls closing()).
    void closeRequested();

private:
    void showWelcome();
    void showOperations();
    void showSetUp();
    bool run();
    bool runExport();
    bool runImport();
    void failed();
    QString defaultPath() const;

    WorkspaceSession& session_;
    std::function<void()> enableOpener_;
    QString step_;
    int page_ = 0;
    int operation_ = -1;
    QString explanation_;
    QString path_ = QStringLiteral("c:\\");
    QStringList books_;
    QList<bool> selected_;
    DuplicateRule rule_ = DuplicateRule::Rename;
    bool closed_ = false;
};

}  // namespace biz::tools
