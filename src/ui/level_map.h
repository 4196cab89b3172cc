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
    // In portrait the map's bottom end stops this share of the screen above the bottom edge,
    // clear of the continue button.
    static constexpr float kBottomButtonsShare = 0.16f;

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
    void TouchNavigation();
    void MouseNavigation();
    // The release of a drag in screen pixels.
    Vec2 ReleasePosition() const;
    bool shown_ = false;
};

}  // namespace cf
