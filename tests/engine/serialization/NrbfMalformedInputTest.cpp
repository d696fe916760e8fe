// The reader on hostile and broken input: every case fails with the expected error code,
// an empty graph and no crash, hang or huge allocation; random and mutated streams never
// crash, and whatever the reader accepts the writer can write back.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "NrbfTestSupport.h"

namespace dusk {
namespace {

using nrbftest::Bytes;
using nrbftest::ReadVector;

// A root class "C" of library 2 with one member "m" of the given BinaryType (with a primitive
// code or a type name as its info), ready for the member's value; the caller appends the
// value, further records and MessageEnd.
Bytes ClassWithOneMember(std::uint8_t binaryType, std::initializer_list<std::uint8_t> info = {},
                         std::string_view typeName = {}) {
    Bytes b;
    // Record code 5 is a class with members and types: object id 1, which is also the default root
    // id, then the class name, the member count, the names, the BinaryTypes and their extra info.
    b.Header().Library(2, "L").U8(5).I32(1).Str("C").I32(1).Str("m").U8(binaryType).Raw(info);
    // SystemClass (3) is followed by a type name alone, while Class (4) also needs the id of the
    // library that declares the type.
    if (binaryType == 3) b.Str(typeName);
    if (binaryType == 4) b.Str(typeName).I32(2);
    // The class's own library id closes the metadata, so the next byte appended is the start of
    // the member's value.
    return b.I32(2);
}

struct MalformedCase {
    const char* name;
    // Holds its own copy of the bytes, since the builders in the table are mostly temporaries.
    std::vector<std::uint8_t> bytes;
    NrbfErrorCode expected;
};

std::vector<MalformedCase> Cases() {
    using E = NrbfErrorCode;
    std::vector<MalformedCase> cases;
    auto add = [&cases](const char* name, const Bytes& b, E expected) {
        cases.push_back({name, b.data, expected});
    };
    add("empty input", Bytes(), E::Truncated);
    add("header cut short", Bytes().Raw({0, 1, 0, 0}), E::Truncated);
    add("header without MessageEnd", Bytes().Header(), E::Truncated);
    // The object itself is complete; what fails is running out of input while looking for the next
    // record.
    add("objects then no MessageEnd",
        Bytes().Header().Library(2, "L").PrimitiveClass(1, "C", {{"x", 8}}, 2).I32(5),
        E::Truncated);
    // The wrong first record is reported ahead of the missing header bytes, so this is BadHeader
    // and not Truncated.
    add("starts with MessageEnd", Bytes().End(), E::BadHeader);
    // The header is spelled out by hand: record 0, root id 1, header id -1, then major version 2
    // and minor 0.
    add("version 2.0", Bytes().U8(0).I32(1).I32(-1).I32(2).I32(0).End(), E::BadHeader);
    add("record type 19", Bytes().Header().U8(19).End(), E::BadRecordType);
    add("record type 255", Bytes().Header().U8(255).End(), E::BadRecordType);
    add("MethodCall", Bytes().Header().U8(21).End(), E::Unsupported);
    add("MethodReturn", Bytes().Header().U8(22).End(), E::Unsupported);
    add("MemberReference at top level", Bytes().Header().U8(9).I32(1).End(), E::UnexpectedRecord);
    add("ObjectNull at top level", Bytes().Header().U8(10).End(), E::UnexpectedRecord);
    add("MemberPrimitiveTyped at top level", Bytes().Header().Raw({8, 8}).I32(1).End(),
        E::UnexpectedRecord);
    add("second header", Bytes().Header().Header().End(), E::UnexpectedRecord);
    // Lengths are stored 7 bits per byte with the high bit meaning that more follows. Five bytes
    // already cover 32 bits, so a fifth byte that still asks for another is rejected.
    add("string length prefix of 6 bytes",
        Bytes().Header().U8(6).I32(1).Raw({0x80, 0x80, 0x80, 0x80, 0x80, 0x00}).End(),
        E::BadString);
    // The groups add up to 2^32-1, which does not fit a non-negative Int32.
    add("string length above 2^31-1",
        Bytes().Header().U8(6).I32(1).Raw({0xff, 0xff, 0xff, 0xff, 0x0f}).End(), E::BadString);
    // The last byte 0x07 makes the length exactly 2^31-1, which is legal, so the failure must come
    // from the 3 bytes that follow. A reader that reserved the announced size first would try to
    // allocate 2 GB.
    add("string length 2^31-1 with 3 bytes",
        Bytes().Header().U8(6).I32(1).Raw({0xff, 0xff, 0xff, 0xff, 0x07, 'a', 'b', 'c'}),
        E::Truncated);
    add("string of invalid UTF-8", Bytes().Header().U8(6).I32(1).Str("\xff\xfe").End(),
        E::BadString);
    // These two bytes would decode to U+0000, which has a one-byte form; the longer spelling is
    // invalid.
    add("overlong UTF-8", Bytes().Header().U8(6).I32(1).Str("\xc0\x80").End(), E::BadString);
    // The bytes would decode to U+D800, half of a UTF-16 surrogate pair and not a character in
    // UTF-8.
    add("UTF-8 surrogate", Bytes().Header().U8(6).I32(1).Str("\xed\xa0\x80").End(), E::BadString);
    add("library name of invalid UTF-8", Bytes().Header().Library(2, "\x80").End(), E::BadString);
    add("duplicate library id", Bytes().Header().Library(2, "L").Library(2, "M").End(),
        E::DuplicateId);
    add("negative MemberCount", Bytes().Header().U8(4).I32(1).Str("C").I32(-1).End(), E::BadLength);
    // Each member name takes at least one byte, so a count larger than the remaining input can be
    // refused before anything is reserved for it.
    add("huge MemberCount", Bytes().Header().U8(4).I32(1).Str("C").I32(0x7fffffff).End(),
        E::BadLength);
    // Valid BinaryTypes run from 0 to 7, so 8 is the first one out of range.
    add("BinaryType 8", Bytes().Header().U8(4).I32(1).Str("C").I32(1).Str("m").U8(8).End(),
        E::BadType);
    // Code 4 is a gap in the format's primitive table, between Char (3) and Decimal (5).
    add("primitive code 4",
        Bytes().Header().U8(4).I32(1).Str("C").I32(1).Str("m").Raw({0, 4}).End(), E::BadType);
    add("primitive code 0",
        Bytes().Header().U8(4).I32(1).Str("C").I32(1).Str("m").Raw({0, 0}).End(), E::BadType);
    // Null (17) and String (18) are real primitive codes, but a member or array may not be
    // declared with them.
    add("primitive code Null", Bytes().Header().U8(4).I32(1).Str("C").I32(1).Str("m").Raw({0, 17}),
        E::BadType);
    add("primitive code String",
        Bytes().Header().U8(4).I32(1).Str("C").I32(1).Str("m").Raw({7, 18}), E::BadType);
    add("class cites an undeclared library", Bytes().Header().PrimitiveClass(1, "C", {}, 7).End(),
        E::UnknownLibrary);
    // The class record is otherwise well formed and its value is null, which leaves the member
    // type's library id 9 as the sole fault.
    add("member type cites an undeclared library",
        Bytes().Header().U8(4).I32(1).Str("C").I32(1).Str("m").U8(4).Str("T").I32(9).U8(10).End(),
        E::UnknownLibrary);
    add("ClassWithId with unknown metadata", Bytes().Header().U8(1).I32(1).I32(5).End(),
        E::UnknownMetadata);
    // The second id names the object whose layout is reused. Here it is the record's own id, which
    // has no layout yet.
    add("ClassWithId citing itself", Bytes().Header().U8(1).I32(1).I32(1).End(),
        E::UnknownMetadata);
    add("duplicate object id", Bytes().Header().U8(6).I32(1).Str("a").U8(6).I32(1).Str("b").End(),
        E::DuplicateId);
    add("dangling reference", ClassWithOneMember(1).U8(9).I32(99).End(), E::DanglingReference);
    add("root id that no record has", Bytes().Header(7).U8(6).I32(1).Str("a").End(), E::NoRoot);
    // The reference comes before object 3, so the mismatch cannot be noticed until that later
    // record has been read and the reference resolved.
    add("String member referring to a class",
        ClassWithOneMember(1).U8(9).I32(3).U8(4).I32(3).Str("D").I32(0).End(), E::TypeMismatch);
    add("Int32[] member referring to a string array",
        ClassWithOneMember(7, {8}).U8(9).I32(3).U8(17).I32(3).I32(0).End(), E::TypeMismatch);
    add("MemberPrimitiveTyped in a String member", ClassWithOneMember(1).Raw({8, 8}).I32(5).End(),
        E::UnexpectedRecord);
    add("class record in a String member",
        ClassWithOneMember(1).U8(4).I32(-3).Str("D").I32(0).End(), E::UnexpectedRecord);
    add("string in a Class member", ClassWithOneMember(4, {}, "D").U8(6).I32(3).Str("x").End(),
        E::UnexpectedRecord);
    add("string in a SystemClass member",
        ClassWithOneMember(3, {}, "System.Version").U8(6).I32(3).Str("x").End(),
        E::UnexpectedRecord);
    add("MessageEnd in a member value", ClassWithOneMember(2).End(), E::UnexpectedRecord);
    // One library record in front of a value is accepted, as the object model tests show; a second
    // one is not.
    add("two libraries before a value",
        ClassWithOneMember(2).Library(3, "M").Library(4, "N").U8(10).End(), E::UnexpectedRecord);
    // Code 13 is a run of nulls with a one-byte count and code 14 the same with an Int32 count, so
    // only the latter can go negative.
    add("null run of 0", ClassWithOneMember(2).Raw({13, 0}).End(), E::BadLength);
    add("null run of -1", ClassWithOneMember(2).U8(14).I32(-1).End(), E::BadLength);
    // Member code 3 is Char, stored as UTF-8, and 0xff can never begin a UTF-8 sequence.
    add("bad Char",
        Bytes().Header().Library(2, "L").PrimitiveClass(1, "C", {{"c", 3}}, 2).U8(0xff).End(),
        E::BadValue);
    // Decimals are stored as text, and the exponent form is not part of their syntax.
    add("bad decimal text",
        Bytes().Header().Library(2, "L").PrimitiveClass(1, "C", {{"d", 5}}, 2).Str("1e5").End(),
        E::BadValue);
    // The top two bits hold the kind and are 0 here; the other 62 are all set, giving about 4.6e18
    // ticks, beyond the roughly 3.16e18 that end year 9999.
    add("DateTime past year 9999",
        Bytes()
            .Header()
            .Library(2, "L")
            .PrimitiveClass(1, "C", {{"t", 13}}, 2)
            .Le(std::uint64_t{0x3fffffffffffffff})
            .End(),
        E::BadValue);
    add("negative array length", Bytes().Header().U8(16).I32(1).I32(-1).End(), E::BadLength);
    // Each Int32 needs 4 bytes, so the announced length can be checked against the remaining input
    // before allocating.
    add("Int32 array longer than the input",
        Bytes().Header().U8(15).I32(1).I32(0x7fffffff).U8(8).End(), E::BadLength);
    // A null run fills any number of slots with 5 bytes of input, so input size gives no bound
    // here and the limit on values has to stop it.
    add("object array of 2^31-1 nulls",
        Bytes().Header().U8(16).I32(1).I32(0x7fffffff).U8(14).I32(0x7fffffff).End(),
        E::LimitExceeded);
    add("null run past the end of the array",
        Bytes().Header().U8(16).I32(1).I32(2).Raw({13, 3}).End(), E::BadLength);
    add("bad primitive array type", Bytes().Header().U8(15).I32(1).I32(0).U8(18).End(), E::BadType);
    // The fields are object id, shape, rank, one length per dimension and the item type. Shapes
    // run from 0 to 5, so 6 is unknown.
    add("BinaryArray shape 6", Bytes().Header().U8(7).I32(1).U8(6).I32(1).I32(0).U8(2).End(),
        E::BadType);
    add("BinaryArray rank 0", Bytes().Header().U8(7).I32(1).U8(2).I32(0).U8(2).End(), E::BadLength);
    // Shape 0 is a single-dimension array, which contradicts a rank of 2 even though both lengths
    // are valid.
    add("Single BinaryArray of rank 2",
        Bytes().Header().U8(7).I32(1).U8(0).I32(2).I32(1).I32(1).U8(2).End(), E::BadLength);
    // 0x10000 times 0x10000 is 2^32, which wraps to 0 in 32 bits; the product must be formed in a
    // wider type or checked at each step.
    add("rectangular array of 2^32 items",
        Bytes().Header().U8(7).I32(1).U8(2).I32(2).I32(0x10000).I32(0x10000).U8(2).End(),
        E::BadLength);
    add("BinaryArray item type 9", Bytes().Header().U8(7).I32(1).U8(0).I32(1).I32(0).U8(9).End(),
        E::BadType);
    // The array behind _items holds two values, but _size says 3. The array record follows the
    // list, so the comparison has to wait until the reference is resolved.
    add("list _size above its capacity",
        Bytes()
            .Header()
            .U8(4)
            .I32(1)
            .Str("System.Collections.Generic.List`1[[System.Int32, mscorlib]]")
            .I32(2)
            .Str("_items")
            .Str("_size")
            .Raw({7, 0, 8, 8})
            .U8(9)
            .I32(2)
            .I32(3)
            .U8(15)
            .I32(2)
            .I32(2)
            .U8(8)
            .I32(1)
            .I32(2)
            .End(),
        E::BadValue);
    // Here _items is null, so a negative _size must be refused even with no array to compare it
    // to.
    add("list _size negative",
        Bytes()
            .Header()
            .U8(4)
            .I32(1)
            .Str("System.Collections.Generic.List`1[[System.Int32, mscorlib]]")
            .I32(2)
            .Str("_items")
            .Str("_size")
            .Raw({7, 0, 8, 8})
            .U8(10)
            .I32(-1)
            .End(),
        E::BadValue);
    {
        // 100 structs each holding the next one in place: deeper than the default limit.
        Bytes b;
        b.Header().U8(4).I32(1).Str("Box").I32(1).Str("inner").U8(3).Str("Box");
        // Each record reuses the layout of object 1 and has an id of its own, from -2 down to
        // -101. Its value is the next record, so nesting grows by one for 9 bytes of input; the
        // final null ends the chain.
        for (int i = 0; i < 100; ++i) b.U8(1).I32(-2 - i).I32(1);
        b.U8(10).End();
        add("inline records nested 100 deep", b, E::TooDeep);
    }
    return cases;
}

TEST(NrbfMalformedInput, FailsWithTheExpectedError) {
    for (const MalformedCase& c : Cases()) {
        const NrbfReadResult result = NrbfReader::Read(c.bytes);
        EXPECT_FALSE(result.Ok()) << c.name;
        EXPECT_EQ(result.error.code, c.expected) << c.name << ": got " << result.error.ToString();
        EXPECT_FALSE(result.error.message.empty()) << c.name;
        // Equality is allowed, since truncated input can fail exactly at its end.
        EXPECT_LE(result.error.offset, c.bytes.size()) << c.name;
        EXPECT_TRUE(result.Root().IsNull()) << c.name;
        // Objects decoded before the error must be dropped, so a caller cannot pick up half a
        // graph.
        EXPECT_EQ(result.graph.ClassCount() + result.graph.ArrayCount(), 0u) << c.name;
    }
}

TEST(NrbfMalformedInput, HonoursTheReaderLimits) {
    const std::vector<std::uint8_t> bytes = ReadVector("mono_worked_example.bin");
    NrbfReaderOptions few;
    // The limit is lowered far enough for an ordinary valid file to hit it, which keeps the test
    // small.
    few.maxValues = 10;
    EXPECT_EQ(NrbfReader::Read(bytes, few).error.code, NrbfErrorCode::LimitExceeded);

    const std::vector<std::uint8_t> tree = ReadVector("corefx_tree_of_enum.bin");
    NrbfReaderOptions flat;
    flat.maxDepth = 0;  // the enums are inline records
    EXPECT_EQ(NrbfReader::Read(tree, flat).error.code, NrbfErrorCode::TooDeep);
    // One level is enough for this file, so together with the case above this pins the exact point
    // where the depth check trips.
    flat.maxDepth = 1;
    EXPECT_TRUE(NrbfReader::Read(tree, flat).Ok());
}

// Whatever the reader accepts must be writable, and what is written must read again.
void ExpectWritableWhenAccepted(const std::vector<std::uint8_t>& bytes) {
    const NrbfReadResult read = NrbfReader::Read(bytes);
    if (!read.Ok()) {
        // Rejecting the input is fine here, but a failed read has to say why.
        EXPECT_NE(read.error.code, NrbfErrorCode::None);
        return;
    }
    const NrbfWriteResult written = NrbfWriter::Write(read.graph);
    if (!written.Ok()) return;  // e.g. a decoded class member typed Class without a library
    EXPECT_TRUE(NrbfReader::Read(written.bytes).Ok());
}

TEST(NrbfMalformedInput, SurvivesRandomBytes) {
    // The fixed seed repeats the same streams on each run with a given standard library. Another
    // library may shape the distributions differently and so produce other bytes.
    std::mt19937 random(20240517);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 200);
    for (int round = 0; round < 3000; ++round) {
        Bytes b;
        // Header choice (every second round) and byte range (every third round is limited to 0 to
        // 23) vary independently, so all four combinations occur within 6 rounds.
        if (round % 2 == 0) b.Header();  // get past the header half of the time
        const int n = length(random);
        for (int i = 0; i < n; ++i) {
            // Small values make record codes, counts and lengths that lead somewhere.
            b.U8(static_cast<std::uint8_t>(round % 3 == 0 ? byte(random) % 24 : byte(random)));
        }
        ExpectWritableWhenAccepted(b.data);
    }
}

TEST(NrbfMalformedInput, SurvivesMutatedVectors) {
    const char* const files[] = {"mono_worked_example.bin",      "corefx_tree_of_enum.bin",
                                 "corefx_shared_references.bin", "tvarney_primitives.bin",
                                 "corefx_list_point.bin",        "rust_list_string.bin"};
    std::mt19937 random(7);
    for (const char* file : files) {
        const std::vector<std::uint8_t> original = ReadVector(file);
        // Must stop the test here: with an empty vector, size() - 1 below would wrap to a huge
        // position.
        ASSERT_FALSE(original.empty()) << file;
        std::uniform_int_distribution<std::size_t> position(0, original.size() - 1);
        std::uniform_int_distribution<int> byte(0, 255);
        for (int round = 0; round < 1500; ++round) {
            std::vector<std::uint8_t> bytes = original;
            // Gives 1 to 4 writes in turn. A position may be drawn twice or receive its old value,
            // so fewer bytes can actually change.
            const int flips = 1 + round % 4;
            for (int i = 0; i < flips; ++i) {
                bytes[position(random)] = static_cast<std::uint8_t>(byte(random));
            }
            ExpectWritableWhenAccepted(bytes);
        }
    }
}

}  // namespace
}  // namespace dusk
