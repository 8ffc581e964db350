// A file still on the shorthands' users (the real workspace/task_list.cpp): its calls pass until
// it is taken off.
bool closing() { return biz::appState().closing; }
