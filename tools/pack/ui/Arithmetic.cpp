/*
 * Evaluates the arithmetic written in a node's text by recursive descent. evaluate() builds a
 * Calculator whose sum(), product() and factor() call one another and consume one shared view from
 * the front, so precedence follows from the depth of the calls. Errors are reported through the
 * source node, which has to outlive the calculation.
 */
#include "pack/ui/Arithmetic.h"

#include <charconv>
#include <cmath>

namespace driftkin::pack {
namespace {

class Calculator {
public:
    Calculator(const Node& source, double whole) : m_Source(source), m_Rest(source.text()), m_Whole(whole) {}

    double result() {
        constexpr double kLargest = 1e5;
        const double value = sum();
        // The negated comparison rejects NaN as well, so "0 / 0" fails here, as do "1 / 0" and
        // leftover text such as the x in "2 x".
        if (!m_Rest.empty() || !(std::abs(value) <= kLargest)) fail();
        return value;
    }

private:
    [[noreturn]] void fail() const { m_Source.fail(fmt::format("expected a number, not '{}'", m_Source.text())); }

    bool take(char wanted) {
        while (m_Rest.starts_with(' ')) m_Rest.remove_prefix(1);
        if (!m_Rest.starts_with(wanted)) return false;
        m_Rest.remove_prefix(1);
        return true;
    }

    double sum() {
        for (double value = product();;) {
            if (take('+')) {
                value += product();
            } else if (take('-')) {
                value -= product();
            } else {
                return value;
            }
        }
    }

    double product() {
        for (double value = factor();;) {
            if (take('*')) {
                value *= factor();
            } else if (take('/')) {
                value /= factor();
            } else {
                return value;
            }
        }
    }

    double factor() {
        if (take('-')) return -factor();
        if (take('(')) {
            const double value = sum();
            if (!take(')')) fail();
            return value;
        }
        double value = 0;
        // from_chars skips no spaces; the failed take('(') above has already removed them.
        const auto [end, error] = std::from_chars(m_Rest.data(), m_Rest.data() + m_Rest.size(), value);
        if (error != std::errc()) fail();
        m_Rest.remove_prefix(end - m_Rest.data());
        // With a whole of 300, "50%" becomes 50 * 300 / 100 = 150.
        return take('%') ? value * m_Whole / 100 : value;
    }

    const Node& m_Source;
    std::string_view m_Rest;
    double m_Whole;
};

}  // namespace

double evaluate(const Node& sum, double whole) {
    return Calculator(sum, whole).result();
}

double evaluateOr(const Node& sum, double fallback) {
    // The whole is 1 here, so "50%" gives 0.5.
    return sum ? evaluate(sum) : fallback;
}

}  // namespace driftkin::pack
