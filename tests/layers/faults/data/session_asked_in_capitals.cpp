// Asks for the newest session, spelt in capitals: still a lookup.
int rows() { return runtime::REQUIRENEWESTSESSIONWITH<biz::DataSession>().state().rows; }
