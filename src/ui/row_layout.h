#pragma once
// A row of interface elements side by side and centred, whatever each one says: the goal
// banner's goal rows (an icon and its words, or a caption and a colour per goal), whose texts
// change with the level.

#include <optional>

namespace cf {

class SceneObject;

// Where what an object and its descendants draw reaches left and right of its origin, in its
// parent's units (sprites by their size, texts as measured); none when nothing of it shows.
struct Span {
    float left = 0, right = 0;
    float width() const { return right - left; }
};
std::optional<Span> DrawnSpan(const SceneObject& o);

// Sets the children of `row` that show something side by side, `gap` apart, in their order,
// the whole group centred on the row's origin; each keeps its height.
void CentreRow(SceneObject& row, float gap);

}  // namespace cf
