#pragma once
// The display pane as the workspace sees it, for tests without windows: its result frame shown
// or not, its binds, fits and hides recorded (binds also passed on when the test asks), its tags,
// summary and chart fields kept as plain values. Hands itself over while it lives.

#include "tests/support/handed_over.h"
#include "workspace/display.h"

#include <QMap>
#include <QStringList>
#include <functional>

namespace testsupport {

class FakeDisplayPaneView : public biz::DisplayPaneView {
public:
    // Calls are written into `log` ("display <source>", "display shown <source>", "fit <grid>",
    // "hideResult", "tagged state").
    explicit FakeDisplayPaneView(QStringList& log) : log_(log) {}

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
    void bindShownResultGrids(const QString& connection, const QString& recordSource) override {
        log_ << QStringLiteral("display shown ") + recordSource;
        if (onBind) onBind(connection, recordSource);
    }
    void fitResultGridColumns(int grid) override { log_ << QStringLiteral("fit %1").arg(grid); }
    QString resultGridTag(int grid) const override { return gridTags.value(grid); }
    void setResultGridTag(int grid, const QString& tag) override { gridTags[grid] = tag; }
    QString summaryText() const override { return summary; }
    void setSummaryText(const QString& text) override { summary = text; }
    QString chartFieldText(int index) const override { return chartFields.value(index); }

    // Whether the query result frame is visible.
    bool shown = false;
    QMap<int, QString> gridTags;
    QString summary;
    QStringList chartFields;
    std::function<void(const QString& connection, const QString& recordSource)> onBind;

private:
    QStringList& log_;
    HandedOver<biz::DisplayPaneView, &biz::WorkspaceSession::displayPaneView, &biz::WorkspaceSession::setDisplayPaneView> handedOver_{this};
};

}  // namespace testsupport
