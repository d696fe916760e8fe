// The writer, fed graphs built through the public API: it must produce the bytes .NET's
// BinaryFormatter produced for the same objects (the reference vectors and the layouts the
// format reference spells out), and refuse graphs it cannot write.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "NrbfTestSupport.h"

namespace dusk {
namespace {

using nrbftest::Bytes;
using nrbftest::kDemoLibrary;
using nrbftest::ReadVector;

// Builds graphs through the public API and compares the written bytes with recorded streams or
// with bytes assembled by hand. Tests with a recorded vector require the whole stream to match, so
// member order, capacities and shared values must mirror the original objects exactly. The others
// use the Bytes builder for a full message, or Contains for a fragment whose ids follow from the
// order in which the writer meets objects. The final test feeds graphs that have no valid encoding
// and expects an error with no output.
constexpr const char* kTestsLibrary =
    "System.Runtime.Serialization.Formatters.Tests, Version=4.0.3.0, Culture=neutral, "
    "PublicKeyToken=9d77cc7ad39b68eb";
// Ends with a dot so that type names can be appended directly.
constexpr const char* kTestsNamespace = "System.Runtime.Serialization.Formatters.Tests.";

// Uses EXPECT because ASSERT macros need a function returning void. After a failed write the
// caller still gets result.bytes, and its own comparison fails as well.
std::vector<std::uint8_t> WriteOrFail(const NrbfGraph& graph) {
    NrbfWriteResult result = NrbfWriter::Write(graph);
    EXPECT_TRUE(result.Ok()) << result.error.ToString();
    return result.bytes;
}

// Looks for the needle as one unbroken run at any position, so a match proves the order of the
// fields but not where the record stands.
bool Contains(const std::vector<std::uint8_t>& haystack, const std::vector<std::uint8_t>& needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) !=
           haystack.end();
}

TEST(NrbfWriter, WritesTheWorkedExampleOfTheFormatReference) {
    NrbfGraph graph;
    const std::string demo(kDemoLibrary);
    const NrbfMemberType tent = NrbfMemberType::Class("Tent", demo);
    std::vector<NrbfValue> tents;
    // The tents are created before the camp that holds them. This does not show in the bytes,
    // since the writer numbers objects as it reaches them from the root.
    for (const auto& [x, y] : {std::pair{1, 2}, std::pair{3, 4}}) {
        tents.emplace_back(graph.NewClass("Tent", demo).AddInt32("x", x).AddInt32("y", y));
    }
    NrbfClass& camp = graph.NewClass("Camp", demo);
    // The list is described as grown by two Add calls, so its backing array has four slots with
    // two spare, and _version is 2. A list made with default options would give different bytes.
    camp.AddInt32("day", 7)
        .AddString("name", "Elm")
        .AddBoolean("lit", true)
        .AddObject("tents", graph.NewList(tent, tents, NrbfListOptions::GrownByAdd(2)));
    graph.SetRoot(camp);

    EXPECT_EQ(WriteOrFail(graph), ReadVector("mono_worked_example.bin"));
}

TEST(NrbfWriter, WritesAListOfIntBuiltFromACollection) {
    NrbfGraph graph;
    // Default options stand for a list constructed from a collection: the backing array is exactly
    // three long, with no spare slots.
    graph.SetRoot(graph.NewList(NrbfMemberType::Primitive(NrbfPrimitiveType::Int32),
                                {NrbfValue(5), NrbfValue(7), NrbfValue(9)}));
    EXPECT_EQ(WriteOrFail(graph), ReadVector("corefx_list_int_5_7_9.bin"));
}

TEST(NrbfWriter, WritesAnEmptyListWithSpareCapacity) {
    NrbfGraph graph;
    NrbfListOptions options;
    // Capacity is set apart from the items, so the list has size 0 while its backing array holds
    // 27 Int32 slots that still have to be written.
    options.capacity = 27;
    graph.SetRoot(graph.NewList(NrbfMemberType::Primitive(NrbfPrimitiveType::Int32), {}, options));
    EXPECT_EQ(WriteOrFail(graph), ReadVector("corefx_list_int_capacity_27.bin"));
}

TEST(NrbfWriter, WritesAListOfStringWithNullRunForTheSpareCapacity) {
    NrbfGraph graph;
    // Two Adds leave a capacity of 4, so two null strings follow Rob in the backing array and are
    // written as one run instead of two records.
    graph.SetRoot(graph.NewList(NrbfMemberType::String(), {NrbfValue("Bob"), NrbfValue("Rob")},
                                NrbfListOptions::GrownByAdd(2)));
    EXPECT_EQ(WriteOrFail(graph), ReadVector("rust_list_string.bin"));
}

TEST(NrbfWriter, DeclaresTheItemLibraryBeforeARootListOfClass) {
    NrbfGraph graph;
    const std::string point = std::string(kTestsNamespace) + "Point";
    std::vector<NrbfValue> points;
    for (const auto& [x, y] : {std::pair{1, 2}, std::pair{4, 3}}) {
        // The library is given with each item and again with the item type below. NewList itself
        // takes none, so the writer has to find it through these.
        points.emplace_back(graph.NewClass(point, kTestsLibrary).AddInt32("X", x).AddInt32("Y", y));
    }
    graph.SetRoot(graph.NewList(NrbfMemberType::Class(point, kTestsLibrary), points));
    EXPECT_EQ(WriteOrFail(graph), ReadVector("corefx_list_point.bin"));
}

TEST(NrbfWriter, WritesEnumsInPlaceWithNegativeIdsAndReusedMetadata) {
    NrbfGraph graph;
    const std::string colors = std::string(kTestsNamespace) + "Colors";
    // .NET's name for a closed generic type: the argument count after the backquote, then the
    // argument's full name and library in double brackets.
    const std::string tree =
        std::string(kTestsNamespace) + "Tree`1[[" + colors + ", " + kTestsLibrary + "]]";
    NrbfClass* next = nullptr;
    // Each node becomes the right child of the one made after it, so the finished root is Red with
    // Blue to its right and Green to the right of Blue.
    for (const std::int32_t color : {3, 4, 0}) {  // Green, Blue, Red: built from the leaf up
        NrbfClass& node = graph.NewClass(tree, kTestsLibrary);
        node.AddObject("<Value>k__BackingField", graph.NewEnum(colors, kTestsLibrary, color))
            .AddNull("<Left>k__BackingField", NrbfMemberType::Class(tree, kTestsLibrary));
        if (next) {
            node.AddObject("<Right>k__BackingField", *next);
        } else {
            // The leaf needs a typed null where the others have a node, so that the three nodes
            // agree on member names, order and types and can share one class description.
            node.AddNull("<Right>k__BackingField", NrbfMemberType::Class(tree, kTestsLibrary));
        }
        // Keeps the address of a node while more nodes are created, which relies on NewClass
        // leaving earlier objects where they are.
        next = &node;
    }
    graph.SetRoot(*next);
    EXPECT_EQ(WriteOrFail(graph), ReadVector("corefx_tree_of_enum.bin"));
}

TEST(NrbfWriter, ReferencesSharedStringsAndObjectsByTheirFirstId) {
    NrbfGraph graph;
    const std::string sealed = std::string(kTestsNamespace) + "SealedObjectWithIntStringFields";
    // The explicit return type matters: without it the lambda would return a copy of the class
    // instead of a reference to the one in the graph.
    auto newSealed = [&]() -> NrbfClass& {
        return graph.NewClass(sealed, kTestsLibrary)
            .AddInt32("Member1", 0)
            .AddString("Member2", std::nullopt)
            .AddString("Member3", std::nullopt);
    };
    NrbfClass& x = newSealed();
    NrbfClass& other = newSealed();
    // Sharing comes from adding the same NrbfValue twice. hello serves Member2 and _member3, and
    // helloWorld serves str1 and str4 with two other strings between them.
    const NrbfValue hello("hello");
    const NrbfValue helloWorld("hello < world");
    NrbfClass& root = graph.NewClass(
        std::string(kTestsNamespace) + "ObjectWithIntStringUShortUIntULongAndCustomObjectFields",
        kTestsLibrary);
    // Member4 and Member4shared both hold x, while Member5 holds an equal but separate object that
    // needs an id of its own.
    root.AddInt32("Member1", 10)
        .AddString("Member2", hello)
        .AddString("_member3", hello)
        .AddObject("Member4", x)
        .AddObject("Member4shared", x)
        .AddObject("Member5", other)
        .AddString("Member6", "Hello World")
        .AddString("str1", helloWorld)
        .AddString("str2", "<")
        .AddString("str3", "< world")
        .AddString("str4", helloWorld)
        .AddUInt16("u16", 0xFFFF)
        .AddUInt32("u32", 0xFFFFFFFFu)
        .AddUInt64("u64", ~std::uint64_t{0});
    graph.SetRoot(root);
    EXPECT_EQ(WriteOrFail(graph), ReadVector("corefx_shared_references.bin"));
}

TEST(NrbfWriter, WritesEveryPrimitiveMemberType) {
    NrbfGraph graph;
    NrbfClass& primitives = graph.NewClass(
        "TestData.Primitives", "Program, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    // Names, order and values have to mirror the recorded object. Negative numbers are written in
    // two's complement, low byte first: -30754 is 0x87DE and gives DE 87.
    primitives.AddBoolean("bool_v", true)
        .AddByte("byte_v", 75)
        .AddSByte("sbyte_v", -39)
        .AddInt16("short_v", -30754)
        .AddUInt16("ushort_v", 61937)
        .AddInt32("int_v", -2019964829)
        .AddUInt32("uint_v", 4082738291u)
        .AddInt64("long_v", -9122372936854775843)
        .AddUInt64("ulong_v", 17446744973709521615ull)
        .AddSingle("float_v", 745.01f)
        .AddDouble("double_v", 829.0192)
        .AddDecimal("decimal_v", {"4310865659943.575646355933126"})
        .AddDateTime("datetime_v", {1010101010, NrbfDateTimeKind::Local})
        .AddTimeSpan("timespan_v", {324161010});
    graph.SetRoot(primitives);
    EXPECT_EQ(WriteOrFail(graph), ReadVector("tvarney_primitives.bin"));
}

TEST(NrbfWriter, WritesADateTimeArrayWithTheKindInTheTopBits) {
    NrbfGraph graph;
    NrbfArray& dates = graph.NewArray(NrbfMemberType::Primitive(NrbfPrimitiveType::DateTime));
    // The three values lie one day (864,000,000,000 ticks) apart and carry different kinds, so
    // both a wrong order and a wrong kind change the bytes.
    dates.Add(NrbfDateTime{627950016000000000, NrbfDateTimeKind::Local})
        .Add(NrbfDateTime{627950880000000000, NrbfDateTimeKind::Utc})
        .Add(NrbfDateTime{627951744000000000, NrbfDateTimeKind::Unspecified});
    graph.SetRoot(dates);
    EXPECT_EQ(WriteOrFail(graph), ReadVector("corefx_datetime_array_kinds.bin"));
}

TEST(NrbfWriter, CollapsesNullItemsIntoRuns) {
    struct Case {
        std::size_t nulls;
        std::vector<std::uint8_t> items;
    };
    // Covers both sides of each switch: one null is a single 0x0A, 2 to 255 nulls are 0x0D with a
    // one-byte count, and from 256 on it is 0x0E with a four-byte count. 300 is 0x012C and so ends
    // in 2C 01 00 00.
    const Case cases[] = {
        {1, {0x0a}},
        {2, {0x0d, 0x02}},
        {200, {0x0d, 0xc8}},
        {255, {0x0d, 0xff}},
        {256, {0x0e, 0x00, 0x01, 0x00, 0x00}},
        {300, {0x0e, 0x2c, 0x01, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        NrbfGraph graph;
        NrbfArray& objects = graph.NewArray(NrbfMemberType::Object());
        // resize() adds default-constructed values, which are null.
        objects.MutableItems().resize(c.nulls);
        graph.SetRoot(objects);
        // Header, array record 16 with id 1 and the full length; the runs shorten the items but
        // not this count. The end byte 0x0B follows the items.
        std::vector<std::uint8_t> expected =
            Bytes().Header().U8(16).I32(1).I32(static_cast<std::int32_t>(c.nulls)).data;
        expected.insert(expected.end(), c.items.begin(), c.items.end());
        expected.push_back(0x0b);
        EXPECT_EQ(WriteOrFail(graph), expected) << c.nulls << " nulls";
    }
    NrbfGraph graph;
    NrbfArray& objects = graph.NewArray(NrbfMemberType::Object());
    // The 300 case once more, this time against a recorded stream instead of hand-made bytes.
    objects.MutableItems().resize(300);
    graph.SetRoot(objects);
    EXPECT_EQ(WriteOrFail(graph), ReadVector("corefx_object_array_300_nulls.bin"));
}

TEST(NrbfWriter, WritesTheEnumMembersOfTheFormatReference) {
    NrbfGraph graph;
    const std::string demo(kDemoLibrary);
    NrbfClass& holder = graph.NewClass("Holder", demo);
    holder.AddObject("a", graph.NewEnum("Mood", demo, 2))
        .AddObject("b", graph.NewEnum("Mood", demo, 1));
    graph.SetRoot(holder);
    // In the first fragment the two closing 2s are different things: the library id, then the
    // value of the enum. The 0x00, 0x08 pair before them marks one primitive member of type Int32.
    const std::vector<std::uint8_t> bytes = WriteOrFail(graph);
    // Root 1, library 2, so the enums take -3 and -4.
    const std::vector<std::uint8_t> first = Bytes()
                                                .U8(5)
                                                .I32(-3)
                                                .Str("Mood")
                                                .I32(1)
                                                .Str("value__")
                                                .Raw({0x00, 0x08})
                                                .I32(2)
                                                .I32(2)
                                                .data;
    // The second enum repeats no names: record 1, its own id -4, the id -3 of the enum whose
    // description it reuses, and the value 1.
    const std::vector<std::uint8_t> second = Bytes().U8(1).I32(-4).I32(-3).I32(1).data;
    EXPECT_TRUE(Contains(bytes, first));
    EXPECT_TRUE(Contains(bytes, second));
}

TEST(NrbfWriter, WritesTheSnippetsOfTheFormatReference) {
    NrbfGraph graph;
    NrbfClass& holder = graph.NewClass("Holder", std::string(kDemoLibrary));
    NrbfArray& ints = graph.NewArray(NrbfMemberType::Primitive(NrbfPrimitiveType::Int32));
    for (std::int32_t i = 1; i <= 5; ++i) ints.Add(i);
    holder.Add("boxed", NrbfMemberType::Object(), std::int32_t{42})
        .AddString("empty", std::string())
        .AddArray("ints", ints);
    graph.SetRoot(holder);
    const std::vector<std::uint8_t> bytes = WriteOrFail(graph);
    // Record 8, type code 8 for Int32, then 42 as four bytes. A boxed primitive takes no id, which
    // is why the string below gets 3, right after root 1 and library 2.
    EXPECT_TRUE(Contains(bytes, {0x08, 0x08, 0x2a, 0x00, 0x00, 0x00})) << "42 in an object member";
    // An empty string is still an object with an id, followed by a zero length byte.
    EXPECT_TRUE(Contains(bytes, {0x06, 0x03, 0x00, 0x00, 0x00, 0x00})) << "empty string, id 3";
    // Record 0x0F with id 4, length 5 and element type 8; the items follow as bare four-byte
    // numbers.
    EXPECT_TRUE(Contains(bytes, Bytes()
                                    .Raw({0x0f, 0x04, 0, 0, 0, 0x05, 0, 0, 0, 0x08})
                                    .I32(1)
                                    .I32(2)
                                    .I32(3)
                                    .I32(4)
                                    .I32(5)
                                    .data))
        << "new int[] {1,2,3,4,5}";
}

TEST(NrbfWriter, WritesLongNamesWithMultiByteLengths) {
    struct Case {
        std::size_t length;
        std::vector<std::uint8_t> prefix;
    };
    // Each prefix byte holds 7 bits, lowest first, with 0x80 set while more follow. For 300 the
    // low bits are 0x2C, giving 0xAC, and 300 >> 7 = 2 gives 0x02. The lengths 127, 128 and 16384
    // sit where the prefix reaches or passes a size limit.
    const Case cases[] = {{59, {0x3b}},        {127, {0x7f}},       {128, {0x80, 0x01}},
                          {222, {0xde, 0x01}}, {300, {0xac, 0x02}}, {16384, {0x80, 0x80, 0x01}}};
    for (const Case& c : cases) {
        NrbfGraph graph;
        const std::string name(c.length, 'N');
        // Without a library the class is written as record 4, which carries no library id, so the
        // tail is only a member count of 0 and the end byte.
        graph.SetRoot(graph.NewClass(name));
        std::vector<std::uint8_t> expected = Bytes().Header().U8(4).I32(1).data;
        expected.insert(expected.end(), c.prefix.begin(), c.prefix.end());
        expected.insert(expected.end(), name.begin(), name.end());
        const std::vector<std::uint8_t> tail = Bytes().I32(0).End().data;
        expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(WriteOrFail(graph), expected) << c.length;
    }
    // The type name of a list of strings is the longest that still fits a one-byte prefix.
    EXPECT_EQ(NrbfMemberType::ListTypeName(NrbfMemberType::String()).size(), 127u);
}

TEST(NrbfWriter, EncodesTheDateTimeKindInTheTwoHighestBits) {
    const std::int64_t ticks = 638515782000000000;  // 2024-05-17 21:30
    // Ticks fill the low 62 bits and the kind the two above. These ticks start with 0x08DC; Utc
    // adds 0x40 to the top byte, making 0x48DC, and Local adds 0x80, making 0x88DC.
    EXPECT_EQ((NrbfDateTime{ticks, NrbfDateTimeKind::Local}.ToRaw()), 0x88dc76b881973c00ull);
    EXPECT_EQ((NrbfDateTime{ticks, NrbfDateTimeKind::Utc}.ToRaw()) >> 48, 0x48dcull);
    EXPECT_EQ((NrbfDateTime{ticks, NrbfDateTimeKind::Unspecified}.ToRaw()) >> 48, 0x08dcull);

    NrbfGraph graph;
    graph.SetRoot(graph.NewClass("Stamp", std::string(kDemoLibrary))
                      .AddDateTime("at", {ticks, NrbfDateTimeKind::Local}));
    // The raw value checked above, low byte first.
    EXPECT_TRUE(Contains(WriteOrFail(graph), {0x00, 0x3c, 0x97, 0x81, 0xb8, 0x76, 0xdc, 0x88}));
}

TEST(NrbfWriter, CountsAnIdForARepeatedReferenceLikeDotNet) {
    // .NET's ObjectWriter answers the object looked up last from a cache; any other repeated
    // look-up still advances its counter, so the next new object skips a number.
    NrbfGraph graph;
    const std::string demo(kDemoLibrary);
    NrbfClass& a = graph.NewClass("Leaf", demo);
    NrbfClass& b = graph.NewClass("Leaf", demo);
    NrbfClass& c = graph.NewClass("Leaf", demo);
    NrbfClass& root = graph.NewClass("Node", demo);
    // The member order is what is being tested. With back moved ahead of second, each repeat of
    // the first leaf would follow directly on itself and cost no number, and the last leaf would
    // get 5 instead of 6.
    root.AddObject("first", a)
        .AddObject("again", a)
        .AddObject("second", b)
        .AddObject("back", a)
        .AddObject("third", c);
    graph.SetRoot(root);
    const std::vector<std::uint8_t> bytes = WriteOrFail(graph);
    // Root 1, library 2, a 3 (met again at once: cached), b 4, a again (counts 5), c 6.
    const std::vector<std::uint8_t> members =
        Bytes().U8(9).I32(3).U8(9).I32(3).U8(9).I32(4).U8(9).I32(3).U8(9).I32(6).data;
    // The five references form one unbroken run because the leaves themselves are written after
    // the root's members and not in place.
    EXPECT_TRUE(Contains(bytes, members));
}

TEST(NrbfWriter, WritesAStringRootAsItsOwnRecord) {
    NrbfGraph graph;
    graph.SetRoot("root text");
    const std::vector<std::uint8_t> bytes = WriteOrFail(graph);
    // A string root needs no class or library: record 6 with id 1 stands directly between header
    // and end byte.
    EXPECT_EQ(bytes, Bytes().Header().U8(6).I32(1).Str("root text").End().data);
    const NrbfReadResult read = NrbfReader::Read(bytes);
    ASSERT_TRUE(read.Ok()) << read.error.ToString();
    EXPECT_EQ(*read.Root().AsString(), "root text");
}

// Each case builds a graph with one fault, and the writer must report InvalidGraph with a message
// and return no bytes.
TEST(NrbfWriter, RefusesGraphsItCannotWrite) {
    struct Case {
        const char* what;
        // A plain function pointer, so the builders cannot capture anything and get the graph as
        // their argument.
        void (*build)(NrbfGraph&);
    };
    const Case cases[] = {
        {"null root", [](NrbfGraph&) {}},
        {"primitive root", [](NrbfGraph& g) { g.SetRoot(std::int32_t{5}); }},
        {"string in an Int32 member",
         [](NrbfGraph& g) {
             g.SetRoot(g.NewClass("C").Add("n", NrbfMemberType::Primitive(NrbfPrimitiveType::Int32),
                                           "five"));
         }},
        {"null in a Boolean member",
         [](NrbfGraph& g) {
             g.SetRoot(g.NewClass("C").AddNull(
                 "b", NrbfMemberType::Primitive(NrbfPrimitiveType::Boolean)));
         }},
        {"class in a String member",
         [](NrbfGraph& g) {
             NrbfClass& c = g.NewClass("C");
             c.Add("s", NrbfMemberType::String(), NrbfValue(g.NewClass("D")));
             g.SetRoot(c);
         }},
        {"string array in an Int32[] member",
         [](NrbfGraph& g) {
             NrbfClass& c = g.NewClass("C");
             c.Add("a", NrbfMemberType::PrimitiveArray(NrbfPrimitiveType::Int32),
                   NrbfValue(g.NewArray(NrbfMemberType::String())));
             g.SetRoot(c);
         }},
        {"null in an Int32 array",
         [](NrbfGraph& g) {
             NrbfArray& a = g.NewArray(NrbfMemberType::Primitive(NrbfPrimitiveType::Int32));
             // Items of a primitive array are stored as bare values, which leaves no way to mark
             // one as null.
             a.Add(NrbfValue());
             g.SetRoot(a);
         }},
        {"bad decimal text",
         [](NrbfGraph& g) { g.SetRoot(g.NewClass("C").AddDecimal("d", {"1e5"})); }},
        {"DateTime past year 9999",
         [](NrbfGraph& g) {
             // One tick past the limit; kMaxTicks itself is a legal value and is used in the
             // round-trip test.
             g.SetRoot(g.NewClass("C").AddDateTime("t", {NrbfDateTime::kMaxTicks + 1}));
         }},
        {"surrogate Char", [](NrbfGraph& g) { g.SetRoot(g.NewClass("C").AddChar("c", {0xD800})); }},
        {"Class type without library",
         [](NrbfGraph& g) {
             g.SetRoot(g.NewClass("C").AddNull("x", NrbfMemberType::Class("X", "")));
         }},
        {"inline value containing itself",
         [](NrbfGraph& g) {
             NrbfClass& loop = g.NewClass("Loop", std::string(kDemoLibrary));
             // An inline value is written inside its holder, so one that contains itself would
             // never end. Ordinary objects may form cycles because they are written as references.
             loop.SetInlineValue(true);
             loop.AddObject("self", loop);
             g.SetRoot(g.NewClass("Holder", std::string(kDemoLibrary)).AddObject("loop", loop));
         }},
        {"rectangular lengths that do not match the items",
         [](NrbfGraph& g) {
             NrbfArray& a = g.NewArray(NrbfMemberType::Primitive(NrbfPrimitiveType::Int32));
             // 2 * 2 calls for four items, but only three are added.
             a.SetShape(NrbfArrayShape::Rectangular, {2, 2});
             a.Add(1).Add(2).Add(3);
             g.SetRoot(a);
         }},
    };
    for (const Case& c : cases) {
        // A new graph for each case, so nothing from an earlier one can cause or hide the error.
        NrbfGraph graph;
        c.build(graph);
        const NrbfWriteResult result = NrbfWriter::Write(graph);
        EXPECT_FALSE(result.Ok()) << c.what;
        EXPECT_EQ(result.error.code, NrbfErrorCode::InvalidGraph) << c.what;
        EXPECT_FALSE(result.error.message.empty()) << c.what;
        // Nothing written before the error was found may reach the caller.
        EXPECT_TRUE(result.bytes.empty()) << c.what;
    }
}

}  // namespace
}  // namespace dusk
