// A file still on the shorthands' users (the real data/options.cpp): its calls pass until it is
// taken off.
bool closing() { return biz::appState().closing; }
