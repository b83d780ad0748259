#pragma once

#include <array>
#include <string>
#include <vector>

namespace driftkin {

/// The texts that are needed before the global data file has arrived, and the variables that any text may name.
struct localization {
    struct Message {
        std::string name;
        /// English, French, Italian, German, Spanish, Russian, Portuguese.
        std::array<std::string, 7> texts;
    };

    struct Variable {
        int id = 0;
        std::string name;
        std::vector<std::string> aliases{};
        std::string format{};
        bool ignoreZero = false;
    };

    static std::vector<Message> messages();
    static std::vector<Variable> variables();
};

}  // namespace driftkin
