#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// How far the dump of one object has come.
struct AuditContinuationVO : Object {
    static constexpr char kEndMarker[] = "ENDMARKER";

    Value obj;
    /// In dump order, followed by `kEndMarker`. Empty before the first step.
    std::vector<std::string> keyNames;
    std::string indent;
    int indentLevel = 0;
    /// The position in `keyNames` of the next field to write.
    std::size_t currentChild = 0;
    /// The display child that was dumped last.
    int displayObjectChild = -1;
    Ref<AuditContinuationVO> childContinuationVO;
    Weak<AuditContinuationVO> parentContinuationVO;
    Callback<void(const std::string&)> writeLine;
    /// Of the object and its finished children.
    int size = 0;
};

}  // namespace driftkin
