#pragma once
// The display pane as the workspace sees it, for tests without windows: its result frame shown
// or not, its binds and hides recorded (binds also passed on when the test asks). Hands itself
// over while it lives.

#include "workspace/display.h"

#include <QStringList>
#include <functional>

namespace testsupport {

class FakeDisplayPaneView : public biz::DisplayPaneView {
public:
    // Calls are written into `log` ("display <source>", "hideResult", "tagged state").
    explicit FakeDisplayPaneView(QStringList& log) : log_(log) { biz::setDisplayPaneView(this); }
    ~FakeDisplayPaneView() override {
        if (biz::displayPaneView() == this) biz::setDisplayPaneView(nullptr);
    }

    void restoreTaggedWindowState() override { log_ << QStringLiteral("tagged state"); }
    void bindResultGrids(const QString& connection, const QString& recordSource) override {
        log_ << QStringLiteral("display ") + recordSource;
        if (onBind) onBind(connection, recordSource);
    }
    bool resultShown() const override { return shown; }
    void hideResult() override {
        shown = false;
        log_ << QStringLiteral("hideResult");
    }

    // Whether the query result frame is visible.
    bool shown = false;
    std::function<void(const QString& connection, const QString& recordSource)> onBind;

private:
    QStringList& log_;
};

}  // namespace testsupport
