#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class HttpRequest;

/// Makes the plain HTTP requests for text: transactions, logins and news. Assets have a loader of their own.
class LoadManager {
public:
    static constexpr char kGet[] = "GET";
    static constexpr char kPut[] = "PUT";
    static constexpr char kPost[] = "POST";

    using Vars = std::vector<std::pair<std::string, std::string>>;
    /// Receives the finished request, which holds the status and the reply or the reason for the failure.
    using RequestCallback = Callback<void(HttpRequest&)>;

    struct Options {
        Vars vars{};
        std::string method = kGet;
        /// With none, a failure is only logged.
        RequestCallback onFault{};
        /// The idle time-out in milliseconds; 0 keeps the default.
        int timeout = 0;
        bool cache = true;
    };

    /// The request runs to its end whether or not the caller keeps it.
    static Ref<HttpRequest> urlReqEx(const std::string& url, RequestCallback onComplete, Options options);
    static Ref<HttpRequest> urlReq(const std::string& url, RequestCallback onComplete, Vars vars = {},
                                   const std::string& method = kGet, RequestCallback onFault = {});
    /// An installed application has no cross-domain permissions to grant.
    static void initSecurity() {}
};

}  // namespace driftkin
