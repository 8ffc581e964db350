// A business database on a server: the layer's DatabaseImpl over a server connection.
#include "dao/server/server_engine.h"

namespace dao::detail {

std::unique_ptr<DatabaseImpl> openServerImpl(const QString& address, const QString& connect, bool create) {
    auto impl = std::make_unique<DatabaseImpl>();
    impl->path = address;
    impl->server = ServerConnection::open(address, connect, create);
    impl->checked = true;
    return impl;
}

}  // namespace dao::detail
