#pragma once

#include <span>

#include "tovin/executor/Executor.h"

namespace driftkin::display {
class Loader;
}

namespace driftkin::tovin {

/// Decodes pictures as tasks of an executor, or of a new one without a limit.
class BaseLoader : public Object {
public:
    Ref<Future> loadFromBytes(Bytes bytes, const Ref<Executor>& executor = nullptr);
    /// For a picture that is compiled into the program.
    Ref<Future> loadFromClass(std::span<const std::uint8_t> resource, const Ref<Executor>& executor = nullptr);
    Ref<Future> loadFromUrl(const std::string& url, const Ref<Executor>& executor = nullptr);

protected:
    /// Decides what a finished decode yields.
    virtual void handleSuccess(const Executor::OnSuccess& /*onSuccess*/, display::Loader& /*decoder*/) {}

private:
    void fetch(const Executor::OnSuccess& onSuccess, const Executor::OnFailure& onFailure, const std::string& url);
    void decode(const Executor::OnSuccess& onSuccess, const Executor::OnFailure& onFailure, const Bytes& bytes);
};

}  // namespace driftkin::tovin
