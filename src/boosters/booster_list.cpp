#include "boosters/booster_list.h"

#include "boosters/booster_button.h"
#include "platform/scene_object.h"

namespace cf {

void BoosterList::Initialize() {
    boosters.clear();
    for (SceneObject* child : gameObject().children())
        if (BoosterButton* b = child->GetComponent<BoosterButton>())
            for (Limitation l : b->limitationMask)
                boosters.emplace_back(l, Ref<SceneObject>(child));
}

void BoosterList::Refresh() {
    // Also refreshed before a level is chosen: the bar is left as it is then.
    const LevelProfile* level = LevelProfile::main().get();
    if (!level) return;
    for (SceneObject* child : gameObject().children())
        child->SetActive(false);
    for (auto& [limitation, button] : boosters)
        if (button && limitation == level->limitation) button->SetActive(true);
}

}  // namespace cf
