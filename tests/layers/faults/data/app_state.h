// A file still on the shorthands' users (the real data/app_state.h): its calls pass until it is
// taken off.
inline bool closing() { return biz::appState().closing; }
