#pragma once

#include "platform/io/HttpLoader.h"

namespace driftkin {

struct UrlRequestOptions {
    FormFields vars{};
    std::string method = "GET";
    /// The event's target is the loader. With none, a failure is only logged.
    Callback<void(IoErrorEvent&)> onFault{};
    /// The idle time-out in milliseconds; 0 keeps the default.
    int timeout = 0;
    bool cache = true;
    std::vector<std::pair<std::string, std::string>> headers{};
};

/// Makes the plain HTTP requests for text: transactions, logins and news. Assets have a loader of their own.
class LoadManager {
public:
    static constexpr char kGet[] = "GET";
    static constexpr char kPut[] = "PUT";
    static constexpr char kPost[] = "POST";

    /// The reply is the loader's `text()`.
    using CompleteCallback = Callback<void(HttpLoader&)>;
    using FaultCallback = Callback<void(IoErrorEvent&)>;

    /// The request runs to its end whether or not the caller keeps the loader.
    static Ref<HttpLoader> urlReqEx(const std::string& url, CompleteCallback onComplete,
                                    UrlRequestOptions options = {});
    static Ref<HttpLoader> urlReq(const std::string& url, CompleteCallback onComplete, FormFields vars = {},
                                  const std::string& method = kGet, FaultCallback onFault = {});
    /// An installed application has no cross-domain permissions to grant.
    static void initSecurity() {}
};

}  // namespace driftkin
