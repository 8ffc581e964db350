#pragma once
// Stands in for the property bar's pane where logic asks it something: shown (unless the test
// says otherwise), and what was asked of it recorded. Set on the case's session for the double's
// lifetime.

#include "tests/support/handed_over.h"
#include "workspace/property_bar_pane_view.h"

#include <QStringList>

namespace testsupport {

class FakePropertyBarPane : public biz::PropertyBarPaneView {
public:

    bool paneShown() const override { return shown; }
    void focusGrid() override { calls << QStringLiteral("focusGrid"); }
    void rerunTabHandling() override { calls << QStringLiteral("tabHandling"); }

    bool shown = true;
    QStringList calls;

private:
    HandedOver<biz::PropertyBarPaneView, &biz::WorkspaceSession::propertyBarPaneView, &biz::WorkspaceSession::setPropertyBarPaneView>
        handedOver_{this};
};

}  // namespace testsupport
