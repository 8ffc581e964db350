#include "app/ui/change_of_user.h"

#include "app/exit.h"
#include "app/session.h"
#include "app/ui/login_dialog.h"
#include "data/databases.h"

namespace biz {

void ChongXinDengLu(Session& session) {
    // The user leaving may take a backup now: every file alone holds his work.
    session.data().CheckpointDatabases();
    LoginDialog* dialog = loadLoginDialog(session);
    dialog->clearPassword();
    // Only this showing decides: a flag left from an earlier log-in does not count.
    dialog->forgetLogIn();
    showLoginModal(session, *dialog);
    FinishChangeOfUser(session.workspace(), dialog->loggedIn());
}

}  // namespace biz
