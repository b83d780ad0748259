/*
 * Implements the arithmetic, rounding, text and key forms of a grid vector. Coordinates stay
 * fractional doubles; `col`, `row` and `zGrid` round them to a cell on demand, and `nodeStr` and
 * `node2dKey` build on those cells, while `uintKey` works from the raw coordinates. The static
 * functions leave their arguments alone and the non-const methods change the vector in place.
 * Screen positions are left to `Iso`, so they depend on the zoom it holds when asked.
 */
#include "engine/playfield/IsoVec.h"

#include "engine/playfield/Iso.h"
#include "engine/util/MathUtils.h"

namespace driftkin {

namespace {

// The one vector behind `imm`: two references obtained from it are the same object, so the second
// call overwrites what the first returned.
IsoVec s_ImmediateVec;

constexpr int kToStringPrecision = 2;
// Seven bits of magnitude; `node2dKey` adds the sign as an eighth.
constexpr std::uint32_t kKeyCoordMask2d = 127;
constexpr std::uint32_t kKeyCoordMask3d = 4095;
constexpr std::uint32_t kKeyHeightMask = 255;

int roundToCell(double value) {
    return toInt(roundHalfUp(value));
}

/// A part of a key text, as a whole number; what is no number gives 0.
int keyPart(const std::string& part) {
    return toInt(parseNumber(part));
}

}  // namespace

IsoVec& IsoVec::imm(double x, double y, double z) {
    s_ImmediateVec.setFromScalars(x, y, z);
    return s_ImmediateVec;
}

// Prefer `distSqr` when distances are only compared, as it gives the same order without the square
// root.
double IsoVec::dist(const IsoVec& a, const IsoVec& b) {
    return std::sqrt(distSqr(a, b));
}

double IsoVec::distSqr(const IsoVec& a, const IsoVec& b) {
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const double dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

double IsoVec::dist2D(const IsoVec& a, const IsoVec& b) {
    return std::sqrt(dist2DSqr(a, b));
}

double IsoVec::dist2DSqr(const IsoVec& a, const IsoVec& b) {
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return dx * dx + dy * dy;
}

IsoVec IsoVec::addVecs(const IsoVec& a, const IsoVec& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

IsoVec IsoVec::subVecs(const IsoVec& a, const IsoVec& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

double IsoVec::dot(const IsoVec& a, const IsoVec& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Angles of 170 and -170 degrees give 340, not 20, so a caller that wants the shorter turn has to
// wrap the result.
double IsoVec::angleDiff(const IsoVec& a, const IsoVec& b) {
    return std::abs(a.angle() - b.angle());
}

IsoVec IsoVec::nodeStrToPos(const std::string& text) {
    std::array<std::string, 3> parts;
    std::size_t start = 0;
    for (std::string& part : parts) {
        // A start equal to the size is still valid for `substr` and gives an empty part, as after
        // a trailing comma; one beyond it would throw.
        if (start > text.size()) break;
        const std::size_t comma = text.find(',', start);
        part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // Without another comma the start moves past the end, which stops the loop, so "3,-2"
        // leaves the third part empty. Text after a third comma is ignored.
        start = comma == std::string::npos ? text.size() + 1 : comma + 1;
    }
    return {static_cast<double>(keyPart(parts[0])), static_cast<double>(keyPart(parts[1])),
            static_cast<double>(keyPart(parts[2]))};
}

std::vector<IsoVec> IsoVec::parseCoords(const std::string& text) {
    std::vector<IsoVec> result;
    std::size_t at = text.find('(');
    while (at != std::string::npos) {
        const std::size_t comma = text.find(',', at + 1);
        // An incomplete pair ends the reading but keeps what came before: "(1,2)(3" gives just
        // (1,2).
        if (comma == std::string::npos) break;
        const std::size_t close = text.find(')', comma + 1);
        if (close == std::string::npos) break;
        const double x = parseNumber(text.substr(at + 1, comma - at - 1));
        const double y = parseNumber(text.substr(comma + 1, close - comma - 1));
        result.push_back({x, y, 0});
        at = text.find('(', close + 1);
    }
    return result;
}

void IsoVec::setFromScalars(double newX, double newY, double newZ) {
    x = newX;
    y = newY;
    z = newZ;
}

void IsoVec::copy(const IsoVec& v) {
    setFromScalars(v.x, v.y, v.z);
}

IsoVec IsoVec::clone() const {
    return *this;
}

void IsoVec::add(const IsoVec& v) {
    x += v.x;
    y += v.y;
    z += v.z;
}

void IsoVec::sub(const IsoVec& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
}

void IsoVec::mul(double factor) {
    x *= factor;
    y *= factor;
    z *= factor;
}

void IsoVec::round(int precision) {
    roundFrom(*this, precision);
}

// All three rounded values are computed before any is stored, so `round` can pass the vector
// itself.
void IsoVec::roundFrom(const IsoVec& v, int precision) {
    setFromScalars(MathUtils::round(v.x, precision), MathUtils::round(v.y, precision),
                   MathUtils::round(v.z, precision));
}

void IsoVec::scale(double len) {
    const double current = length();
    // Dividing by a length of 0 would turn the coordinates into NaN.
    if (current == 0) return;
    mul(len / current);
}

// The height is not touched: (3,4,7) scaled to 10 has a factor of 10 / 5 and becomes (6,8,7).
void IsoVec::scale2D(double len) {
    // No caller passes a vector without a direction; such a vector is left as it is.
    const double current = length2D();
    if (current == 0) return;
    x *= len / current;
    y *= len / current;
}

// An exact comparison without tolerance; results of different calculations may need
// `equalsRounded`.
bool IsoVec::equals(const IsoVec& v) const {
    return x == v.x && y == v.y && z == v.z;
}

// The order matters: (2,3,0) matches an argument of (2.4,2.6,0), but not the other way round,
// since this vector keeps its fractions.
bool IsoVec::equalsRounded(const IsoVec& v, int precision) const {
    IsoVec rounded;
    rounded.roundFrom(v, precision);
    return equals(rounded);
}

bool IsoVec::equalsScalar(double otherX, double otherY, double otherZ) const {
    return x == otherX && y == otherY && z == otherZ;
}

double IsoVec::length() const {
    return std::sqrt(x * x + y * y + z * z);
}

double IsoVec::length2D() const {
    return std::sqrt(length2DSqr());
}

double IsoVec::length2DSqr() const {
    return x * x + y * y;
}

double IsoVec::angle() const {
    return MathUtils::angle(x, y);
}

int IsoVec::col() const {
    return roundToCell(x);
}

int IsoVec::row() const {
    return roundToCell(y);
}

int IsoVec::zGrid() const {
    return roundToCell(z);
}

double IsoVec::screenX() const {
    return Iso::screenX(x, y, z);
}

double IsoVec::screenY() const {
    return Iso::screenY(x, y, z);
}

Point IsoVec::screenCoords() const {
    return Iso::getScreenCoords(*this);
}

std::string IsoVec::toString() const {
    return "(" + numberToText(MathUtils::round(x, kToStringPrecision)) + "," +
           numberToText(MathUtils::round(y, kToStringPrecision)) + "," +
           numberToText(MathUtils::round(z, kToStringPrecision)) + ")";
}

std::string IsoVec::nodeStr() const {
    return std::to_string(col()) + "," + std::to_string(row()) + "," + std::to_string(zGrid());
}

std::string IsoVec::nodeStr2d() const {
    return std::to_string(node2dKey());
}

// Each coordinate takes eight bits, the column in the upper byte. Column 3 and row -2 give 3 and
// 0x80 | 126 = 254, so the key is 3 * 256 + 254 = 1022. Cells stay distinct only while both
// coordinates lie from -128 to 127.
std::uint32_t IsoVec::node2dKey() const {
    const int c = col();
    const int r = row();
    const std::uint32_t colBits = (c < 0 ? 0x80U : 0U) | (static_cast<std::uint32_t>(c) & kKeyCoordMask2d);
    const std::uint32_t rowBits = (r < 0 ? 0x80U : 0U) | (static_cast<std::uint32_t>(r) & kKeyCoordMask2d);
    return (colBits << 8) | rowBits;
}

// Twelve bits for the column, twelve for the row and eight for the height: (3,2,1) gives 3 *
// 1048576 + 2 * 256 + 1 = 3146241. Larger values lose their upper bits.
std::uint32_t IsoVec::uintKey() const {
    return ((toUint(x) & kKeyCoordMask3d) << 20) | ((toUint(y) & kKeyCoordMask3d) << 8) | (toUint(z) & kKeyHeightMask);
}

}  // namespace driftkin
