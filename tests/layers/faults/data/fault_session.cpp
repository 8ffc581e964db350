// A session part's own unit: it holds members, and is handed its lower parts like any other code.
int rows() { return runtime::requireNewestSessionWith<biz::DataSession>().state().rows; }
