#pragma once
// A lightning: a jagged line between two objects whose bend points jump about `frequency` times
// a second. It fades out when either end disappears or is deactivated, or on Remove, and then
// its ends stay where they were. It lives under the board's container, so it goes with the
// board.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace cf {

class Animation;
class LineRenderer;
class SceneObject;

class Lightning : public Component {
  public:
    Ref<SceneObject> start;
    Ref<SceneObject> end;
    int bend = 2;
    std::vector<Vec3> bendPoint;
    Color color = Color::white();
    std::string sortingLayer = "Effects";
    int sortingOrder = 0;
    Ref<LineRenderer> line;
    float distance = 0;
    float lastTime = -100;
    float frequency = 20;
    bool destroing = false;
    Vec3 a{}, b{};

    // A new lightning from the template "Lightning" between the two objects.
    static Lightning* CreateLightning(int bend, SceneObject* start, SceneObject* end, Color color);
    // Starts the fade-out (once).
    void Remove();

    void Configure(const Props& p) override;

  protected:
    void Awake() override;
    void Update() override;

  private:
    // Applies bend, colour and layer to the line and moves under the board.
    void Setup();
    void Draw();
    Routine FadeOut();
    Ref<Animation> anim_;
};

}  // namespace cf
