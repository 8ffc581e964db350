#pragma once
// The display pane over a program folder whose databases are open, the administrator logged in:
// one DisplayPane standing alone (no main window), its seams and the ones it fills emptied afterwards,
// and the function presses and windows it reaches recorded.

#include "app/dispatch.h"
#include "app/ui/dispatch_wiring.h"
#include "tests/app/dispatch_fixture.h"
#include "app/ui/main_window.h"
#include "data/settings.h"
#include "queries/ui/display_pane.h"
#include "tests/support/fresh_session.h"
#include "tests/support/recording_main_window.h"
#include "tests/support/shell_fixture.h"
#include "tools/ui/options_dialog.h"

#include <QApplication>
#include <QStringList>
#include <QTabWidget>
#include <QUrl>
#include <memory>
#include <utility>
#include <vector>

class DisplayPaneTest : public shelltest::ShellTest {
protected:
    // Records what the pane asks of the windows around it.
    class RecordingRoutines : public biz::DisplayPaneRoutines {
    public:
        explicit RecordingRoutines(DisplayPaneTest& test) : test_(test) {}
        void pressFunction(int number, const QString& marker) override { test_.presses.emplace_back(number, marker); }
        void openExternal(const QUrl& url) override { test_.externals << url; }

    private:
        DisplayPaneTest& test_;
    };

    void SetUp() override {
        ShellTest::SetUp();
        if (HasFatalFailure()) return;
        logInAsAdministrator();
        testsupport::useRecordingMainWindowRoutines();
        testsupport::session().queries().setDisplayPaneRoutines(&routines);
    }

    void TearDown() override {
        pane.reset();
        testsupport::session().queries().setDisplayPaneRoutines(nullptr);
        biz::OptionsDialog::unload(testsupport::session().tools());
        testsupport::session().workspace().clearCurrentTask();
        ShellTest::TearDown();
    }

    // A pane of 11000 × 8000 twips (733 × 533 pixels at 96 dpi), shown.
    biz::DisplayPane& makePane() {
        pane = std::make_unique<biz::DisplayPane>(testsupport::session().queries());
        pane->resize(733, 533);
        pane->show();
        settle();
        return *pane;
    }

    static void settle() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }

    // The lines of a text box, the empty last line of a text ending in a line break left out.
    static QStringList lines(const QString& text) {
        QStringList l = text.split(QLatin1Char('\n'));
        if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
        return l;
    }

    // The NoS of the function-panel button with this caption, 0 when there is none.
    static int buttonNumber(const QString& caption) {
        auto rs = testsupport::session().data().settingsDatabase()
                      ->OpenRecordset(QStringLiteral("Select * From ToolBox Where BoxS = ?"), dao::dbOpenDynaset, 0, {caption});
        return rs->Eof() ? 0 : rs->Value(QStringLiteral("NoS")).toLong();
    }

    std::unique_ptr<biz::DisplayPane> pane;
    std::vector<std::pair<int, QString>> presses;
    QList<QUrl> externals;
    RecordingRoutines routines{*this};
};
