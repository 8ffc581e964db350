#pragma once
// The implementations handed to the logic for subsystems this build does not have yet: each
// says so where the user asks for it.

namespace biz {

class Session;
class TaskBarRoutines;

// Sets them on the session (the task bar's record and query views
// and record commands). The main window's load runs it.
void setFunctionsNotBuilt(Session& session);

// The task bar's routines of this build: no record or query view yet, and a record command says
// that it is not available.
TaskBarRoutines& taskBarRoutinesNotBuilt(Session& session);

}  // namespace biz
