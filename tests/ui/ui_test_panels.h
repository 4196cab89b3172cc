#pragma once
// Panels made in code for the page and panel tests: an object with a CPanel and, optionally, a
// show clip that grows the panel from scale 0 to 1 and a hide clip that shrinks it back, both
// half a second long.

#include "platform/animation.h"
#include "platform/world.h"
#include "ui/cpanel.h"

namespace cf::test {

inline AnimationClip ScaleClip(const char* name, float from, float to, float length = 0.5f) {
    AnimationClip c;
    c.name = name;
    c.length = length;
    AnimationTrack t;
    t.property = AnimationTrack::Property::Scale;
    t.dims = 2;
    t.keys = {{0, {from, from, 1, 0}}, {length, {to, to, 1, 0}}};
    c.tracks.push_back(t);
    return c;
}

inline CPanel& MakePanel(World& world, const std::string& name, SceneObject* parent,
                         bool withClips) {
    SceneObject& o = world.CreateObject(name, parent);
    if (withClips) {
        auto& anim = o.AddComponent<Animation>();
        anim.AddClip(ScaleClip("Show", 0, 1));
        anim.AddClip(ScaleClip("Hide", 1, 0));
    }
    auto& panel = o.AddComponent<CPanel>();
    if (withClips) {
        panel.show = "Show";
        panel.hide = "Hide";
    }
    o.SetActive(false);
    return panel;
}

}  // namespace cf::test
