#pragma once
// The line grid's state, held apart from its pane: the data control whose rows the grid shows
// (Data1), the grid's permissions, the texts under the grid (the record counter, the current
// line, the message line, the refresh button's caption) and the busy mark of a task switch.
// Logic binds and reads the rows here; the line grid pane shows them and captions the columns
// once a record source is bound. What logic asks of the pane itself goes through LineGridView.

#include "dao/adodata.h"

#include <QObject>
#include <QString>
#include <memory>

namespace biz {

class LineGridState : public QObject {
    Q_OBJECT
public:
    LineGridState();
    ~LineGridState() override;

    // The data control.
    dao::AdoData& data();

    // Sets the connection (the text of GetAdoConnectionString) and the record source and
    // refreshes; the columns are captioned by the pane's bind. Errors of the engine go to the
    // caller.
    void reopen(const QString& connection, const QString& recordSource);
    // The records of the open set; 0 when there is none or it cannot be counted.
    long recordCount() const;

    // A task switch is under way (the data control's tool tip reads "1"): the bar is not put
    // back into its new-entry mode meanwhile.
    bool busy() const;
    void setBusy(bool busy);

    // The grid's permissions; new lines are never added in the grid by the starters.
    bool allowAddNew() const { return allowAddNew_; }
    bool allowDelete() const { return allowDelete_; }
    bool allowUpdate() const { return allowUpdate_; }
    void setAllowAddNew(bool on);
    void setAllowDelete(bool on);
    void setAllowUpdate(bool on);
    // The move of the current cell: the grid is read-only again, "不可修改！".
    void lock();
    // After a submit: no line added, changed or deleted any more, "不可修改！".
    void lockSubmittedLines();

    // The texts under the grid: 0 the record count, 1 the current line.
    QString counterText(int index) const;
    void setCounterText(int index, const QString& text);
    QString message() const { return message_; }
    void setMessage(const QString& text);
    QString refreshCaption() const { return refreshCaption_; }
    void setRefreshCaption(const QString& text);
    // The record counter brought up to date: " 记录数目:n" and "第 n 条记录" (the pane runs it while
    // it is shown).
    void updateCounter();

    // A fresh state: a new data control, the permissions and texts of a new pane (tests).
    void reset();

Q_SIGNALS:
    void permissionsChanged();
    void textsChanged();
    // The data control was replaced (reset): a grid showing it takes the new one.
    void dataReplaced();

private:
    std::unique_ptr<dao::AdoData> data_;
    bool allowAddNew_ = false, allowDelete_ = false, allowUpdate_ = true;
    QString counter_[2];
    QString message_;
    QString refreshCaption_ = QStringLiteral("刷新");
};

// What logic asks of the line grid pane beyond its state; the pane implements it.
class LineGridView {
public:
    virtual ~LineGridView() = default;
    // False only for the session's stand-in while the run has no line grid pane.
    virtual bool isPresent() const { return true; }
    virtual bool isShown() const = 0;
    // Binds the state's data control to a record source of a database (the connection text of
    // GetAdoConnectionString), refreshes it and captions the grid, as the task starters do.
    // Errors of the engine go to the caller; the grid is then empty.
    virtual void bind(const QString& connection, const QString& recordSource) = 0;
    // "刷新": the rows read again keeping the current line, the columns captioned and fitted.
    virtual void reread() = 0;
    // Repaints the grid with the values read again from its data.
    virtual void repaint() = 0;
};

// The pane is there and shown.
bool lineGridShown(const LineGridView& view);

// The pane's texts, as the record counter writes them.
QString recordCountText(long count);               // " 记录数目:12"; a count below 1 shows 0
QString currentLineText(const QString& bookmark);  // "第 3 条记录"; "第  条记录" without one

}  // namespace biz
