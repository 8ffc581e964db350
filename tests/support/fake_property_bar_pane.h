#pragma once
// Stands in for the property bar's pane where logic asks it something: shown (unless the test
// says otherwise), and what was asked of it recorded. Handed over for the double's lifetime.

#include "workspace/property_bar_pane.h"

#include <QStringList>

namespace testsupport {

class FakePropertyBarPane : public biz::PropertyBarPaneView {
public:
    FakePropertyBarPane() { biz::setPropertyBarPaneView(this); }
    ~FakePropertyBarPane() override {
        if (biz::propertyBarPaneView() == this) biz::setPropertyBarPaneView(nullptr);
    }

    bool paneShown() const override { return shown; }
    void focusGrid() override { calls << QStringLiteral("focusGrid"); }
    void rerunTabHandling() override { calls << QStringLiteral("tabHandling"); }

    bool shown = true;
    QStringList calls;
};

}  // namespace testsupport
