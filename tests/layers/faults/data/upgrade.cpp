// A file still on the shorthands' users (the real data/upgrade.cpp): its calls pass until it is
// taken off.
bool closing() { return biz::appState().closing; }
