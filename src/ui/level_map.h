#pragma once
// The level map: a tall picture of sections laid end to end, bottom (section 0) to top, with a
// button for every level. Only the sections near the screen exist; they are created as their
// joints come on screen and destroyed once far off it. The map has its own orthographic camera,
// scrolls by drag with inertia and friction, zooms by pinch or wheel within limits that keep
// the map's sides off screen, stops at its two ends, and turns a short tap on a level button
// into "OnClick" on it.
//
// The map is shown while its panel "LevelList" is: a page that lists the panel shows it, one
// that leaves the panel as it is (the store) keeps the map in its place behind, any other hides
// it. It is built afresh each time it is shown and torn down each time it is hidden; its camera
// and zoom survive.

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/camera.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace cf {

class MapLocation;
struct MapData;

class LevelMap : public Component {
  public:
    static LevelMap* main();

    // The map panel: the map follows it from page to page.
    static constexpr const char* kMapPanel = "LevelList";

    float mapSize = 1024;  // width of the map in pixels, 100 to a world unit
    Ref<Camera> mapCamera;
    float spawnOffset = 0.1f;  // a fraction until Awake, then pixels
    Ref<SceneObject> content;
    float friction = 10;  // pixels per frame lost per second
    std::shared_ptr<const MapData> data;
    std::map<int, Ref<MapLocation>> locationsList;
    std::vector<int> locationLevelNumber;  // levels in all sections below each one
    Vec2 inertion;                         // screen pixels per frame
    bool drag = false;
    std::array<Vec2, 2> lastPosition{};
    Vec3 clickInfo;  // press position and its unscaled time
    std::map<int, Vec2> touches;
    float camSizeMin = 0;
    float camSizeMax = 0;

    // A press longer than this, or moved farther than this share of the smaller screen side,
    // is a drag and not a tap.
    static constexpr float kTapSeconds = 0.3f;
    static constexpr float kTapTravel = 0.05f;
    // The smallest camera half-height (the closest zoom), unless the widest view is smaller.
    static constexpr float kClosestZoom = 3.5f;
    // The widest view shows the map's whole width, and at least this much of its height (world
    // units): on a landscape window the width alone would show only a few levels.
    static constexpr float kLeastViewHeight = 13;
    // How far a level button with its stars reaches above and below its slot (world units).
    static constexpr float kButtonReachUp = 0.75f;
    static constexpr float kButtonReachDown = 1.05f;
    // The share of the free area's height kept between a level brought into view and its edges.
    static constexpr float kViewRoom = 0.1f;

    void UpdateMapParameters();
    void UpdateMap();
    void Move(Vec2 delta);
    void Zoom(float z);
    void OnBeginDrag();
    void OnEndDrag();
    void AddLocation(MapLocation& location);
    void RemoveLocation(MapLocation& location);
    // 1 below the screen (beyond the margin), -1 above it, 0 on it.
    int IsVisible(const SceneObject& t) const;
    MapLocation* ShowNextLocation(MapLocation& location);
    MapLocation* ShowPreviuosLocation(MapLocation& location);

    void ShowMap();
    void HideMap();
    bool shown() const { return shown_; }

    // The part of the screen the map shows clear of its panels (MapArea), in pixels; the whole
    // screen without one.
    Rect FreeArea() const;
    // Where the slot of `level` lies in the world, with section `index`'s bottom joint at
    // `bottomJoint`; none for a level the map has no slot for.
    std::optional<Vec3> SlotPosition(int level, int index, Vec3 bottomJoint) const;

    // The section the map opens at for a level: the last one whose count of levels below it
    // is at most the level. A level that ends a section therefore opens the next one, which
    // shows it at the bottom edge with the road ahead; sections without slots are passed over,
    // and a level past the map's slots opens the last section.
    static int LocationOfLevel(const std::vector<int>& locationLevelNumber, int level);

  protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    MapLocation& MakeLocation(int index, Vec3 bottomJoint);
    // The camera's x (local) kept so that the map's sides stay beyond the free area's, or, for a
    // map narrower than the free area, the map in its middle.
    float ClampedX(float x) const;
    // Moves the camera up or down just enough that a level at `slot` stands in the free area.
    void BringIntoView(Vec3 slot);
    void TouchNavigation();
    void MouseNavigation();
    // The release of a drag in screen pixels.
    Vec2 ReleasePosition() const;
    bool shown_ = false;
};

}  // namespace cf
