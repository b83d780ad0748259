#pragma once

#include <httplib.h>

#include "platform/codec/Amf3.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Form.h"
#include "platform/codec/Json.h"
#include "server/GameServer.h"
#include "support/TempFolder.h"
#include "wire/Crc.h"
#include "wire/Protocol.h"
#include "wire/SaveFormat.h"

namespace driftkin::server {

using namespace protocol;
using namespace saveFormat;

/// What a client holds after logging in.
struct Login {
    std::string sessionId;
    std::string key;
    std::int64_t playerId = 0;
    /// The address of the loopback network that the client's batches come from.
    std::string from = "127.0.0.1";
};

/// Speaks to a real server over loopback, as a client does, but one request at a time and without the channel's help.
class Server : public testing::Test {
protected:
    void SetUp() override { start(); }

    void start() {
        ServerOptions options{.dataDir = folder.path()};
        // The share of the server's time that a player may hold is measured in real time, which a loaded machine
        // or the address checker stretches; only the tests of that share bound it.
        if (!boundsShares) options.lockAllowance = options.batchLockLimit = ServerOptions::kLockUnshared;
        server = std::make_unique<GameServer>(options);
        port = server->port();
    }

    /// Whether the server bounds each player's share of its time, as a server started without options does.
    bool boundsShares = false;

    /// Waits as long as the server may take over a request: a batch of a body's length takes seconds under the address
    /// checker, more than the HTTP library waits by itself.
    httplib::Result post(const std::string& path, const std::string& body, const httplib::Headers& headers = {},
                         const std::string& from = "127.0.0.1") {
        httplib::Client client("127.0.0.1", port);
        client.set_interface(from);
        client.set_read_timeout(ServerOptions{}.requestTimeLimit);
        client.set_write_timeout(ServerOptions{}.requestTimeLimit);
        return client.Post("/" + path, headers, body, "application/x-www-form-urlencoded");
    }

    Login logIn(const std::string& deviceId) {
        const auto result =
            post(kPlayerInfoPath,
                 encodeForm({{"uuids", json::stringify(listOf(deviceId))}, {kFieldProjectId, projectId()}}));
        const Value reply = json::parse(result->body);
        EXPECT_TRUE(reply["success"].asBool()) << result->body;
        return {reply["phpSessId"].asText(), reply["sessionKey"].asText(), reply["playerId"].asInt64()};
    }

    /// The form of a batch whose check value is right.
    static FormFields batchForm(const Login& login, const Value& calls) {
        const std::string timestamp = "0";
        const Bytes covered = amf3::encode(listOf(login.sessionId, timestamp, calls));
        return {{kFieldSessionId, login.sessionId},
                {kFieldProjectId, projectId()},
                {kFieldSessionKey, login.key},
                {kFieldTimestamp, timestamp},
                {kFieldCheckValue, std::to_string(Crc::crcFromByteArray(covered))},
                {kFieldBatch, base64::encode(amf3::encode(calls))}};
    }

    /// The decoded reply, or the HTTP status as a number when there is none.
    Value send(const FormFields& form, int batchNumber = 0, const std::string& from = "127.0.0.1") {
        httplib::Headers headers;
        if (batchNumber > 0) headers.emplace(kBatchNumberHeader, std::to_string(batchNumber));
        const auto result = post(kTransactionsPath, encodeForm(form), headers, from);
        if (!result || result->status != Backend::kOk) return result ? result->status : -1;
        const std::string& body = result->body;
        const std::size_t start = body.find(kStartTag) + std::string_view(kStartTag).size();
        return amf3::decode(base64::decode(body.substr(start, body.rfind(kEndTag) - start)), {.typedAsMaps = true});
    }

    Value batch(const Login& login, const Value& calls, int batchNumber = 0) {
        return send(batchForm(login, calls), batchNumber, login.from);
    }

    static std::string projectId() { return std::to_string(Crc::crc("k7")); }

    static Value call(const std::string& name, ValueList params = {}) {
        params.form = ValueList::kArray;
        return listOf(name, params);
    }

    static Value update(const std::string& path, const Value& data) {
        return ValueMap{{kEntryPath, path},
                        {kEntryPathHash, std::to_string(Crc::crc(path))},
                        {kEntryType, kTypeUpdate},
                        {kEntryData, data}};
    }

    static Value save(ValueList entries) {
        entries.form = ValueList::kArray;
        return call(kSave, listOf(0, 1003, entries));
    }

    /// The rows of the player's save, by path.
    std::map<std::string, Value> load(const Login& login) {
        const Value reply = batch(login, listOf(call(kLoadMain, listOf(listOf(1002, 1003)))));
        EXPECT_EQ(reply[1][0][2].asInt64(), login.playerId);
        std::map<std::string, Value> rows;
        for (const Value& row : reply[1][0][1].list()) {
            rows[row[kRowPath].asText()] = amf3::decode(base64::decode(row[kRowData].asText()), {.typedAsMaps = true});
        }
        return rows;
    }

    int storedEvents() {
        int count = 0;
        server->backend().with([&](Context& context) {
            count = context.db.value("SELECT COUNT(*) FROM reports WHERE kind = 'event'").asInt();
        });
        return count;
    }

    test::TempFolder folder;
    std::unique_ptr<GameServer> server;
    int port = 0;
};

}  // namespace driftkin::server
