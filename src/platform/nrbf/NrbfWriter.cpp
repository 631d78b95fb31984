/*
 * Encodes each record as one type byte followed by its fields, appended to a single buffer.
 * Everything goes through Byte, Int32 and Lps, which make room first and then advance size_, the
 * count of bytes really written. Class records share ClassInfo and MemberTypes, which lay out
 * names and types but no values. Ids, order and counts are written as given, so a wrong sequence
 * yields a bad stream without an error here.
 */
#include "platform/nrbf/NrbfWriter.h"

#include <stdexcept>

namespace fd {

std::size_t NrbfWriter::LpsSize(std::string_view text) {
    std::size_t prefix = 1;
    // One more prefix byte for every seven bits beyond the first seven: 127 bytes of text take 1 +
    // 127 = 128, while 128 bytes take 2 + 128 = 130.
    for (std::size_t n = text.size() >> 7; n != 0; n >>= 7) ++prefix;
    return prefix + text.size();
}

void NrbfWriter::Lps(std::string_view text) {
    // Checked before the prefix is written, so a refused string adds nothing itself, though the
    // record code and id ahead of it may already be in the buffer.
    if (text.size() > 0x7fffffffu) throw std::length_error("NRBF string longer than 2^31 - 1");
    auto n = static_cast<std::uint32_t>(text.size());
    // Low seven bits go first, with the top bit set while more follow: a length of 300 becomes
    // 0xAC, then 0x02.
    while (n >= 0x80) {
        Byte(static_cast<std::uint8_t>(n | 0x80));
        n >>= 7;
    }
    Byte(static_cast<std::uint8_t>(n));
    Ensure(text.size());
    // The destination is computed after Ensure because growing the buffer may move it.
    std::copy(text.begin(), text.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(size_));
    size_ += text.size();
}

void NrbfWriter::Header(std::int32_t rootId, std::int32_t headerId) {
    Record(NrbfRecordType::SerializedStreamHeader);
    Int32(rootId);
    Int32(headerId);
    Int32(1);
    Int32(0);
}

void NrbfWriter::Library(std::int32_t libraryId, std::string_view name) {
    Record(NrbfRecordType::BinaryLibrary);
    Int32(libraryId);
    Lps(name);
}

void NrbfWriter::ClassInfo(std::int32_t objectId, std::string_view className,
                           std::span<const NrbfMemberSpec> members) {
    Int32(objectId);
    Lps(className);
    Int32(static_cast<std::int32_t>(members.size()));
    // Names keep the order of members, and the types and later the values must follow that same
    // order, since nothing else ties them together.
    for (const auto& m : members) Lps(m.name);
}

// All binary types first, then the additional infos in member order.
void NrbfWriter::MemberTypes(std::span<const NrbfMemberSpec> members) {
    // Two passes are needed because the type bytes stand together: an Int32 primitive followed by
    // a String member gives 0, 1 and then a single 8, as String carries no extra information.
    for (const auto& m : members) Byte(static_cast<std::uint8_t>(m.type));
    for (const auto& m : members) {
        switch (m.type) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray:
                Byte(static_cast<std::uint8_t>(m.primitive));
                break;
            case NrbfBinaryType::SystemClass:
                Lps(m.className);
                break;
            case NrbfBinaryType::Class:
                Lps(m.className);
                Int32(m.libraryId);
                break;
            default:
                break;
        }
    }
}

void NrbfWriter::ClassWithMembersAndTypes(std::int32_t objectId, std::string_view className,
                                          std::span<const NrbfMemberSpec> members,
                                          std::int32_t libraryId) {
    Record(NrbfRecordType::ClassWithMembersAndTypes);
    ClassInfo(objectId, className, members);
    MemberTypes(members);
    // The library id closes the record, after the member types; a system class has none, which is
    // the only difference in layout between the two.
    Int32(libraryId);
}

void NrbfWriter::SystemClassWithMembersAndTypes(std::int32_t objectId, std::string_view className,
                                                std::span<const NrbfMemberSpec> members) {
    Record(NrbfRecordType::SystemClassWithMembersAndTypes);
    ClassInfo(objectId, className, members);
    MemberTypes(members);
}

// Names and types are taken from the earlier class record whose object id is metadataId, so that
// record must come first and the values must match its members.
void NrbfWriter::ClassWithId(std::int32_t objectId, std::int32_t metadataId) {
    Record(NrbfRecordType::ClassWithId);
    Int32(objectId);
    Int32(metadataId);
}

void NrbfWriter::ObjectString(std::int32_t objectId, std::string_view value) {
    Record(NrbfRecordType::BinaryObjectString);
    Int32(objectId);
    Lps(value);
}

void NrbfWriter::ClassArray(std::int32_t objectId, std::int32_t length,
                            std::string_view elementClass, std::int32_t libraryId) {
    Record(NrbfRecordType::BinaryArray);
    Int32(objectId);
    Byte(0);   // single-dimension, no lower bound
    Int32(1);  // rank
    // Length counts elements, not records: a null run of 10 that follows covers 10 of them.
    Int32(length);
    Byte(static_cast<std::uint8_t>(NrbfBinaryType::Class));
    Lps(elementClass);
    Int32(libraryId);
}

void NrbfWriter::MemberReference(std::int32_t id) {
    Record(NrbfRecordType::MemberReference);
    Int32(id);
}

void NrbfWriter::ObjectNull() {
    Record(NrbfRecordType::ObjectNull);
}

void NrbfWriter::Nulls(std::int32_t count) {
    if (count <= 0) return;
    if (count == 1) {
        ObjectNull();
    } else if (count <= 255) {
        // The short form holds its count in one byte, so 255 is its limit; 256 would be cut to 0.
        Record(NrbfRecordType::ObjectNullMultiple256);
        Byte(static_cast<std::uint8_t>(count));
    } else {
        Record(NrbfRecordType::ObjectNullMultiple);
        Int32(count);
    }
}

void NrbfWriter::MessageEnd() {
    Record(NrbfRecordType::MessageEnd);
}

}  // namespace fd
