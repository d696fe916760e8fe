// Writer then reader on a graph with every kind of value the codec supports: what comes back
// is what went in, sharing and cycles included, and writing it again gives the same bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "NrbfTestSupport.h"

namespace dusk {
namespace {

using nrbftest::kDemoLibrary;

// Builds one object graph through the public API, writes it to bytes and reads those bytes into a
// second graph, then checks the second against the first. BuildSample makes the graph and the
// fixture's SetUp does the write and the read, so the tests start from the reread root and only
// look values up by member name. The literals in the tests repeat those in BuildSample, so a
// changed value has to change in both places. The last test closes the circle by writing the
// reread graph and comparing bytes.
constexpr const char* kLibrary = "Sample, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null";
// At 300 characters the length no longer fits the 7 bits of a one-byte prefix, so this text
// exercises the two-byte form (0xAC 0x02).
const std::string kLongText(300, 'x');

// Builds the sample graph in `graph` and returns its root.
NrbfClass& BuildSample(NrbfGraph& graph) {
    const std::string lib(kLibrary);
    NrbfClass& child = graph.NewClass("Sample.Child", lib);
    child.AddInt32("number", 41).AddString("label", "child");
    // Same class name and library as child but different values, so the stream holds two instances
    // of one class and the tests can tell them apart by number.
    NrbfClass& other = graph.NewClass("Sample.Child", lib);
    other.AddInt32("number", 42).AddString("label", "other");

    const NrbfMemberType childType = NrbfMemberType::Class("Sample.Child", lib);
    const NrbfMemberType int32 = NrbfMemberType::Primitive(NrbfPrimitiveType::Int32);
    std::vector<NrbfValue> children = {NrbfValue(child), NrbfValue(), NrbfValue(other)};

    // This one array is used three times, as the root's intArray and as items 0 and 2 of jagged,
    // so it has to come back as a single shared instance.
    NrbfArray& ints = graph.NewArray(int32);
    ints.Add(-1).Add(0).Add(1);
    NrbfArray& strings = graph.NewArray(NrbfMemberType::String());
    // Two nulls in a row make a run, and the empty string after them must not be mistaken for a
    // third null.
    strings.Add("a").Add(NrbfValue()).Add(NrbfValue()).Add("");
    NrbfArray& objects = graph.NewArray(NrbfMemberType::Object());
    objects.Add(std::int32_t{7}).Add("seven").Add(NrbfValue()).Add(child).Add(NrbfDateTime{5});
    NrbfArray& grid = graph.NewArray(int32);
    // Items are added flat, with the last dimension running fastest. Their number has to equal the
    // product of the lengths, here 2 * 3 = 6, or the writer refuses the graph.
    grid.SetShape(NrbfArrayShape::Rectangular, {2, 3});
    for (std::int32_t i = 0; i < 6; ++i) grid.Add(i * 10);
    NrbfArray& jagged = graph.NewArray(NrbfMemberType::PrimitiveArray(NrbfPrimitiveType::Int32));
    jagged.SetShape(NrbfArrayShape::Jagged, {});
    jagged.Add(ints).Add(NrbfValue()).Add(ints);
    NrbfArray& offset = graph.NewArray(int32);
    // The lower bound 5 is stored beside the items and does not shift the index used here: 60 is
    // still read as item 1.
    offset.SetShape(NrbfArrayShape::SingleOffset, {}, {5});
    offset.Add(50).Add(60);

    // One value object is added under two names below, because the test asks for the same string
    // instance and not just for equal text.
    const NrbfValue shared("shared text");
    NrbfClass& root = graph.NewClass("Sample.Root", lib);
    // The order of the calls is the member order that the first test compares. It also matters for
    // the enums: mood comes first and carries the full description of Sample.Mood, so otherMood
    // can refer back to it. The numbers sit at the limits of their types, emoji lies above U+FFFF
    // and needs two UTF-16 units in .NET, and the span is minus one hour, 3600 s at 10,000,000
    // ticks each.
    root.AddBoolean("flag", true)
        .AddByte("byte", 0xFF)
        .AddSByte("sbyte", -128)
        .AddChar("letter", {U'\u00e9'})
        .AddChar("emoji", {U'\U0001F600'})
        .AddInt16("int16", std::numeric_limits<std::int16_t>::min())
        .AddUInt16("uint16", std::numeric_limits<std::uint16_t>::max())
        .AddInt32("int32", std::numeric_limits<std::int32_t>::min())
        .AddUInt32("uint32", std::numeric_limits<std::uint32_t>::max())
        .AddInt64("int64", std::numeric_limits<std::int64_t>::min())
        .AddUInt64("uint64", std::numeric_limits<std::uint64_t>::max())
        .AddSingle("single", 3.14159f)
        .AddSingle("negativeZero", -0.0f)
        .AddSingle("infinity", std::numeric_limits<float>::infinity())
        .AddDouble("double", -2.718281828459045)
        .AddDouble("nan", std::numeric_limits<double>::quiet_NaN())
        .AddDecimal("decimal", {"-79228162514264337593543950335"})
        .AddDateTime("unspecified", {638515782000000000, NrbfDateTimeKind::Unspecified})
        .AddDateTime("utc", {638515782000000000, NrbfDateTimeKind::Utc})
        .AddDateTime("local", {638515782000000000, NrbfDateTimeKind::Local})
        .AddDateTime("minimum", {})
        .AddDateTime("maximum", {NrbfDateTime::kMaxTicks, NrbfDateTimeKind::Utc})
        .AddTimeSpan("span", {-36'000'000'000})
        .AddString("empty", "")
        .AddString("unicode", "h\u00e9llo w\u00f6rld \u2713 \u4e16\u754c")
        .AddString("long", kLongText)
        .AddString("absent", nullptr)
        .AddString("shared1", shared)
        .AddString("shared2", shared)
        .AddObject("child", child)
        .AddObject("sameChild", child)
        .AddNull("noChild", childType)
        .AddObject("ints", graph.NewList(int32, {NrbfValue(1), NrbfValue(2), NrbfValue(3)},
                                         NrbfListOptions::GrownByAdd(3)))
        .AddObject("noInts", graph.NewList(int32, {}))
        .AddNull("nullInts", NrbfMemberType::ListOf(int32))
        .AddObject("children", graph.NewList(childType, children))
        .AddObject("names", graph.NewList(NrbfMemberType::String(), {NrbfValue("n1"), NrbfValue()}))
        .AddObject("mood", graph.NewEnum("Sample.Mood", lib, 2))
        .AddObject("otherMood", graph.NewEnum("Sample.Mood", lib, 1))
        .AddObject("small", graph.NewEnum("Sample.Small", lib, NrbfValue(std::uint8_t{9})))
        .Add("boxedInt", NrbfMemberType::Object(), std::int32_t{42})
        .Add("boxedText", NrbfMemberType::Object(), "boxed")
        .Add("boxedEnum", NrbfMemberType::Object(), graph.NewEnum("Sample.Mood", lib, 3))
        .AddArray("intArray", ints)
        .AddArray("stringArray", strings)
        .AddArray("objectArray", objects)
        .AddArray("grid", grid)
        .AddArray("jagged", jagged)
        .AddArray("offset", offset);
    // Possible only now that root exists. The member lands in the child that root already refers
    // to, which is why the tests can reach it through the root.
    child.AddObject("parent", root);  // a cycle back to the root
    // A typed null under the same name keeps the members of both Sample.Child instances alike in
    // name and order.
    other.AddNull("parent", NrbfMemberType::Class("Sample.Root", lib));
    graph.SetRoot(root);
    return root;
}

class NrbfRoundTrip : public testing::Test {
protected:
    // The ASSERT macros leave SetUp at the first failure, and GoogleTest then skips the test body,
    // so no test runs with a null _root.
    void SetUp() override {
        BuildSample(_built);
        const NrbfWriteResult written = NrbfWriter::Write(_built);
        ASSERT_TRUE(written.Ok()) << written.error.ToString();
        _bytes = written.bytes;
        // The result is kept in a field and not in a local, since _root points into the graph it
        // owns.
        _read = NrbfReader::Read(_bytes);
        ASSERT_TRUE(_read.Ok()) << _read.error.ToString();
        _root = _read.RootClass();
        ASSERT_NE(_root, nullptr);
    }

    NrbfGraph _built;
    std::vector<std::uint8_t> _bytes;
    NrbfReadResult _read;
    const NrbfClass* _root = nullptr;
};

TEST_F(NrbfRoundTrip, KeepsClassNameLibraryAndMemberOrder) {
    const NrbfClass& built = *_built.RootClass();
    EXPECT_EQ(_root->Name(), "Sample.Root");
    EXPECT_EQ(_root->LibraryName(), kLibrary);
    // Must stop the test on a mismatch, because the loop indexes both classes with the built
    // class's count.
    ASSERT_EQ(_root->MemberCount(), built.MemberCount());
    for (std::size_t i = 0; i < built.MemberCount(); ++i) {
        EXPECT_EQ(_root->MemberName(i), built.MemberName(i));
        EXPECT_EQ(_root->MemberType(i), built.MemberType(i)) << built.MemberName(i);
    }
}

TEST_F(NrbfRoundTrip, KeepsEveryPrimitive) {
    EXPECT_TRUE(_root->GetBoolean("flag"));
    EXPECT_EQ(_root->GetByte("byte"), 0xFF);
    EXPECT_EQ(_root->GetSByte("sbyte"), -128);
    EXPECT_EQ(_root->GetChar("letter").codePoint, U'\u00e9');
    EXPECT_EQ(_root->GetChar("emoji").codePoint, U'\U0001F600');
    EXPECT_EQ(_root->GetInt16("int16"), std::numeric_limits<std::int16_t>::min());
    EXPECT_EQ(_root->GetUInt16("uint16"), std::numeric_limits<std::uint16_t>::max());
    EXPECT_EQ(_root->GetInt32("int32"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(_root->GetUInt32("uint32"), std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(_root->GetInt64("int64"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(_root->GetUInt64("uint64"), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(_root->GetSingle("single"), 3.14159f);
    // -0.0f == 0.0f holds, so only the sign bit shows that the sign survived. The second argument
    // has that bit clear, so getting it back would fail the check.
    EXPECT_TRUE(std::signbit(_root->GetSingle("negativeZero", 1.0f)));
    EXPECT_TRUE(std::isinf(_root->GetSingle("infinity")));
    EXPECT_EQ(_root->GetDouble("double"), -2.718281828459045);
    // NaN compares unequal even to itself, so EXPECT_EQ could not be used here.
    EXPECT_TRUE(std::isnan(_root->GetDouble("nan")));
    EXPECT_EQ(_root->GetDecimalText("decimal"), "-79228162514264337593543950335");
    EXPECT_EQ(_root->GetTimeSpan("span").ticks, -36'000'000'000);
}

TEST_F(NrbfRoundTrip, KeepsDateTimeTicksAndKind) {
    const std::int64_t ticks = 638515782000000000;
    // The three members share one tick count, so a lost or swapped kind is the only thing that can
    // make them differ.
    EXPECT_EQ(_root->GetDateTime("unspecified"),
              (NrbfDateTime{ticks, NrbfDateTimeKind::Unspecified}));
    EXPECT_EQ(_root->GetDateTime("utc"), (NrbfDateTime{ticks, NrbfDateTimeKind::Utc}));
    EXPECT_EQ(_root->GetDateTime("local"), (NrbfDateTime{ticks, NrbfDateTimeKind::Local}));
    // The expected value is a default NrbfDateTime. Passing {1} as the second argument keeps a
    // lookup that merely returned it from passing.
    EXPECT_EQ(_root->GetDateTime("minimum", {1}), NrbfDateTime{});
    EXPECT_EQ(_root->GetDateTime("maximum"),
              (NrbfDateTime{NrbfDateTime::kMaxTicks, NrbfDateTimeKind::Utc}));
}

TEST_F(NrbfRoundTrip, KeepsStringsNullsAndSharedInstances) {
    EXPECT_EQ(_root->GetOptionalString("empty"), std::optional<std::string>(""));
    EXPECT_EQ(_root->GetString("unicode"), "h\u00e9llo w\u00f6rld \u2713 \u4e16\u754c");
    EXPECT_EQ(_root->GetString("long"), kLongText);
    // The optional getter separates a null string from the empty one above. Find must still return
    // the member, which is present but null.
    EXPECT_EQ(_root->GetOptionalString("absent"), std::nullopt);
    EXPECT_TRUE(_root->Find("absent")->IsNull());
    EXPECT_EQ(_root->GetString("shared1"), "shared text");
    EXPECT_TRUE(_root->Find("shared1")->IsSameInstance(*_root->Find("shared2")));
    EXPECT_FALSE(_root->Find("empty")->IsSameInstance(*_root->Find("unicode")));
}

TEST_F(NrbfRoundTrip, KeepsNestedSharedAndCyclicObjects) {
    const NrbfClass* child = _root->GetClass("child");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->Name(), "Sample.Child");
    EXPECT_EQ(child->GetInt32("number"), 41);
    EXPECT_EQ(child->GetString("label"), "child");
    // Compares pointers: both members have to lead to one object and not to two equal ones. The
    // cycle through parent is checked in the same way.
    EXPECT_EQ(_root->GetClass("sameChild"), child);
    EXPECT_EQ(child->GetClass("parent"), _root);
    EXPECT_TRUE(_root->Find("noChild")->IsNull());
}

TEST_F(NrbfRoundTrip, KeepsListsOfIntClassAndString) {
    const auto ints = _root->GetListItems("ints");
    ASSERT_EQ(ints.size(), 3u);
    EXPECT_EQ(ints[0].AsInt32(), 1);
    EXPECT_EQ(ints[2].AsInt32(), 3);
    // The list was made as if grown by three Add calls: a .NET list goes from 0 to 4 slots on the
    // first one, so one slot stays spare, and _version counts the three calls.
    EXPECT_EQ(_root->GetClass("ints")->GetArray("_items")->Size(), 4u) << "capacity after 3 Adds";
    EXPECT_EQ(_root->GetClass("ints")->GetInt32("_version"), 3);
    EXPECT_TRUE(_root->GetListItems("noInts").empty());
    // An empty list is still an instance, whereas nullInts below has no object behind it.
    EXPECT_NE(_root->GetClass("noInts"), nullptr);
    EXPECT_EQ(_root->GetClass("nullInts"), nullptr);

    const auto children = _root->GetListItems("children");
    ASSERT_EQ(children.size(), 3u);
    // The list item and the root's child member must be the same object, so sharing holds across
    // containers too.
    EXPECT_EQ(children[0].AsClass(), _root->GetClass("child"));
    EXPECT_TRUE(children[1].IsNull());
    EXPECT_EQ(children[2].AsClass()->GetInt32("number"), 42);
    const auto names = _root->GetListItems("names");
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(*names[0].AsString(), "n1");
    EXPECT_TRUE(names[1].IsNull());
}

TEST_F(NrbfRoundTrip, KeepsEnumsInlineAndBoxed) {
    EXPECT_EQ(_root->GetEnum("mood"), 2);
    EXPECT_EQ(_root->GetEnum("otherMood"), 1);
    EXPECT_EQ(_root->GetEnum("small"), 9);
    // The enum was built from a std::uint8_t, and that type has to survive as the type of its
    // value member instead of widening to Int32.
    EXPECT_EQ(_root->GetClass("small")->MemberType(0),
              NrbfMemberType::Primitive(NrbfPrimitiveType::Byte));
    EXPECT_TRUE(_root->GetClass("mood")->IsInlineValue());
    // An enum in a member of its own type is stored in place under a negative id; in an Object
    // member, as boxedEnum below, it becomes a separate object with a positive one.
    EXPECT_LT(_root->GetClass("mood")->ObjectId(), 0);
    // Second enum of the same class, so its record only names the earlier one that holds the
    // description.
    EXPECT_EQ(_root->GetClass("otherMood")->Record(), NrbfRecordType::ClassWithId);
    EXPECT_EQ(_root->GetEnum("boxedEnum"), 3);
    EXPECT_GT(_root->GetClass("boxedEnum")->ObjectId(), 0) << "boxed: an object of its own";
    EXPECT_EQ(_root->Find("boxedInt")->AsInt32(), 42);
    EXPECT_EQ(*_root->Find("boxedText")->AsString(), "boxed");
}

TEST_F(NrbfRoundTrip, KeepsArraysOfEveryShape) {
    const NrbfArray* ints = _root->GetArray("intArray");
    ASSERT_NE(ints, nullptr);
    // The record kind follows from the element type: Int32, String and Object items each have
    // their own single-dimension record.
    EXPECT_EQ(ints->Record(), NrbfRecordType::ArraySinglePrimitive);
    EXPECT_EQ((*ints)[0].AsInt32(), -1);
    const NrbfArray* strings = _root->GetArray("stringArray");
    ASSERT_NE(strings, nullptr);
    EXPECT_EQ(strings->Record(), NrbfRecordType::ArraySingleString);
    ASSERT_EQ(strings->Size(), 4u);
    EXPECT_TRUE((*strings)[1].IsNull() && (*strings)[2].IsNull());
    EXPECT_EQ(*(*strings)[3].AsString(), "");
    const NrbfArray* objects = _root->GetArray("objectArray");
    ASSERT_NE(objects, nullptr);
    EXPECT_EQ(objects->Record(), NrbfRecordType::ArraySingleObject);
    EXPECT_EQ((*objects)[0].AsInt32(), 7);
    EXPECT_EQ(*(*objects)[1].AsString(), "seven");
    EXPECT_EQ((*objects)[3].AsClass(), _root->GetClass("child"));
    EXPECT_EQ((*objects)[4].AsDateTime().ticks, 5);

    const NrbfArray* grid = _root->GetArray("grid");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->Shape(), NrbfArrayShape::Rectangular);
    EXPECT_EQ(grid->Lengths(), (std::vector<std::int32_t>{2, 3}));
    // Flat index 5 is row 1, column 2 (1 * 3 + 2), filled with 5 * 10.
    EXPECT_EQ((*grid)[5].AsInt32(), 50);
    const NrbfArray* jagged = _root->GetArray("jagged");
    ASSERT_NE(jagged, nullptr);
    EXPECT_EQ(jagged->Shape(), NrbfArrayShape::Jagged);
    EXPECT_EQ((*jagged)[0].AsArray(), ints);
    EXPECT_TRUE((*jagged)[1].IsNull());
    const NrbfArray* offset = _root->GetArray("offset");
    ASSERT_NE(offset, nullptr);
    EXPECT_EQ(offset->Shape(), NrbfArrayShape::SingleOffset);
    EXPECT_EQ(offset->LowerBounds(), (std::vector<std::int32_t>{5}));
    EXPECT_EQ((*offset)[1].AsInt32(), 60);
}

// Catches what the lookups above cannot see, such as ids, record choice or library order changing
// between the first write and the second.
TEST_F(NrbfRoundTrip, WritesTheReadGraphToTheSameBytes) {
    const NrbfWriteResult again = NrbfWriter::Write(_read.graph);
    ASSERT_TRUE(again.Ok()) << again.error.ToString();
    EXPECT_EQ(again.bytes, _bytes);
}

}  // namespace
}  // namespace dusk
