#pragma once

#include "platform/io/HttpTransport.h"

namespace driftkin {

/// Carries http and https requests over the network, reusing connections and checking certificates.
class NetworkTransport : public HttpTransport {
public:
    NetworkTransport();

    std::unique_ptr<HttpTransfer> start(const HttpRequest& request) override;
    /// Moves the transfers of every network transport along.
    static void moveTransfersAlong();

private:
    class Connections;
    class Transfer;

    /// Shared with the transfers, which may outlive the transport.
    std::shared_ptr<Connections> m_Connections;
};

}  // namespace driftkin
