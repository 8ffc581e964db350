#pragma once
// Program-wide state: the module variables every subsystem reads. One instance, reachable
// through appState(); tests reset it between cases.

#include "dao/dao.h"

#include <QMap>
#include <QString>

namespace biz {

struct AppState {
    // Program folder, ending with a separator; databases, spool file and pages are taken from it.
    QString programFolder;

    // Database passwords of SysNC.mdb, Temp.mdb and the business database.
    QString sysPassword;
    QString tempPassword;
    QString dataPassword;

    // Open databases, by the key names GetDatabase accepts (".\SysNC.mdb", ...).
    QMap<QString, dao::DatabasePtr> databases;
    // Path of the business database as opened (resolved).
    QString dataPath;
    // Only.mdb, held exclusively for the whole run.
    dao::DatabasePtr onlyDb;

    // Current user.
    QString userNumber;
    QString userName;

    // Current task kind (a Chinese function name) and key (document number or fixed name).
    QString taskKind;
    QString taskKey;
};

AppState& appState();
// Closes whatever is open and clears every field (tests, re-login).
void resetAppState();

// The program folder joined with a relative name ("SysNC.mdb", "Dhtml/Index.htm").
QString programPath(const QString& relative);

}  // namespace biz
