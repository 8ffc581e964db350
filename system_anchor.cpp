// Keeps the system library non-empty while its folders are being filled.
namespace biz { int systemAnchor() { return 0; } }
