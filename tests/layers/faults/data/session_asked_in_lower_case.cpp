// Asks for the newest session, spelt in lower case: still a lookup.
int rows() { return runtime::requirenewestsessionwith<biz::DataSession>().state().rows; }
