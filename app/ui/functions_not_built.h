#pragma once
// The implementations handed to the logic for subsystems this build does not have yet: each
// says so where the user asks for it.

namespace biz {

class Session;
class TaskBarRoutines;

// Sets them on the session (the task bar's query view, the query framework's neighbours) with the
// task bar's record view and record commands, which are the master-data lists', and the starters
// of the master-data kinds. The main window's load runs it.
void setFunctionsNotBuilt(Session& session);

// The task bar's routines of this build: the master-data lists' record view and record commands;
// no query view yet.
TaskBarRoutines& programTaskBarRoutines(Session& session);

}  // namespace biz
