#pragma once
// Type tests of components without dynamic_cast on every ask. A component's dynamic type and the
// type asked for decide the answer once and for all, so each world keeps a table of them: a row
// per dynamic type met, a column per type asked for, each cell the offset of that base in the
// component or "not one". dynamic_cast decides each cell the first time; after that a lookup is
// two array reads. GetComponent and FindAll ask it for every component they pass, which made
// the casts the frame's largest single cost.

#include <cstddef>
#include <cstdint>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace cf {

class Component;

namespace detail {
size_t NextCastColumn();
// The same column in every world: types are numbered once per process, the answers per world.
template <class T>
size_t CastColumn() {
    static const size_t column = NextCastColumn();
    return column;
}
}  // namespace detail

class ComponentCasts {
  public:
    // `c` as a T, or null when its type is not one.
    template <class T>
    T* Cast(Component* c);

  private:
    static constexpr int32_t kUnknown = INT32_MIN;
    static constexpr int32_t kNotOne = INT32_MIN + 1;

    // The component's row, found by its dynamic type the first time and kept in the component.
    uint32_t RowOf(Component* c);
    template <class T>
    T* Learn(Component* c, uint32_t row, size_t column);
    template <class T>
    static T* At(Component* c, int32_t offset) {
        return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
    }

    std::unordered_map<std::type_index, uint32_t> rows_;
    std::vector<std::vector<int32_t>> table_;  // [row][column]
};

}  // namespace cf

#include "platform/component.h"

namespace cf {

template <class T>
T* ComponentCasts::Cast(Component* c) {
    const uint32_t row = c->castRow_ ? c->castRow_ - 1 : RowOf(c);
    const size_t column = detail::CastColumn<T>();
    const std::vector<int32_t>& cells = table_[row];
    if (column < cells.size()) {
        const int32_t cell = cells[column];
        if (cell == kNotOne) return nullptr;
        if (cell != kUnknown) return At<T>(c, cell);
    }
    return Learn<T>(c, row, column);
}

template <class T>
T* ComponentCasts::Learn(Component* c, uint32_t row, size_t column) {
    T* t = dynamic_cast<T*>(c);
    std::vector<int32_t>& cells = table_[row];
    if (column >= cells.size()) cells.resize(column + 1, kUnknown);
    // One dynamic type puts its bases at the same places in every instance.
    cells[column] =
        t ? static_cast<int32_t>(reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c)) : kNotOne;
    return t;
}

}  // namespace cf
