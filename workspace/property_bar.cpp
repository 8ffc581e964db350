/*
 * Keeps the property bar's state and announces changes to it by signals, so that logic and window
 * can work on one object without calling each other. The setters that signal compare first and
 * return on an equal value, which stops a window that writes the same value back from causing a
 * loop. Each field is changed before its signal goes out, so a slot that reads the bar sees the
 * new state. Indexes outside the range are ignored by setters, while getters answer them with an
 * empty text or false.
 */
#include "workspace/property_bar.h"

#include "data/operation_log.h"

namespace biz {

// The tab captions have no initial value in the class, so reset() is what creates the three tabs.
PropertyBar::PropertyBar(DataSession& data) : data_(data) { reset(); }

void PropertyBar::reset() {
    values_.clear();
    message_.clear();
    buttonCaptions_[0] = QStringLiteral("加入");
    buttonCaptions_[1] = QStringLiteral("提交");
    for (int i = 0; i < 2; ++i) {
        buttonEnabled_[i] = true;
        buttonTags_[i] = QStringLiteral("1");
        optionEnabled_[i] = true;
        optionTags_[i] = QStringLiteral("1");
    }
    optionChecked_[0] = true;
    optionChecked_[1] = false;
    tabCaptions_ = {QStringLiteral("单据明细"), QStringLiteral("单据属性"), QStringLiteral("     ")};
    currentTab_ = 0;
    gridShown_ = true;
    tag_.clear();
    text1_.clear();
    text2_.clear();
    // A suppression still in force is dropped here, so code that counts it up and down must not
    // span a reset.
    suppressOptionClick = 0;
    readerBuffer.clear();
    // Signals go out only after all fields are set, and without comparing old and new values. The
    // return to tab 0 has no signal here, so the tab handling is not started by a reset.
    Q_EMIT messageChanged();
    for (int i = 0; i < 2; ++i) {
        Q_EMIT buttonChanged(i);
        Q_EMIT optionChanged(i);
    }
    for (int i = 0; i < tabCount(); ++i) Q_EMIT tabCaptionChanged(i);
    Q_EMIT gridShownChanged();
}

void PropertyBar::setMessage(const QString& text) {
    if (text == message_) return;
    // Stored before the signal, so a slot that sets the same text again returns at the test above
    // and the text is logged once. The message cleared by reset() bypasses this method and is not
    // logged.
    message_ = text;
    Q_EMIT messageChanged();
    WriteOperationLog(data_, text);
}

QString PropertyBar::buttonCaption(int index) const { return valid(index) ? buttonCaptions_[index] : QString(); }

void PropertyBar::setButtonCaption(int index, const QString& caption) {
    if (!valid(index) || buttonCaptions_[index] == caption) return;
    buttonCaptions_[index] = caption;
    Q_EMIT buttonChanged(index);
}

bool PropertyBar::buttonEnabled(int index) const { return valid(index) && buttonEnabled_[index]; }

void PropertyBar::setButtonEnabled(int index, bool enabled) {
    if (!valid(index) || buttonEnabled_[index] == enabled) return;
    buttonEnabled_[index] = enabled;
    Q_EMIT buttonChanged(index);
}

QString PropertyBar::buttonTag(int index) const { return valid(index) ? buttonTags_[index] : QString(); }

void PropertyBar::setButtonTag(int index, const QString& tag) {
    // Tags have no signal: they only hold a value for later reading.
    if (valid(index)) buttonTags_[index] = tag;
}

bool PropertyBar::optionChecked(int index) const { return valid(index) && optionChecked_[index]; }

void PropertyBar::setOptionChecked(int index, bool checked) {
    // The two options are one group with one of them always selected: selecting one clears the
    // other, and the selected one is not cleared on its own.
    if (!valid(index) || !checked || optionChecked_[index]) return;
    optionChecked_[index] = true;
    optionChecked_[1 - index] = false;
    // Both flags are already switched at this point, so no slot sees two options selected or none.
    // Going from option 0 to 1 signals 0 first, then 1.
    Q_EMIT optionChanged(1 - index);
    Q_EMIT optionChanged(index);
}

bool PropertyBar::optionEnabled(int index) const { return valid(index) && optionEnabled_[index]; }

void PropertyBar::setOptionEnabled(int index, bool enabled) {
    if (!valid(index) || optionEnabled_[index] == enabled) return;
    optionEnabled_[index] = enabled;
    Q_EMIT optionChanged(index);
}

QString PropertyBar::optionTag(int index) const { return valid(index) ? optionTags_[index] : QString(); }

void PropertyBar::setOptionTag(int index, const QString& tag) {
    if (valid(index)) optionTags_[index] = tag;
}

QString PropertyBar::tabCaption(int index) const {
    return index >= 0 && index < tabCount() ? tabCaptions_[index] : QString();
}

void PropertyBar::setTabCaption(int index, const QString& caption) {
    if (index < 0 || index >= tabCount() || tabCaptions_[index] == caption) return;
    tabCaptions_[index] = caption;
    Q_EMIT tabCaptionChanged(index);
}

void PropertyBar::setCurrentTab(int index) {
    if (index < 0 || index >= tabCount() || index == currentTab_) return;
    // Kept for the signal, because currentTab() already answers with the new tab when the slots
    // run.
    const int previous = currentTab_;
    currentTab_ = index;
    Q_EMIT currentTabChanged(previous);
}

void PropertyBar::setGridShown(bool shown) {
    if (gridShown_ == shown) return;
    gridShown_ = shown;
    Q_EMIT gridShownChanged();
}

QString GetPropertyValue(const PropertyBar& bar, const runtime::Variant& caption) { return bar.values().value(caption); }

}  // namespace biz
