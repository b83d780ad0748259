#pragma once

#include <cstdint>

/// What the AMF3 reader and writer share.
namespace driftkin::amf3 {

enum Marker : std::uint8_t {
    kUndefined = 0x00,
    kNull = 0x01,
    kFalse = 0x02,
    kTrue = 0x03,
    kInteger = 0x04,
    kDouble = 0x05,
    kString = 0x06,
    kXmlDocument = 0x07,
    kDate = 0x08,
    kArray = 0x09,
    kObject = 0x0A,
    kXml = 0x0B,
    kByteArray = 0x0C,
    kIntVector = 0x0D,
    kUintVector = 0x0E,
    kDoubleVector = 0x0F,
    kObjectVector = 0x10,
    kDictionary = 0x11,
};

/// The low bits of a header. A header without `kInline` is a reference.
enum HeaderBit : std::uint32_t { kInline = 1, kInlineTraits = 2, kExternalizable = 4, kDynamic = 8 };
constexpr int kTraitsReferenceShift = 2;
constexpr int kMemberCountShift = 4;

constexpr std::uint32_t kU29Limit = 1U << 29;
constexpr int kMaxInteger = (1 << 28) - 1;
constexpr int kMinInteger = -(1 << 28);

/// The element class of a vector that may hold anything.
constexpr char kAnyClass[] = "*";

constexpr int kMaxDepth = 128;

}  // namespace driftkin::amf3
