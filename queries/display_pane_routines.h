#pragma once
// What the display pane asks of the routines other subsystems own: a function-panel button
// pressed from outside the panel and an outside address opened. The
// program sets its implementation on the queries' session while the function panel exists.
// Without it (tests of the pane alone) the steps are left out and an outside address goes to the
// desktop's default handler.

#include <QString>

class QUrl;

namespace biz {

class DisplayPaneRoutines {
public:
    virtual ~DisplayPaneRoutines() = default;
    // Presses a function-panel button: the Tag of FunctionPanel.Command8(0) becomes `marker`, then
    // FunctionPanel.Command8_Click(number) runs. Used by the command file and the navigation page.
    virtual void pressFunction(int number, const QString& marker) = 0;
    // Opens an address that is no local page (http, https, mailto, ...) in the desktop's browser.
    virtual void openExternal(const QUrl& url) = 0;
};

}  // namespace biz
