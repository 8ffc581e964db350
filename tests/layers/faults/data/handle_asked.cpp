// Asks the process-wide handle for the current session where it should be handed its part.
int rows() { return runtime::SessionHandle::requirePart<biz::DataSession>().state().rows; }
