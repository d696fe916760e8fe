// The object model a save-data mapper works with (typed reads with fallbacks, lists, enums,
// building helpers) and the reader rules the vectors do not show (backward references, a root
// that is not first, records without member types, kind 3 DateTime, libraries in front of
// values).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NrbfTestSupport.h"

namespace dusk {
namespace {

using nrbftest::Bytes;
using nrbftest::ReadVector;

TEST(NrbfClass, TypedReadsFallBackWhenMissingNullOrOfAnotherType) {
    NrbfGraph graph;
    NrbfClass& c = graph.NewClass("C", "L");
    // The Add calls return the class itself, so they chain. The four members cover an exact match,
    // another type, a null and a narrower integer.
    c.AddInt32("count", 5).AddSingle("speed", 2.5f).AddString("name", nullptr).AddInt16("small", 3);
    EXPECT_EQ(c.GetInt32("count", -1), 5);
    EXPECT_EQ(c.GetInt32("missing", -1), -1);
    EXPECT_EQ(c.GetInt32("speed", -1), -1) << "a Single is not an Int32";
    EXPECT_EQ(c.GetInt32("small", -1), -1) << "no widening";
    EXPECT_EQ(c.GetInt32("name", -1), -1) << "null";
    EXPECT_EQ(c.GetSingle("speed"), 2.5f);
    // Without a fallback argument, a mismatch gives the type's own empty value: false, a null
    // pointer or an empty list.
    EXPECT_FALSE(c.GetBoolean("count"));
    EXPECT_EQ(c.GetString("count", "none"), "none");
    EXPECT_EQ(c.GetClass("count"), nullptr);
    EXPECT_TRUE(c.GetListItems("count").empty());
}

TEST(NrbfClass, OptionalStringTellsAbsentFromEmpty) {
    NrbfGraph graph;
    NrbfClass& c = graph.NewClass("C", "L");
    c.AddString("empty", "")
        .AddString("null", std::nullopt)
        .AddString("text", std::string("t"))
        .AddInt32("number", 1);
    // A present but empty string must stay distinct from nullopt, which stands for null, missing
    // and non-string members alike.
    EXPECT_EQ(c.GetOptionalString("empty"), std::optional<std::string>(""));
    EXPECT_EQ(c.GetOptionalString("null"), std::nullopt);
    EXPECT_EQ(c.GetOptionalString("missing"), std::nullopt);
    EXPECT_EQ(c.GetOptionalString("number"), std::nullopt);
    EXPECT_EQ(c.GetOptionalString("text"), std::optional<std::string>("t"));
}

TEST(NrbfClass, ListItemsStopAtSizeNotCapacity) {
    const NrbfReadResult empty = NrbfReader::Read(ReadVector("corefx_list_int_capacity_27.bin"));
    ASSERT_TRUE(empty.Ok());
    EXPECT_TRUE(empty.RootClass()->IsList());
    // The backing array has 27 slots although the list is empty, so walking the array instead of
    // stopping at _size would yield 27 items that were never added.
    EXPECT_EQ(empty.RootClass()->GetArray("_items")->Size(), 27u);
    EXPECT_TRUE(empty.Root().ListItems().empty());

    const NrbfReadResult camp = NrbfReader::Read(ReadVector("mono_worked_example.bin"));
    ASSERT_TRUE(camp.Ok());
    const auto tents = camp.RootClass()->GetListItems("tents");
    ASSERT_EQ(tents.size(), 2u);
    EXPECT_EQ(tents[1].AsClass()->GetInt32("y"), 4);
}

TEST(NrbfGraph, NewListPadsTheBackingArrayToTheCapacity) {
    NrbfGraph graph;
    NrbfListOptions options;
    // One item with room for four: the other three slots have to be filled so that the backing
    // array has the full capacity.
    options.capacity = 4;
    options.version = 9;
    NrbfClass& ints =
        graph.NewList(NrbfMemberType::Primitive(NrbfPrimitiveType::Int32), {NrbfValue(8)}, options);
    EXPECT_EQ(ints.Name(),
              "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, "
              "Culture=neutral, PublicKeyToken=b77a5c561934e089]]");
    EXPECT_TRUE(ints.IsSystemClass());
    // Member 0 is _items, typed as a primitive array because the item type is a primitive.
    EXPECT_EQ(ints.MemberType(0), NrbfMemberType::PrimitiveArray(NrbfPrimitiveType::Int32));
    const NrbfArray* items = ints.GetArray("_items");
    ASSERT_EQ(items->Size(), 4u);
    // Padding depends on the item type: a primitive slot gets its zero value, while the class list
    // below gets nulls.
    EXPECT_EQ((*items)[3], NrbfValue(0));
    // _size counts the item passed in, not the 4 slots, so ListItems() hides the padding.
    EXPECT_EQ(ints.GetInt32("_size"), 1);
    EXPECT_EQ(ints.GetInt32("_version"), 9);
    EXPECT_EQ(ints.ListItems().size(), 1u);

    // The same options with no items give four null slots. The member type gains [] in its name
    // while the array's item type stays plain Tent.
    NrbfClass& tents = graph.NewList(NrbfMemberType::Class("Tent", "Demo"), {}, options);
    EXPECT_EQ(tents.MemberType(0), NrbfMemberType::Class("Tent[]", "Demo"));
    EXPECT_TRUE((*tents.GetArray("_items"))[0].IsNull());
    EXPECT_EQ(tents.GetArray("_items")->ItemType(), NrbfMemberType::Class("Tent", "Demo"));
}

TEST(NrbfListOptions, GrownByAddFollowsDotNetCapacityRule) {
    // The first Add allocates 4 slots and a full list doubles. For 9 items the capacity goes 4, 8,
    // 16, and 16 items still fit without another step.
    const std::pair<std::size_t, std::int32_t> cases[] = {{0, 0},  {1, 4},   {4, 4},  {5, 8},
                                                          {9, 16}, {16, 16}, {17, 32}};
    for (const auto& [count, capacity] : cases) {
        const NrbfListOptions options = NrbfListOptions::GrownByAdd(count);
        EXPECT_EQ(options.capacity, capacity) << count;
        // Each Add raises the list's version by one, so a list grown by count calls ends at that
        // number.
        EXPECT_EQ(options.version, static_cast<std::int32_t>(count));
    }
}

TEST(NrbfValue, AsEnumReadsValueOfAnyIntegerType) {
    NrbfGraph graph;
    EXPECT_EQ(NrbfValue(graph.NewEnum("E", "L", 7)).AsEnum(), 7);
    // An unsigned byte of 200 must not turn into -56 by way of a signed type.
    EXPECT_EQ(NrbfValue(graph.NewEnum("E", "L", NrbfValue(std::uint8_t{200}))).AsEnum(), 200);
    EXPECT_EQ(NrbfValue(graph.NewEnum("E", "L", NrbfValue(std::int64_t{-5}))).AsEnum(), -5);
    // Being a class is not enough to count as an enum, and neither is being a bare integer; both
    // give the fallback.
    EXPECT_EQ(NrbfValue(graph.NewClass("NotEnum").AddInt32("x", 1)).AsEnum(-1), -1);
    EXPECT_EQ(NrbfValue(std::int32_t{3}).AsEnum(-1), -1);
    EXPECT_TRUE(graph.NewEnum("E", "L", 1).IsInlineValue());
}

TEST(NrbfValue, CppTypesPickTheirNrbfType) {
    // Each row checks overload choice by argument type. The "text" row matters most: C++ prefers
    // converting a const char* to bool over building a std::string, so without a suitable overload
    // it would become a Boolean.
    const std::pair<NrbfValue, NrbfValueKind> cases[] = {
        {NrbfValue(true), NrbfValueKind::Boolean},
        {NrbfValue(std::uint8_t{1}), NrbfValueKind::Byte},
        {NrbfValue(std::int8_t{1}), NrbfValueKind::SByte},
        {NrbfValue(std::int16_t{1}), NrbfValueKind::Int16},
        {NrbfValue(std::uint16_t{1}), NrbfValueKind::UInt16},
        {NrbfValue(1), NrbfValueKind::Int32},
        {NrbfValue(1u), NrbfValueKind::UInt32},
        {NrbfValue(std::int64_t{1}), NrbfValueKind::Int64},
        {NrbfValue(std::uint64_t{1}), NrbfValueKind::UInt64},
        {NrbfValue(1.0f), NrbfValueKind::Single},
        {NrbfValue(1.0), NrbfValueKind::Double},
        {NrbfValue("text"), NrbfValueKind::String},
        {NrbfValue(std::optional<std::string>()), NrbfValueKind::Null},
        {NrbfValue(nullptr), NrbfValueKind::Null},
        {NrbfValue(NrbfDecimal{"1.5"}), NrbfValueKind::Decimal},
        {NrbfValue(NrbfDateTime{}), NrbfValueKind::DateTime},
        {NrbfValue(NrbfTimeSpan{}), NrbfValueKind::TimeSpan},
        {NrbfValue(NrbfChar{U'x'}), NrbfValueKind::Char},
    };
    for (const auto& [value, kind] : cases) EXPECT_EQ(value.Kind(), kind);
    NrbfValue a("same");
    NrbfValue copy = a;
    // Copying a value keeps pointing at the same string instance. Two strings built separately
    // compare equal by content yet are different instances, which matters for shared references.
    EXPECT_TRUE(copy.IsSameInstance(a));
    EXPECT_EQ(NrbfValue("same"), a);
    EXPECT_FALSE(NrbfValue("same").IsSameInstance(a));
}

TEST(NrbfClass, SetReplacesAnExistingMemberOnly) {
    NrbfGraph graph;
    NrbfClass& c = graph.NewClass("C", "L");
    c.AddInt32("x", 1);
    EXPECT_TRUE(c.Set("x", 2));
    EXPECT_EQ(c.GetInt32("x"), 2);
    // A name that is not in the class is refused rather than added, so a misspelt member cannot
    // silently change the layout.
    EXPECT_FALSE(c.Set("y", 3));
    EXPECT_EQ(c.MemberCount(), 1u);
}

TEST(NrbfClass, AddingToAnInstanceLeavesInstancesSharingItsLayoutAlone) {
    NrbfReadResult read = NrbfReader::Read(ReadVector("corefx_tree_of_enum.bin"));
    ASSERT_TRUE(read.Ok());
    NrbfClass* root = read.graph.Root().AsClass();
    NrbfClass* right = root->GetClass("<Right>k__BackingField");
    ASSERT_NE(right, nullptr);
    // Comparing addresses shows that both objects use one Layout, which is what makes the next
    // step risky.
    EXPECT_EQ(&root->Layout(), &right->Layout()) << "ClassWithId shares the metadata";
    // The addition has to give this instance a layout of its own. Changing the shared one in place
    // would leave root with 4 member names but 3 values.
    right->AddInt32("extra", 1);
    EXPECT_EQ(root->MemberCount(), 3u);
    EXPECT_EQ(right->MemberCount(), 4u);
    EXPECT_EQ(right->GetInt32("extra"), 1);
}

TEST(NrbfMemberType, NamesArraysAndListsLikeDotNet) {
    using T = NrbfMemberType;
    const T int32 = T::Primitive(NrbfPrimitiveType::Int32);
    // Arrays of primitives, strings and objects have their own BinaryTypes; other element types
    // are described by a type name.
    EXPECT_EQ(T::ArrayOf(int32), T::PrimitiveArray(NrbfPrimitiveType::Int32));
    EXPECT_EQ(T::ArrayOf(T::String()), T::StringArray());
    EXPECT_EQ(T::ArrayOf(T::Object()), T::ObjectArray());
    EXPECT_EQ(T::ArrayOf(T::Class("Tent", "Demo")), T::Class("Tent[]", "Demo"));
    // Rank 2 is written as one comma between the brackets, while an array of arrays repeats the
    // brackets.
    EXPECT_EQ(T::ArrayOf(int32, 2), T::SystemClass("System.Int32[,]"));
    EXPECT_EQ(T::ArrayOf(T::PrimitiveArray(NrbfPrimitiveType::Int32)),
              T::SystemClass("System.Int32[][]"));
    // The assembly text goes inside the inner brackets after the type name, so its commas belong
    // to the argument and not to the list.
    EXPECT_EQ(T::ListTypeName(T::Class("Tent", "Demo, Version=0.0.0.0")),
              "System.Collections.Generic.List`1[[Tent, Demo, Version=0.0.0.0]]");
    EXPECT_EQ(T::ListOf(T::String()).BinaryType(), NrbfBinaryType::SystemClass);
    EXPECT_TRUE(T::Class("Tent[]", "Demo").IsArrayType());
    // A list's type name also ends in a closing bracket, so looking at the last character alone
    // would take it for an array.
    EXPECT_FALSE(T::ListOf(int32).IsArrayType());
}

TEST(NrbfDateTime, KindThreeReadsAsLocalAndBoxedDateTimeIsUnderstood) {
    // Puts kind 3 in the top two bits above the 62 bits of ticks; reading must split them so that
    // the kind does not leak into the tick count.
    const std::uint64_t raw = (std::uint64_t{3} << 62) | 638515782000000000ull;
    EXPECT_EQ(NrbfDateTime::FromRaw(raw),
              (NrbfDateTime{638515782000000000, NrbfDateTimeKind::Local}));

    Bytes b;
    b.Header().Library(2, "L").PrimitiveClass(1, "Stamp", {{"at", 13}}, 2).Le(raw).End();
    const NrbfReadResult read = NrbfReader::Read(b.data);
    ASSERT_TRUE(read.Ok()) << read.error.ToString();
    EXPECT_EQ(read.RootClass()->GetDateTime("at").kind, NrbfDateTimeKind::Local);

    NrbfGraph graph;
    // In a boxed DateTime, ticks holds the bare 42, while dateData also carries the kind.
    // Expecting Utc shows that the kind is taken from dateData.
    NrbfClass& boxed = graph.NewClass("System.DateTime");
    boxed.AddInt64("ticks", 42)
        .AddUInt64("dateData", NrbfDateTime{42, NrbfDateTimeKind::Utc}.ToRaw());
    EXPECT_EQ(NrbfValue(boxed).AsDateTime(), (NrbfDateTime{42, NrbfDateTimeKind::Utc}));
}

TEST(NrbfReader, ResolvesBackwardReferencesAndARootThatIsNotFirst) {
    Bytes b;
    // The header names object 2 as the root, although the string with id 1 is the first object in
    // the stream.
    b.Header(2)
        .U8(6)
        .I32(1)
        .Str("early")  // a top-level string, referenced later
        .Library(3, "L")
        .U8(5)
        .I32(2)
        .Str("C")
        .I32(2)
        .Str("text")
        .Str("again")
        .Raw({1, 1})
        .I32(3)
        .U8(9)
        .I32(1)
        .U8(9)
        .I32(1)
        .End();
    const NrbfReadResult read = NrbfReader::Read(b.data);
    ASSERT_TRUE(read.Ok()) << read.error.ToString();
    ASSERT_NE(read.RootClass(), nullptr);
    EXPECT_EQ(read.RootClass()->GetString("text"), "early");
    // Both members cite id 1, so they must share a single string instance and not hold two equal
    // copies.
    EXPECT_TRUE(read.RootClass()->Find("text")->IsSameInstance(*read.RootClass()->Find("again")));
}

TEST(NrbfReader, ReadsClassesWithoutMemberTypesThroughTheResolver) {
    // ClassWithMembers: names only; the Int32 value is bare, so only the resolver can say so.
    Bytes b;
    b.Header().Library(2, "L").U8(3).I32(1).Str("Untyped").I32(1).Str("n").I32(2).I32(77).End();
    // Without types the reader cannot tell how many bytes the value takes, so it has to fail
    // rather than guess.
    EXPECT_FALSE(NrbfReader::Read(b.data).Ok());

    NrbfReaderOptions options;
    options.memberTypes =
        [](std::string_view className,
           std::span<const std::string> names) -> std::optional<std::vector<NrbfMemberType>> {
        // Returning nullopt says that the layout is unknown. Checking the name count as well keeps
        // the answer's length equal to the number of members.
        if (className != "Untyped" || names.size() != 1) return std::nullopt;
        return std::vector<NrbfMemberType>{NrbfMemberType::Primitive(NrbfPrimitiveType::Int32)};
    };
    const NrbfReadResult read = NrbfReader::Read(b.data, options);
    ASSERT_TRUE(read.Ok()) << read.error.ToString();
    EXPECT_EQ(read.RootClass()->GetInt32("n"), 77);
    // The record kind from the input is kept, even though the types were supplied from outside.
    EXPECT_EQ(read.RootClass()->Record(), NrbfRecordType::ClassWithMembers);

    // SystemClassWithMembers whose values describe themselves needs no resolver.
    Bytes system;
    // The value is a MemberPrimitiveTyped record: code 8, then primitive code 8 for Int32, then
    // the 4 bytes of 5.
    system.Header().U8(2).I32(1).Str("System.Boxed").I32(1).Str("v").Raw({8, 8}).I32(5).End();
    const NrbfReadResult boxed = NrbfReader::Read(system.data);
    ASSERT_TRUE(boxed.Ok()) << boxed.error.ToString();
    EXPECT_EQ(boxed.RootClass()->Find("v")->AsInt32(), 5);
}

TEST(NrbfReader, AcceptsALibraryInFrontOfAnInlineValueAndANullRunInAMember) {
    Bytes b;
    // Holder declares member e as class E of library 2 and s as a string. The library record for B
    // then sits between this metadata and the value of e, and the enum record itself cites library
    // 3.
    b.Header()
        .Library(2, "A")
        .U8(5)
        .I32(1)
        .Str("Holder")
        .I32(2)
        .Str("e")
        .Str("s")
        .U8(4)
        .U8(1)
        .Str("E")
        .I32(2)
        .I32(2)
        .Library(3, "B")  // in front of the inline enum record
        .U8(5)
        .I32(-4)
        .Str("E")
        .I32(1)
        .Str("value__")
        .Raw({0, 8})
        .I32(3)
        .I32(6)
        .Raw({13, 2})  // a run of 2 nulls where one null member belongs: one null, as in .NET
        .End();
    const NrbfReadResult read = NrbfReader::Read(b.data);
    ASSERT_TRUE(read.Ok()) << read.error.ToString();
    EXPECT_EQ(read.RootClass()->GetEnum("e"), 6);
    // The library comes from the enum's own record, not from the member type, which named A.
    EXPECT_EQ(read.RootClass()->GetClass("e")->LibraryName(), "B");
    // The run announces 2 nulls, but s is the last member; the extra one must not spill over and
    // upset the MessageEnd that follows.
    EXPECT_TRUE(read.RootClass()->Find("s")->IsNull());
    EXPECT_EQ(read.graph.Libraries().size(), 2u);
}

}  // namespace
}  // namespace dusk
