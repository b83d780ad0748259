#include "platform/io/NetworkTransport.h"

#include <curl/curl.h>

#include "platform/core/Core.h"

namespace driftkin {
namespace {

constexpr char kProtocols[] = "http,https";
constexpr char kOwnMachine[] = "localhost,127.0.0.1,::1";
constexpr long kMaxRedirects = 5;
constexpr long kReceiveBufferSize = 512 << 10;
constexpr std::size_t kMaxBodySize = std::size_t{256} << 20;
constexpr long kFirstFinalStatus = 200;

}  // namespace

class NetworkTransport::Connections {
public:
    Connections() {
        static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (started == CURLE_OK) m_Multi.reset(curl_multi_init());
        if (!m_Multi) throw std::runtime_error("Cannot start the HTTP library");
        living().push_back(this);
    }

    ~Connections() { std::erase(living(), this); }
    Connections(const Connections&) = delete;
    Connections& operator=(const Connections&) = delete;

    /// Each transport has its own, and transfers keep theirs after their transport is replaced. Never destroyed, since
    /// a transport may be destroyed while the program exits.
    static std::vector<Connections*>& living() {
        static auto* all = new std::vector<Connections*>;
        return *all;
    }

    void add(CURL* transfer) { curl_multi_add_handle(m_Multi.get(), transfer); }

    void remove(CURL* transfer) {
        curl_multi_remove_handle(m_Multi.get(), transfer);
        m_Results.erase(transfer);
    }

    /// Moves every transfer along.
    void advance() {
        int count = 0;
        curl_multi_perform(m_Multi.get(), &count);
        while (const CURLMsg* message = curl_multi_info_read(m_Multi.get(), &count)) {
            if (message->msg == CURLMSG_DONE) m_Results[message->easy_handle] = message->data.result;
        }
    }

    /// The result of a transfer that has ended.
    std::optional<CURLcode> resultOf(CURL* transfer) const {
        const auto found = m_Results.find(transfer);
        return found == m_Results.end() ? std::nullopt : std::optional(found->second);
    }

private:
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> m_Multi{nullptr, curl_multi_cleanup};
    std::map<CURL*, CURLcode> m_Results;
};

class NetworkTransport::Transfer : public HttpTransfer {
public:
    Transfer(std::shared_ptr<Connections> connections, const HttpRequest& request)
        : m_Connections(std::move(connections)), m_Body(request.body()) {
        if (!m_Easy) throw std::bad_alloc();
        set(CURLOPT_URL, request.fullUrl().c_str());
        set(CURLOPT_PROTOCOLS_STR, kProtocols);
        set(CURLOPT_REDIR_PROTOCOLS_STR, request.url.starts_with("https:") ? "https" : kProtocols);
        set(CURLOPT_FOLLOWLOCATION, 1L);
        set(CURLOPT_MAXREDIRS, kMaxRedirects);
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_ACCEPT_ENCODING, "");
        set(CURLOPT_BUFFERSIZE, kReceiveBufferSize);
        set(CURLOPT_WRITEFUNCTION, &Transfer::receive);
        set(CURLOPT_WRITEDATA, this);
        bypassProxyForOwnMachine();
        if (request.method != "GET") sendBody(request.method);
        if (!request.useCache) addHeader("Cache-Control: no-cache");
        for (const auto& [name, value] : request.headers) addHeader((name + ": " + value).c_str());
        set(CURLOPT_HTTPHEADER, m_Headers.get());
        m_Connections->add(m_Easy.get());
    }

    ~Transfer() override { m_Connections->remove(m_Easy.get()); }

    bool poll(HttpResponse& response) override {
        const std::optional<CURLcode> result = m_Connections->resultOf(m_Easy.get());
        response.body.insert(response.body.end(), m_Arrived.begin(), m_Arrived.end());
        m_Arrived.clear();
        if (const auto status = get<long>(CURLINFO_RESPONSE_CODE); status >= kFirstFinalStatus) {
            response.status = static_cast<int>(status);
            response.expectedSize = std::max<curl_off_t>(0, get<curl_off_t>(CURLINFO_CONTENT_LENGTH_DOWNLOAD_T));
        }
        if (result && *result != CURLE_OK) {
            response.error = m_ReceivedSize > kMaxBodySize ? "the response is too large" : curl_easy_strerror(*result);
        }
        return result.has_value();
    }

    bool busy() const override { return true; }
    std::int64_t bytesSent() const override { return get<curl_off_t>(CURLINFO_SIZE_UPLOAD_T); }

private:
    template <class T>
    void set(CURLoption option, T value) {
        curl_easy_setopt(m_Easy.get(), option, value);
    }

    template <class T>
    T get(CURLINFO info) const {
        T value{};
        curl_easy_getinfo(m_Easy.get(), info, &value);
        return value;
    }

    void addHeader(const char* line) { m_Headers.reset(curl_slist_append(m_Headers.release(), line)); }

    /// The option replaces the user's own exceptions, so those are repeated.
    void bypassProxyForOwnMachine() {
        const char* exceptions = std::getenv("no_proxy") ? std::getenv("no_proxy") : std::getenv("NO_PROXY");
        if (exceptions && std::string_view(exceptions) == "*") return;
        set(CURLOPT_NOPROXY, fmt::format("{},{}", kOwnMachine, exceptions ? exceptions : "").c_str());
    }

    void sendBody(const std::string& method) {
        if (method != "POST") set(CURLOPT_CUSTOMREQUEST, method.c_str());
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_Body.size()));
        set(CURLOPT_POSTFIELDS, m_Body.c_str());
        addHeader("Expect:");  // Saves a round trip before a large body.
    }

    static std::size_t receive(char* data, std::size_t, std::size_t size, void* receiver) {
        auto& self = *static_cast<Transfer*>(receiver);
        self.m_ReceivedSize += size;
        if (self.m_ReceivedSize > kMaxBodySize) return 0;
        self.m_Arrived.insert(self.m_Arrived.end(), data, data + size);
        return size;
    }

    std::shared_ptr<Connections> m_Connections;
    std::string m_Body;
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> m_Headers{nullptr, curl_slist_free_all};
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> m_Easy{curl_easy_init(), curl_easy_cleanup};
    /// What has come since the last poll.
    Bytes m_Arrived;
    std::size_t m_ReceivedSize = 0;
};

NetworkTransport::NetworkTransport() : m_Connections(std::make_shared<Connections>()) {}

void NetworkTransport::moveTransfersAlong() {
    for (Connections* connections : Connections::living()) connections->advance();
}

std::unique_ptr<HttpTransfer> NetworkTransport::start(const HttpRequest& request) {
    return std::make_unique<Transfer>(m_Connections, request);
}

}  // namespace driftkin
