// A session part's own unit: its free shorthands may look the session up.
int rows() { return runtime::requireNewestSessionWith<biz::DataSession>().state().rows; }
