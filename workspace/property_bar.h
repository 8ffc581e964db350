#pragma once
// The property bar's state, held apart from its window: the rows and their values
// (PropertyValues), the message line, the two command buttons and the 新建/编辑 option pair with
// the enabled states their tags keep, the tabs, whether the grid is shown, and the bar's hidden
// values. Logic reads and sets the bar here; the property bar pane shows this state and hands its
// user's edits back.
//
// What a change set here means for the window is what the same change of its control meant: a
// tab made current runs the bar's tab handling, an option selected runs the option's action
// (unless the option clicks are suppressed), a move of the current cell runs the grid's cell
// events.

#include "workspace/property_values.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace biz {

class DataSession;

class PropertyBar : public QObject {
    Q_OBJECT
public:
    // A changed message goes to the operation log of `data`.
    explicit PropertyBar(DataSession& data);

    // Everything back to the state of a new bar: no rows, no message, the buttons and options of
    // a bar that shows no task, the first tab.
    void reset();

    PropertyValues& values() { return values_; }
    const PropertyValues& values() const { return values_; }

    // ---------------------------------------------------------------- message line
    QString message() const { return message_; }
    // Replaces the message; a changed text is also written to the operation log.
    void setMessage(const QString& text);

    // ---------------------------------------------------------------- buttons (0 加入, 1 提交)
    QString buttonCaption(int index) const;
    void setButtonCaption(int index, const QString& caption);
    bool buttonEnabled(int index) const;
    void setButtonEnabled(int index, bool enabled);
    // The saved enabled states ("1" or "0") the tab handling restores.
    QString buttonTag(int index) const;
    void setButtonTag(int index, const QString& tag);

    // ---------------------------------------------------------------- options (0 新建, 1 编辑)
    bool optionChecked(int index) const;
    // Selects one option, as a click on it does: the other is cleared. One option is always
    // selected, so clearing one (checked false) changes nothing.
    void setOptionChecked(int index, bool checked);
    bool optionEnabled(int index) const;
    void setOptionEnabled(int index, bool enabled);
    QString optionTag(int index) const;
    void setOptionTag(int index, const QString& tag);

    // ---------------------------------------------------------------- tabs
    int tabCount() const { return int(tabCaptions_.size()); }
    QString tabCaption(int index) const;
    void setTabCaption(int index, const QString& caption);
    int currentTab() const { return currentTab_; }
    // Makes a tab current (the bar's tab handling runs with the tab current before); an index
    // outside the tabs, or the current tab, changes nothing.
    void setCurrentTab(int index);
    // Follows the tab control after the user changed it.
    void followCurrentTab(int index) { currentTab_ = index; }

    // ---------------------------------------------------------------- the grid and hidden values
    bool gridShown() const { return gridShown_; }
    void setGridShown(bool shown);
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }
    QString text1() const { return text1_; }
    void setText1(const QString& text) { text1_ = text; }
    // The key of the storage place or department whose data the bar shows.
    QString text2() const { return text2_; }
    void setText2(const QString& text) { text2_ = text; }

    // ---------------------------------------------------------------- shared with the checks
    // While nonzero the options 新建 and 编辑 do nothing when selected.
    qint16 suppressOptionClick = 0;
    // Characters received from the reader and not yet consumed.
    QString readerBuffer;

Q_SIGNALS:
    void messageChanged();
    void buttonChanged(int index);
    void optionChanged(int index);
    void tabCaptionChanged(int index);
    // A tab was made current here; `previousTab` was current before.
    void currentTabChanged(int previousTab);
    void gridShownChanged();

private:
    static bool valid(int index) { return index == 0 || index == 1; }

    DataSession& data_;
    PropertyValues values_;
    QString message_;
    QString buttonCaptions_[2] = {QStringLiteral("加入"), QStringLiteral("提交")};
    bool buttonEnabled_[2] = {true, true};
    QString buttonTags_[2] = {QStringLiteral("1"), QStringLiteral("1")};
    bool optionChecked_[2] = {true, false};
    bool optionEnabled_[2] = {true, true};
    QString optionTags_[2] = {QStringLiteral("1"), QStringLiteral("1")};
    QStringList tabCaptions_;
    int currentTab_ = 0;
    bool gridShown_ = true;
    QString tag_, text1_, text2_;
};

}  // namespace biz
