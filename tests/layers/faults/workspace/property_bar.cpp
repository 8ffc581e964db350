// A file still on the shorthands' users (the real workspace/property_bar.cpp): its calls pass until
// it is taken off.
bool closing() { return biz::appState().closing; }
