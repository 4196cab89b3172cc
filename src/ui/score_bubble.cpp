#include "ui/score_bubble.h"

#include "platform/world.h"

namespace cf {

namespace {
struct BubbleStatics {
    int count = 0;
};
}  // namespace

void ScoreBubble::Bubbling(int, Vec3, int) {
    if (World* w = World::CurrentOrNull()) ++w->Get<BubbleStatics>().count;
}

int ScoreBubble::count() {
    World* w = World::CurrentOrNull();
    return w ? w->Get<BubbleStatics>().count : 0;
}

}  // namespace cf
