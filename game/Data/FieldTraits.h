#pragma once
// What kind of field a record holds, for the reader and the writer, which both walk
// a record's VisitFields and treat absent values, lists and text maps alike.
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace dusk::game::FieldTraits {

/// True for std::optional<T>: a field that may be absent.
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

/// True for std::vector<T>: a JSON array.
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

/// True for a map keyed by text: a JSON object of values of one type.
template <class T>
struct IsTextMap : std::false_type {};
template <class T, class C>
struct IsTextMap<std::map<std::string, T, C>> : std::true_type {};

}  // namespace dusk::game::FieldTraits
