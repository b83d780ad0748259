#pragma once

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace driftkin::server {

/// A socket that sends what it is told, byte for byte, and notices when the server closes it.
class RawConnection {
public:
    /// From `from`, any address of the loopback network, as a client of another address would come. With
    /// `receiveBuffer`, the system keeps no more than about that much of what the server sends until it is read.
    explicit RawConnection(int port, const char* from = "127.0.0.1", int receiveBuffer = 0)
        : m_Socket(socket(AF_INET, SOCK_STREAM, 0)) {
        if (receiveBuffer > 0) setsockopt(m_Socket, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, from, &local.sin_addr);
        if (bind(m_Socket, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            throw std::runtime_error("cannot bind");
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(m_Socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            throw std::runtime_error("cannot connect");
        }
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;
    ~RawConnection() { close(m_Socket); }

    void send(std::string_view bytes) const { ::send(m_Socket, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

    /// Whether the server has ended the connection, after waiting for it up to `wait`.
    bool isClosed(std::chrono::milliseconds wait = std::chrono::milliseconds(0)) const {
        pollfd watched{.fd = m_Socket, .events = POLLIN, .revents = 0};
        if (poll(&watched, 1, static_cast<int>(wait.count())) <= 0) return false;
        char byte = 0;
        return recv(m_Socket, &byte, 1, MSG_DONTWAIT | MSG_PEEK) <= 0;
    }

    /// Whether the server has answered or closed the connection within `wait`.
    bool isAnswered(std::chrono::milliseconds wait) const {
        pollfd watched{.fd = m_Socket, .events = POLLIN, .revents = 0};
        return poll(&watched, 1, static_cast<int>(wait.count())) > 0;
    }

    /// Whether the server has taken all that was sent, waiting for it up to `wait`.
    bool isTaken(std::chrono::milliseconds wait) const {
        const auto end = std::chrono::steady_clock::now() + wait;
        for (int unsent = 1;; poll(nullptr, 0, 20)) {
            if (ioctl(m_Socket, SIOCOUTQ, &unsent) != 0 || unsent == 0) return true;
            if (std::chrono::steady_clock::now() >= end) return false;
        }
    }

    struct Received {
        std::string bytes;
        bool isClosed = false;
    };

    /// What comes until the server closes the connection or, once something came, until nothing more does for a
    /// moment; nothing when nothing came within `bound`.
    Received receive(std::chrono::milliseconds bound = std::chrono::seconds(2)) const {
        Received received;
        const std::chrono::steady_clock::time_point end = std::chrono::steady_clock::now() + bound;
        while (std::chrono::steady_clock::now() < end) {
            pollfd watched{.fd = m_Socket, .events = POLLIN, .revents = 0};
            if (poll(&watched, 1, received.bytes.empty() ? 50 : 300) <= 0) {
                if (received.bytes.empty()) continue;
                break;
            }
            char chunk[4096];
            const ssize_t size = recv(m_Socket, chunk, sizeof chunk, 0);
            if (size <= 0) {
                received.isClosed = true;
                break;
            }
            received.bytes.append(chunk, static_cast<std::size_t>(size));
        }
        return received;
    }

    /// The status line of the reply that comes first, such as "HTTP/1.1 200", reading no more of it; "" when none came
    /// within `bound`.
    std::string statusLine(std::chrono::milliseconds bound = std::chrono::seconds(2)) const {
        std::string line;
        const std::chrono::steady_clock::time_point end = std::chrono::steady_clock::now() + bound;
        while (line.size() < 12 && std::chrono::steady_clock::now() < end) {
            pollfd watched{.fd = m_Socket, .events = POLLIN, .revents = 0};
            if (poll(&watched, 1, 50) <= 0) continue;
            char chunk[12];
            const ssize_t size = recv(m_Socket, chunk, 12 - line.size(), 0);
            if (size <= 0) break;
            line.append(chunk, static_cast<std::size_t>(size));
        }
        return line;
    }

    const std::chrono::steady_clock::time_point opened = std::chrono::steady_clock::now();

private:
    int m_Socket;
};

/// The status lines of the replies in what came, such as "HTTP/1.1 404".
inline std::vector<std::string> statusLinesOf(const std::string& bytes) {
    static const std::regex statusLine("HTTP/1\\.[01] [0-9]{3}");
    std::vector<std::string> found;
    for (auto match = std::sregex_iterator(bytes.begin(), bytes.end(), statusLine); match != std::sregex_iterator();
         ++match) {
        found.push_back(match->str());
    }
    return found;
}

}  // namespace driftkin::server
