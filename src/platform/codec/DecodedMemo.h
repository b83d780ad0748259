#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace driftkin {

/// What a decoder made of each file that it was given, by the file's bytes, once `keepDecoded` has been called: for a
/// process that starts the game again and again in copies of itself, which then find what the process decoded before
/// it copied itself and decode each picture and library once. The game does not call it: it loads each file once.
class DecodedMemo {
public:
    /// From now on every memo keeps what it decodes. Call it while no other thread decodes.
    static void keepDecoded() { s_Kept = true; }
    static bool kept() { return s_Kept; }

private:
    static inline std::atomic<bool> s_Kept = false;
};

/// The results of one decoder. Safe to use from any thread.
template <class Decoded>
class DecodedFiles {
public:
    /// What `decode` makes of `file`: decoded now, or a copy of what it made of the same bytes before, while results
    /// are kept. A decoder that throws keeps nothing.
    Decoded operator()(std::span<const std::uint8_t> file, const std::function<Decoded()>& decode) {
        if (!DecodedMemo::kept()) return decode();
        const std::size_t key =
            std::hash<std::string_view>{}({reinterpret_cast<const char*>(file.data()), file.size()});
        {
            const std::scoped_lock lock(m_Mutex);
            for (auto [found, end] = m_Kept.equal_range(key); found != end; ++found) {
                if (std::ranges::equal(found->second.file, file)) return found->second.decoded;
            }
        }
        Decoded decoded = decode();
        const std::scoped_lock lock(m_Mutex);
        m_Kept.emplace(key, Kept{{file.begin(), file.end()}, decoded});
        return decoded;
    }

private:
    struct Kept {
        std::vector<std::uint8_t> file;
        Decoded decoded;
    };

    std::mutex m_Mutex;
    std::unordered_multimap<std::size_t, Kept> m_Kept;
};

}  // namespace driftkin
