/*
 * Numbers the rows and columns of the cast table: columns once per process, rows per table.
 */
#include "platform/component_casts.h"

#include <atomic>
#include <typeinfo>

namespace cf {

namespace detail {
size_t NextCastColumn() {
    static std::atomic<size_t> next{0};
    return next++;
}
}  // namespace detail

uint32_t ComponentCasts::RowOf(Component* c) {
    auto [it, made] =
        rows_.try_emplace(std::type_index(typeid(*c)), static_cast<uint32_t>(table_.size()));
    if (made) table_.emplace_back();
    // Stored plus one, so 0 can mean no row yet.
    c->castRow_ = it->second + 1;
    return it->second;
}

}  // namespace cf
