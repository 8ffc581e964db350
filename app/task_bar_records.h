#pragma once
// The task bar's list handed to the document commands as the records they ask for.

namespace biz {

// Hands the task bar's list over (the main window's load runs it).
void installTaskBarRecordsOfTaskBar();

}  // namespace biz
