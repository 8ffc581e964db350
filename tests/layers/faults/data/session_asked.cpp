// Asks for the newest session where it should be handed one.
int rows() { return runtime::newestSessionWith<biz::DataSession>()->state().rows; }
