#include "game/Data/SaveFile.h"

#include <cmath>
#include <limits>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"
#include "game/Data/FieldTraits.h"

namespace dusk::game {

namespace {

template <class E>
constexpr const char* EnumClassName() {
    if constexpr (std::is_same_v<E, BuildingState>) {
        return "BuildingState";
    } else {
        static_assert(std::is_same_v<E, BuildingType>, "an enum the save file does not hold");
        return "BuildingType";
    }
}

const std::string& Library() {
    static const std::string name(SaveFile::kLibraryName);
    return name;
}

NrbfDateTime ToNrbf(const DateTime& t) {
    return {t.ticks, static_cast<NrbfDateTimeKind>(t.kind)};
}

DateTime FromNrbf(const NrbfDateTime& t) {
    if (!t.IsValid()) return {};
    return {t.ticks, static_cast<DateTimeKind>(t.kind)};
}

// Builds the class instance of one record, member by member in declaration order.
struct GraphWriter {
    NrbfGraph& graph;
    NrbfClass& target;

    template <class Record>
    static NrbfClass& Write(NrbfGraph& graph, const Record& record) {
        NrbfClass& instance = graph.NewClass(Record::kClassName, Library());
        GraphWriter writer{graph, instance};
        Record::VisitFields(writer, record);
        return instance;
    }

    template <class T>
    void operator()(const char* name, const T& field) {
        if constexpr (std::is_same_v<T, bool>) {
            target.AddBoolean(name, field);
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            target.AddInt32(name, field);
        } else if constexpr (std::is_same_v<T, float>) {
            target.AddSingle(name, field);
        } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            target.AddString(name, field);
        } else if constexpr (std::is_same_v<T, DateTime>) {
            target.AddDateTime(name, ToNrbf(field));
        } else if constexpr (std::is_enum_v<T>) {
            target.AddObject(name, graph.NewEnum(EnumClassName<T>(), Library(),
                                                 static_cast<std::int32_t>(field)));
        } else if constexpr (std::is_same_v<T, std::vector<std::int32_t>>) {
            std::vector<NrbfValue> items(field.begin(), field.end());
            target.AddObject(name,
                             graph.NewList(NrbfMemberType::Primitive(NrbfPrimitiveType::Int32),
                                           std::move(items)));
        } else {
            static_assert(FieldTraits::IsVector<T>::value,
                          "a member type the save file does not hold");
            using Record = typename T::value_type;
            std::vector<NrbfValue> items;
            items.reserve(field.size());
            for (const Record& element : field) items.emplace_back(Write(graph, element));
            target.AddObject(name,
                             graph.NewList(NrbfMemberType::Class(Record::kClassName, Library()),
                                           std::move(items)));
        }
    }
};

// A floating-point number in a member of type T, when it fits (converting one that does
// not is undefined behaviour): for an integer, NaN and anything whose whole part lies
// outside T's range count as missing; for a float, a finite double beyond its range.
template <class T>
T FloatingOrZero(double value) {
    if constexpr (std::is_integral_v<T>) {
        constexpr double kBelow = static_cast<double>(std::numeric_limits<T>::min()) - 1.0;
        constexpr double kAbove = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
        if (!(value > kBelow && value < kAbove)) return T{};
    } else {
        if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<T>::max()) return T{};
    }
    return static_cast<T>(value);
}

// A number stored under another numeric type than ours (another writer's choice) still
// reads when it fits; anything else counts as missing.
template <class T>
T NumberOrZero(const NrbfValue* value) {
    if (!value) return T{};
    switch (value->Kind()) {
        case NrbfValueKind::Single:
            if constexpr (std::is_same_v<T, float>) return value->AsSingle();
            return FloatingOrZero<T>(value->AsSingle());
        case NrbfValueKind::Double:
            return FloatingOrZero<T>(value->AsDouble());
        case NrbfValueKind::Int32:
            return static_cast<T>(value->AsInt32());
        case NrbfValueKind::Int16:
            return static_cast<T>(value->AsInt16());
        case NrbfValueKind::Byte:
            return static_cast<T>(value->AsByte());
        case NrbfValueKind::SByte:
            return static_cast<T>(value->AsSByte());
        case NrbfValueKind::UInt16:
            return static_cast<T>(value->AsUInt16());
        default:
            break;
    }
    if constexpr (std::is_integral_v<T>) {
        // Wider integers only when they fit, so a hostile value cannot wrap around.
        std::int64_t wide = 0;
        if (value->Kind() == NrbfValueKind::Int64) {
            wide = value->AsInt64();
        } else if (value->Kind() == NrbfValueKind::UInt32) {
            wide = value->AsUInt32();
        } else {
            return T{};
        }
        if (wide < std::numeric_limits<T>::min() || wide > std::numeric_limits<T>::max())
            return T{};
        return static_cast<T>(wide);
    }
    return T{};
}

std::int32_t EnumOrZero(const NrbfValue* value) {
    if (!value) return 0;
    if (value->IsClass()) {
        const std::int64_t raw = value->AsEnum(0);
        if (raw < std::numeric_limits<std::int32_t>::min() ||
            raw > std::numeric_limits<std::int32_t>::max())
            return 0;
        return static_cast<std::int32_t>(raw);
    }
    return NumberOrZero<std::int32_t>(value);
}

// No real save comes near this; clamping to it keeps the game's own arithmetic on saved
// numbers (a wave plus one, a wave minus a setback) clear of signed overflow.
constexpr std::int32_t kSaneInt = 1'000'000'000;

// Fills a record from a class instance by member name; what the instance lacks is zero.
// Numbers beyond ±kSaneInt are clamped and their member names collected in `clamped`.
struct GraphReader {
    const NrbfClass& source;
    std::vector<std::string>& clamped;

    template <class Record>
    static Record Read(const NrbfClass& instance, std::vector<std::string>& clamped) {
        Record record;
        GraphReader reader{instance, clamped};
        Record::VisitFields(reader, record);
        return record;
    }

    std::int32_t Sane(const char* name, std::int32_t value) {
        if (value >= -kSaneInt && value <= kSaneInt) return value;
        clamped.emplace_back(name);
        return value < 0 ? -kSaneInt : kSaneInt;
    }

    template <class T>
    void operator()(const char* name, T& field) {
        const NrbfValue* value = source.Find(name);
        if constexpr (std::is_same_v<T, bool>) {
            field = value && value->AsBoolean(false);
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            field = Sane(name, NumberOrZero<T>(value));
        } else if constexpr (std::is_same_v<T, float>) {
            field = NumberOrZero<T>(value);
        } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            field = source.GetOptionalString(name);
        } else if constexpr (std::is_same_v<T, DateTime>) {
            field = value ? FromNrbf(value->AsDateTime()) : DateTime{};
        } else if constexpr (std::is_enum_v<T>) {
            field = static_cast<T>(EnumOrZero(value));
        } else if constexpr (std::is_same_v<T, std::vector<std::int32_t>>) {
            field.clear();
            for (const NrbfValue& item : source.GetListItems(name))
                field.push_back(Sane(name, NumberOrZero<std::int32_t>(&item)));
        } else {
            using Record = typename T::value_type;
            field.clear();
            for (const NrbfValue& item : source.GetListItems(name)) {
                if (const NrbfClass* element = item.AsClass())
                    field.push_back(Read<Record>(*element, clamped));
            }
        }
    }
};

bool IsSaveDataClass(const std::string& name) {
    constexpr std::string_view kName = SaveData::kClassName;
    if (name == kName) return true;
    // A writer that put the class in a namespace or another class still names it last.
    return name.size() > kName.size() && name.ends_with(kName) &&
           (name[name.size() - kName.size() - 1] == '.' ||
            name[name.size() - kName.size() - 1] == '+');
}

}  // namespace

NrbfGraph SaveFile::ToGraph(const SaveData& data) {
    NrbfGraph graph;
    graph.SetRoot(GraphWriter::Write(graph, data));
    return graph;
}

std::optional<SaveData> SaveFile::FromGraph(const NrbfGraph& graph, std::string* error) {
    const NrbfClass* root = graph.RootClass();
    if (!root || !IsSaveDataClass(root->Name())) {
        if (error) {
            *error = root ? "the root object is a " + root->Name() + ", not a SaveData"
                          : "the root object is not a class record";
        }
        return std::nullopt;
    }
    // Members the stream lacks stay at zero, not at a new player's values.
    SaveData data = SaveData::Zeroed();
    std::vector<std::string> clamped;
    GraphReader reader{*root, clamped};
    SaveData::VisitFields(reader, data);
    if (!clamped.empty()) {
        Log::Warning("Save", "{} out-of-range number(s) in the save clamped to ±{} (first: {})",
                     clamped.size(), kSaneInt, clamped.front());
    }
    return data;
}

std::vector<std::uint8_t> SaveFile::Encode(const SaveData& data) {
    const NrbfGraph graph = ToGraph(data);
    NrbfWriteResult written = NrbfWriter::Write(graph);
    if (!written.Ok()) {
        Log::Error("Save", "cannot encode the save record: {}", written.error.ToString());
        return {};
    }
    return std::move(written.bytes);
}

SaveFileReadResult SaveFile::Decode(std::span<const std::uint8_t> bytes) {
    SaveFileReadResult result;
    const NrbfReadResult read = NrbfReader::Read(bytes);
    if (!read.Ok()) {
        result.error = read.error.ToString();
        return result;
    }
    result.data = FromGraph(read.graph, &result.error);
    return result;
}

}  // namespace dusk::game
