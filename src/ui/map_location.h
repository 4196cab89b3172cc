#pragma once
// One section of the level map. Its origin is its bottom joint, where the section below ends;
// its top joint is where the next one begins. It carries its ground, road and scenery, and the
// child "Buttons" whose children are the slots its level buttons go in, in level order. A live
// section creates its neighbours as their joints come on screen and destroys itself once both
// of its joints lie beyond the same screen edge.

#include "platform/camera.h"
#include "platform/component.h"
#include "platform/object.h"
#include "ui/field_background.h"

namespace cf {

class LevelMap;
class World;
struct MapData;

class MapLocation : public Component {
  public:
    Ref<SceneObject> nextLocationConnector;      // the top joint
    Ref<SceneObject> previousLocationConnector;  // the bottom joint
    int number = 0;                              // index among the map's sections
    Ref<MapLocation> nextLocation;
    Ref<MapLocation> previousLocation;
    Ref<LevelMap> map;
    Rect mapRect;  // the section's extent, local to it
    FieldBackground::Picture background;

    // Slots under "Buttons".
    int GetLevelCount() const;
    // The board shows this section's background from now on.
    void ApplyBackground();
    void OnPositionChanged();
    void CreateButtons();

    // A section being destroyed (or already gone) counts as absent.
    static bool Live(const Ref<MapLocation>& location);

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    bool registered_ = false;
};

// Builds section `index` of the map under `parent` with its bottom joint at `bottomJoint`
// (world space): ground, road, scenery, the joints and the empty button slots.
MapLocation& BuildMapLocation(World& world, const MapData& map, int index, SceneObject& parent,
                              Vec3 bottomJoint);

}  // namespace cf
