#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// Asks the user whether to save data under a proposed name in the "exports" folder of the storage. It then sends
/// "complete", "cancel" or an `IoErrorEvent`, and keeps itself alive until it has.
class SaveFileDialog : public EventDispatcher {
public:
    static constexpr char kEventComplete[] = "complete";
    static constexpr char kEventCancel[] = "cancel";

    void save(Bytes data, const std::string& proposedName);

private:
    void onAnswer(int button, const std::string& path);

    Bytes m_Data;
};

}  // namespace driftkin
