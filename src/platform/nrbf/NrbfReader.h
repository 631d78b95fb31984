// Parses a whole MS-NRBF stream into an NrbfGraph, treating the bytes as untrusted.
//
//   auto graph = NrbfReader::Read(bytes, NrbfReader::AllowClasses({"GameCurrency"}));
//
// The reader creates objects only of the classes the filter allows; checks every count and
// length against the bytes that remain before it allocates (array storage grows with the
// bytes read, never with a declared length); accepts object and library ids only when non-zero
// and unique; accepts library and metadata ids only of records read earlier; resolves every
// member reference by the end of the stream; refuses cycles and anything after the message
// end; and keeps its own work list instead of recursing, so nesting depth costs heap, not
// stack. Every failure is an NrbfError with the byte offset of the fault.
//
// Supported: the header, libraries, class records with member types (system and user),
// class with id, object strings, single-dimension binary arrays, member references, object
// nulls and null runs, message end. Other record types are refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory_resource>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/nrbf/NrbfGraph.h"

namespace fd {

class NrbfReader {
  public:
    // Decides whether a class record may create objects. libraryName is empty for a system
    // class (one without a library).
    using ClassFilter =
        std::function<bool(std::string_view className, std::string_view libraryName)>;

    // Throws NrbfError.
    static NrbfGraph Read(std::span<const std::uint8_t> bytes, const ClassFilter& allow,
                          std::pmr::memory_resource* memory = std::pmr::get_default_resource());

    // A filter allowing exactly these class names, from any library.
    static ClassFilter AllowClasses(std::vector<std::string> names);

    // Whether the bytes are strict UTF-8 (no overlong forms, no surrogates, nothing above
    // U+10FFFF), as the reader requires of every name and string.
    static bool IsValidUtf8(std::span<const std::uint8_t> bytes);

    // The length prefix of a string at the start of `bytes`: one to five bytes of seven bits
    // each, low bits first, for a length below 2^31.
    struct LengthPrefix {
        enum class Fault : std::uint8_t { None, Cut, SixthByte, TooLong };
        Fault fault = Fault::None;
        std::size_t size = 0;  // bytes read, up to the fault
        std::uint32_t length = 0;
    };
    static LengthPrefix ReadLengthPrefix(std::span<const std::uint8_t> bytes);

  private:
    // An object being read. A class fills its slots in the graph directly; an array of
    // objects gathers its values at the end of pending_ (from pendingStart on) until it ends,
    // because the objects inside it take their own slots meanwhile.
    struct Frame {
        std::uint32_t objectIndex = 0;
        std::uint32_t expected = 0;  // members of the class, or elements of the array
        std::uint32_t filled = 0;
        std::uint32_t pendingStart = 0;
        bool isArray = false;
        bool direct = false;  // an array of primitives: its values go straight into the graph
    };

    NrbfReader(std::span<const std::uint8_t> bytes, const ClassFilter& allow,
               std::pmr::memory_resource* memory);

    NrbfGraph Parse();
    void ReadHeader();
    void ReadTopLevelRecord();
    void ReadMember(std::size_t frame);
    void ReadElement(std::size_t frame);
    // Reads a value record into the frame; remaining is how many elements a null run may cover
    // (0 where null runs are not allowed).
    void ReadValueRecord(std::size_t frame, std::uint32_t remaining);
    void ReadObjectRecord(std::uint8_t type, std::size_t at);
    void ReadLibrary();
    void ReadClassRecord(std::uint8_t type, std::size_t at);
    void ReadClassWithId(std::size_t at);
    void ReadString(std::size_t at);
    void ReadArray(std::size_t at);
    NrbfTypeInfo ReadTypeInfo(NrbfBinaryType type);
    NrbfValue ReadPrimitive(NrbfPrimitive type);
    void Store(std::size_t frame, NrbfValue v, std::uint32_t covers);
    void FinishFrame();
    void PushFrame(std::uint32_t objectIndex, bool isArray, std::uint32_t expected);
    std::uint32_t AddObject(NrbfObject object);
    void IndexIds();
    // Returns whether the graph may hold a cycle.
    bool ResolveReferences();
    void RefuseCycles() const;

    void CheckNewId(std::int32_t id, std::size_t at, const char* what);
    void CheckLibrary(std::int32_t libraryId, std::size_t at);
    [[noreturn]] void Fail(std::size_t at, const std::string& message) const;
    void Need(std::size_t n, const char* what) const;
    std::size_t Remaining() const { return bytes_.size() - pos_; }
    std::uint8_t U8(const char* what);
    std::int32_t I32(const char* what);
    NrbfText Lps(const char* what);

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    const ClassFilter& allow_;
    std::pmr::memory_resource* memory_;
    NrbfGraph graph_;
    std::int32_t rootId_ = 0;
    std::pmr::vector<Frame> frames_;
    std::pmr::vector<NrbfValue> pending_;
    std::pmr::unordered_map<std::int32_t, std::uint32_t> libraryIndex_;
    // Objects whose record described their class: what a class with id may refer to.
    std::pmr::unordered_map<std::int32_t, std::uint32_t> metadata_;
};

}  // namespace fd
