#pragma once
// Stand-ins for what the dispatch asks of the windows around it: its routines recorded, and menus
// that pop up without waiting for the pointer. Each sets itself on the case's session while it
// lives.

#include "app/dispatch.h"
#include "app/ui/menu_popup.h"
#include "data/not_built.h"
#include "tests/support/handed_over.h"

#include <QAction>
#include <QMenu>
#include <QPoint>
#include <QStringList>
#include <functional>

namespace testsupport {

// The bar's steps written into a list ("tabs", "options", "overview"); the overview and the
// queries are there only when a test says so, otherwise they say that they are not available.
class RecordingDispatchRoutines : public biz::DispatchRoutines {
public:
    explicit RecordingDispatchRoutines(QStringList& calls) : calls_(calls) {}

    void setupPropertyTabs() override { calls_ << QStringLiteral("tabs"); }
    void setupDocumentOptions() override { calls_ << QStringLiteral("options"); }
    bool hasSupervisionOverview() const override { return supervisionOverview; }
    void showSupervisionOverview() override { calls_ << QStringLiteral("overview"); }
    void openQuery(const QString& menuItem, const QString& queryName, const QString& caption) override {
        if (!queries) {
            biz::sayNotAvailable(caption);
            return;
        }
        opened << menuItem + QLatin1Char('/') + queryName;
    }

    bool supervisionOverview = false;
    bool queries = false;
    // "menu item/query name" of each query opened.
    QStringList opened;

private:
    QStringList& calls_;
    HandedOver<biz::DispatchRoutines, &biz::AppSession::dispatchRoutines, &biz::AppSession::setDispatchRoutines> handedOver_{this};
};

// The query menus the dispatch pops up written into a list: "menu:LSCX 9 under the button" or
// "... at the pointer".
class RecordingDispatchWindows : public biz::DispatchWindows {
public:
    void popUpQueryMenu(const QString& name, int number, bool atPointer) override {
        steps << QStringLiteral("menu:%1 %2 %3").arg(name).arg(number).arg(atPointer ? QStringLiteral("at the pointer")
                                                                                   : QStringLiteral("under the button"));
    }

    QStringList steps;

private:
    HandedOver<biz::DispatchWindows, &biz::AppSession::dispatchWindows, &biz::AppSession::setDispatchWindows> handedOver_{this};
};

// Each menu popped up is recorded (its object name, title, position) and the item `choose` picks
// is run; none when it is empty or picks nothing. `onPopup` sees the menu first.
class ScriptedMenuPopup : public biz::MenuPopup {
public:
    ScriptedMenuPopup() : session_(session()) { session_.app().setMenuPopup(this); }
    ~ScriptedMenuPopup() override {
        if (&session_.app().menuPopup() == this) session_.app().setMenuPopup(nullptr);
    }

    QAction* popup(QMenu& menu, const QPoint& globalPos) override {
        names << menu.objectName();
        titles << menu.title();
        at = globalPos;
        shown = &menu;
        if (onPopup) onPopup(menu, globalPos);
        QAction* chosen = choose ? choose(menu) : nullptr;
        if (chosen) chosen->trigger();
        shown = nullptr;
        return chosen;
    }

    QStringList names;
    QStringList titles;
    QPoint at;
    // The menu while it is up.
    QMenu* shown = nullptr;
    std::function<QAction*(QMenu&)> choose;
    std::function<void(QMenu&, const QPoint&)> onPopup;

private:
    biz::Session& session_;
};

}  // namespace testsupport
