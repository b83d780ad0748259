#pragma once

#include "platform/codec/Form.h"
#include "server/core/LockShares.h"
#include "server/core/Registry.h"

namespace driftkin::server {

/// A request that does not follow the protocol. It is answered with HTTP 400 and changes nothing.
struct BadRequest : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// A request beyond what the server takes from anybody. It is answered with HTTP 413 and changes nothing.
struct TooLarge : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// A player whose batches have held the server's lock for more than their share, or a batch that held it too long.
/// It is answered with HTTP 429 and changes nothing; the client sends the batch again a little later.
struct OverShare : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The fields of a request.
class PostedForm {
public:
    explicit PostedForm(std::string_view body) : m_Fields(decodeForm(body)) {}

    bool has(std::string_view name) const { return find(name) != m_Fields.end(); }

    /// Throws `BadRequest` for a field that is missing.
    const std::string& operator[](std::string_view name) const {
        if (!has(name)) throw BadRequest(fmt::format("the field {} is missing", name));
        return find(name)->second;
    }

private:
    FormFields::const_iterator find(std::string_view name) const {
        return std::ranges::find(m_Fields, name, &FormFields::value_type::first);
    }

    FormFields m_Fields;
};

/// The body of the reply to a log-in or a resume.
std::string answerPlayerInfo(const Registry& registry, Context& context, const PostedForm& form);

/// What a batch's form holds that needs no database: its calls, and whether its check value holds. It is read before
/// the server's lock is taken, so that a large batch holds up nobody while it is decoded. A fault in it is thrown
/// only when the batch is answered, after the session has been checked, as if it had been read there.
class ReadBatch {
public:
    explicit ReadBatch(const PostedForm& form);

    /// Throws what reading the batch threw.
    const Value& calls() const;
    /// Throws as `calls` does.
    bool hasRightCheckValue() const;
    /// The digest of the call at that place, by which a resend finds the call's answer.
    const Value& digest(std::size_t index) const { return m_Digests.at(index); }

private:
    Value m_Calls;
    std::vector<Value> m_Digests;
    bool m_HasRightCheckValue = false;
    std::exception_ptr m_Fault;
};

/// The reply to a batch, before `framedReply` makes its body. A batch without a number is never taken for a resend.
ValueList answerBatch(const Registry& registry, Context& context, const ReadBatch& read, const PostedForm& form,
                      const std::string& batchNumber, LockShares& shares);
/// The body of a batch's reply, which needs no database either.
std::string framedReply(const ValueList& reply);

}  // namespace driftkin::server
