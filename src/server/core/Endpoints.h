#pragma once

#include "platform/codec/Form.h"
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

/// The body of the reply to a batch. A batch without a number is never taken for a resend.
std::string answerBatch(const Registry& registry, Context& context, const PostedForm& form,
                        const std::string& batchNumber);

}  // namespace driftkin::server
