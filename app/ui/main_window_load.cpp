/*
 * Brings the main window up and takes it down again. Loading creates the window between two rounds
 * of wiring: the window routines go in before it, the routines its panes reach go in after it, and
 * then the window loads its state and is shown. Unloading closes the preview, clears the printing
 * hooks and lets the window unload last. Both find the window through the session.
 */
#include "app/ui/main_window_load.h"

#include "app/dispatch.h"
#include "app/session.h"
#include "app/ui/accounts_wiring.h"
#include "app/ui/closing_wiring.h"
#include "app/ui/functions_not_built.h"
#include "app/ui/main_window.h"
#include "app/ui/pane_hook.h"
#include "app/ui/property_bar_wiring.h"
#include "app/ui/screen_capture_window.h"
#include "app/ui/task_bar_pane.h"
#include "app/ui/workspace_wiring.h"
#include "documents/closing.h"
#include "documents/doc_defaults.h"
#include "documents/field_checks.h"
#include "documents/ui/property_bar_pane.h"
#include "printing/preview_pages.h"
#include "printing/print_document.h"
#include "printing/printing_session.h"
#include "printing/ui/print_preview_window.h"
#include "queries/ui/display_pane.h"
#include "workspace/display.h"
#include "workspace/main_window_view.h"
#include "workspace/shell_routines.h"
#include "workspace/starters_documents.h"
#include "workspace/task_list.h"

#include <QTimer>

namespace biz {

namespace {

// Panning a preview page stops the display pane's banner, as the main window's panes have always
// done.
class MainWindowPreviewNeighbours : public PreviewNeighbours {
public:
    explicit MainWindowPreviewNeighbours(Session& session) : session_(session) {}
    void previewPanned() override {
        // The pane is looked up at each pan, since it may not exist at that moment.
        if (DisplayPane* pane = session_.queries().displayPane()) pane->stopBannerScroll();
    }

private:
    Session& session_;
};

}  // namespace

MainWindow* LoadMainWindow(Session& session, MainWindowRoutines& routines) {
    // A second load returns the existing window; the routines passed with it are ignored and
    // nothing is registered again.
    if (MainWindow* loaded = session.app().mainWindow()) return loaded;
    // The main window's routines before the window, whose menu items are enabled by the windows
    // they offer.
    session.workspace().setMainWindowRoutines(&routines);
    auto* window = new MainWindow(session);
    StartKeyboardHook(session.documents());
    // The workspace routines and the document routines the panes reach; they must be in place
    // before Form_Load, which resets the workspace.
    setWorkspaceRoutines(session);
    setTaskClosing(session);
    setFunctionsNotBuilt(session);
    setAccountsRoutines(session);
    session.documents().setPropertyBarNeighbours(&propertyBarNeighboursOfProgram(session));
    // The bar is looked up at each call instead of being captured, so the checks get nullptr while
    // there is no property bar.
    addFieldChecks(session.documents().fieldChecks(), [&session]() -> FieldCheckEditor* {
        PropertyBarPane* bar = session.documents().propertyBarPane();
        return bar ? &bar->editCycle().checkEditor() : nullptr;
    });
    registerDocumentStarters(session.workspace(), documentsForStarters(session.documents()));
    session.printing().usePreviewHost(&previewWindowHost(session.printing()));
    session.documents().setDocumentPrinter(&spoolDocumentPrinter(session.printing()));
    session.printing().usePreviewNeighbours(&session.runtime().own<MainWindowPreviewNeighbours>(session));
    // Runs before show, so the workspace is reset and the window state set before the user sees
    // the window.
    window->Form_Load();
    window->show();
    window->activateWindow();
    session.workspace().mainWindowRoutines().showStartBanner();
    return window;
}

void UnloadMainWindow(Session& session) {
    unloadScreenCaptureWindow(session);
    session.printing().closePrintPreview();
    // Cleared after the preview is closed, so the host is still set while that happens.
    session.printing().usePreviewHost(nullptr);
    session.documents().setDocumentPrinter(nullptr);
    session.printing().usePreviewNeighbours(nullptr);
    if (MainWindow* window = session.app().mainWindow()) window->unload();
}

}  // namespace biz
