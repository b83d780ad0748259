#pragma once

namespace driftkin {

/// The list of the record classes that the build generates from `records.schema`.
class Io2Global {
public:
    /// Registers every class, so that the elements of record arrays can be rebuilt from stored data.
    static void init();
};

}  // namespace driftkin
