// The program session's own unit makes a session current through the handle: not a fault.
std::unique_ptr<runtime::SessionHandle> makeCurrent(biz::Session& s) { return std::make_unique<runtime::SessionHandle>(s); }
