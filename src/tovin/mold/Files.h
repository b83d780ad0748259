#pragma once

#include <string>

namespace driftkin::tovin {

/// Takes the names of archive entries apart.
class Files {
public:
    Files() = delete;

    /// In lower case, without a query; empty when the name has no dot.
    static std::string getDotSuffix(const std::string& fileName);
    static std::string stripDotSuffix(const std::string& fileName);
    static std::string stripPath(const std::string& fileName, const std::string& separator = "/");
    static std::string stripPathAndDotSuffix(const std::string& fileName, const std::string& separator = "/");
};

}  // namespace driftkin::tovin
