/*
 * Keeps a scrolling, zooming map on screen and turns pointer input into camera motion or a tap on
 * a level button. Awake works out the zoom limits and the level counts below each section, and
 * page changes then call ShowMap or HideMap. ShowMap builds one section around the target level
 * and aims the camera at it. While the map is shown, Update hands input to the touch or mouse
 * path, and both scroll through Move, which limits the camera and then tells the live sections
 * that it moved. `inertion`, `drag` and `locationsList` tie these steps together from frame to
 * frame.
 */
#include "ui/level_map.h"

#include <algorithm>
#include <cmath>

#include "board/level_profile.h"
#include "platform/errors.h"
#include "platform/physics2d.h"
#include "platform/world.h"
#include "progress/profile_assistant.h"
#include "ui/cpanel.h"
#include "ui/level_button.h"
#include "ui/level_map_data.h"
#include "ui/map_location.h"
#include "ui/screen_area.h"
#include "ui/ui_assistant.h"

namespace cf {

namespace {
struct LevelMapStatics {
    Ref<LevelMap> main;
};

float Length(Vec2 v) {
    return std::hypot(v.x, v.y);
}
}  // namespace

LevelMap* LevelMap::main() {
    return World::Current().Get<LevelMapStatics>().main.get();
}

// Counts must not fall from one section to the next, since the scan stops at the first one above
// the level. With {0, 10, 25}, level 9 gives section 0, level 10 gives 1 and level 99 gives 2;
// with {0, 10, 10}, level 10 gives 2, past the empty section 1.
int LevelMap::LocationOfLevel(const std::vector<int>& locationLevelNumber, int level) {
    int index = 0;
    for (size_t i = 0; i < locationLevelNumber.size(); ++i) {
        if (locationLevelNumber[i] > level) break;
        index = static_cast<int>(i);
    }
    return index;
}

void LevelMap::Awake() {
    World::Current().Get<LevelMapStatics>().main = this;
    // Data set before Awake takes precedence over the world's shared map. With neither, the fields
    // keep their defaults and ShowMap builds no section.
    if (!data) data = MapData::Of(world());
    if (data) {
        mapSize = data->mapSize;
        friction = data->friction;
        spawnOffset = data->spawnOffset;
    }
    if (!content) {
        SceneObject& o = world().CreateObject("Content", &gameObject());
        o.SetActive(false);
        content = &o;
    }
    if (!mapCamera) {
        SceneObject& o = world().CreateObject("MapCamera", &gameObject());
        o.SetLocalPosition({0, 0, -10});
        Camera& cam = o.AddComponent<Camera>();
        // Drawn over the board camera, which stands parked while the map shows.
        cam.SetDepth(1);
        cam.SetBackground({0.12f, 0.2f, 0.12f, 1});
        o.SetActive(false);
        mapCamera = &cam;
    }

    // The direct call after the subscription sets the zoom limits at once, without waiting for a
    // first resize.
    UIAssistant::onScreenResize().Subscribe(*this, [this] { UpdateMapParameters(); });
    UpdateMapParameters();
    const Screen& s = world().screen();
    // From here on the margin is in pixels, as IsVisible needs it: 0.1 on a 1080 x 1920 screen
    // becomes 192.
    spawnOffset *= static_cast<float>(std::max(s.width, s.height));

    // A running sum of slots. Sections with 10, 15 and 20 slots first give {0, 10, 25, 45}; the
    // resize below drops the grand total and leaves {0, 10, 25}, one entry for each section.
    // Without sections a single 0 remains.
    locationLevelNumber.assign(1, 0);
    if (data)
        for (const MapLocationDef& loc : data->locations)
            locationLevelNumber.push_back(locationLevelNumber.back() +
                                          static_cast<int>(loc.slots.size()));
    locationLevelNumber.resize(data ? std::max<size_t>(data->locations.size(), 1) : 1);

    // The map goes as its panel goes: shown by a page that lists it, left as it is (in its
    // place, drawn behind) by a page that ignores it, hidden by any other.
    UIAssistant::onShowPage().Subscribe(*this, [this](const std::string& page) {
        const UIAssistant::Page* shown = Require(UIAssistant::main(), "UIAssistant").FindPage(page);
        auto lists = [](const std::vector<Ref<CPanel>>& panels) {
            return std::any_of(panels.begin(), panels.end(), [](const Ref<CPanel>& panel) {
                return panel && panel->gameObject().name() == kMapPanel;
            });
        };
        if (shown && lists(shown->panels))
            ShowMap();
        else if (!shown || !lists(shown->ignoring_panels))
            HideMap();
        // ShowMap leaves a map that is already built untouched, so its buttons are initialized
        // again here to take up progress made since.
        if (page == "LevelList") UpdateMap();
    });
}

void LevelMap::OnDestroy() {
    auto& statics = World::Current().Get<LevelMapStatics>();
    // Another map may have become the main one in the meantime; its entry must survive the end of
    // this one.
    if (statics.main.get() == this) statics.main = nullptr;
}

// Works in camera half-heights. A 1024 pixel map on a 1080 x 1920 screen gives 1024 * 1920 * 0.5 /
// (1080 * 100), about 9.1, at which the view is 10.24 units wide, just the map's width. At 1920 x
// 1080 the same sum gives 2.88, so half of kLeastViewHeight, 6.5, is used instead.
void LevelMap::UpdateMapParameters() {
    const Screen& s = world().screen();
    // A window without area would divide by zero below, so the earlier limits stay.
    if (s.width <= 0 || s.height <= 0) return;
    const float wholeWidth =
        mapSize * static_cast<float>(s.height) * 0.5f / (static_cast<float>(s.width) * 100);
    camSizeMax = std::max(wholeWidth, kLeastViewHeight / 2);
    // The lower limit must not pass the upper one, because Zoom hands both to std::clamp.
    camSizeMin = std::min(kClosestZoom, camSizeMax);
    if (!mapCamera) return;
    // A resize returns the zoom to the widest view. The size is set before x is clamped, since
    // ClampedX measures with the camera's current size.
    mapCamera->SetOrthographicSize(camSizeMax);
    SceneObject& cam = mapCamera->gameObject();
    const Vec3 at = cam.localPosition();
    cam.SetLocalPosition({ClampedX(at.x), at.y, at.z});
}

Rect LevelMap::FreeArea() const {
    const Screen& s = world().screen();
    if (auto area = MapArea::Of(world())) return *area;
    return {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}

float LevelMap::ClampedX(float x) const {
    const float height = static_cast<float>(world().screen().height);
    if (!mapCamera || height <= 0) return x;
    const float unitsPerPixel = 2 * mapCamera->orthographicSize() / height;
    const Rect area = FreeArea();
    // The world x at the free area's middle, relative to the camera's.
    const float middle =
        ((area.xMin + area.xMax) / 2 - static_cast<float>(world().screen().width) / 2) *
        unitsPerPixel;
    // `mapSize / 200` is half the map's width in world units, at 100 pixels to a unit.
    const float room = mapSize / 200 - (area.xMax - area.xMin) / 2 * unitsPerPixel;
    // Negative room means the map is narrower than the free area. Zero then centres it and keeps
    // the bounds of std::clamp in order.
    const float limit = std::max(0.0f, room);
    return std::clamp(x + middle, -limit, limit) - middle;
}

// `index` need not be the section that holds the level; the loops walk to that one and carry the
// joint along. With counts {0, 10, 25}, level 10 opens section 1, but 10 <= 10 steps down to
// section 0, lowers the joint by that section's height and picks slot 10 - 0 - 1 = 9, the tenth.
std::optional<Vec3> LevelMap::SlotPosition(int level, int index, Vec3 bottomJoint) const {
    if (!data || index < 0 || index >= static_cast<int>(data->locations.size())) return {};
    auto count = [this](int i) {
        return static_cast<int>(data->locations[static_cast<size_t>(i)].slots.size());
    };
    auto below = [this](int i) { return locationLevelNumber.at(static_cast<size_t>(i)); };
    const int last = static_cast<int>(data->locations.size()) - 1;
    while (index > 0 && level <= below(index)) {
        --index;
        bottomJoint.y -= data->locations[static_cast<size_t>(index)].height;
    }
    // Going up, the height added is that of the section being left; going down, it is that of the
    // section being entered. Both are the distance between the two bottom joints.
    while (index < last && level > below(index) + count(index)) {
        bottomJoint.y += data->locations[static_cast<size_t>(index)].height;
        ++index;
    }
    const int k = level - below(index) - 1;
    // Level 0, or a level past the last slot, ends here without a position.
    if (k < 0 || k >= count(index)) return {};
    return bottomJoint +
           Vec3(data->locations[static_cast<size_t>(index)].slots[static_cast<size_t>(k)]);
}

// Button reach is converted to pixels and compared on screen. With a half-height of 9.6 on 1920
// pixels, a pixel is 0.01 units; a fully free screen then allows y from 105 + 192 = 297 to 1920 -
// 75 - 192 = 1653. A slot at 100 must rise 197 pixels, so the camera goes down 1.97 units.
void LevelMap::BringIntoView(Vec3 slot) {
    const float height = static_cast<float>(world().screen().height);
    if (!mapCamera || height <= 0) return;
    const float unitsPerPixel = 2 * mapCamera->orthographicSize() / height;
    const Rect area = FreeArea();
    // A little room beyond the button's reach, so it does not stand on the area's edge.
    const float room = (area.yMax - area.yMin) * kViewRoom;
    const float low = area.yMin + kButtonReachDown / unitsPerPixel + room;
    const float high = area.yMax - kButtonReachUp / unitsPerPixel - room;
    const float y = mapCamera->WorldToScreenPoint(slot).y;
    float up = 0;  // pixels the map moves up
    // An area too short for the button and both margins gives crossed limits; the slot then goes
    // midway between them.
    if (low > high)
        up = (low + high) / 2 - y;
    else if (y < low)
        up = low - y;
    else if (y > high)
        up = high - y;
    SceneObject& cam = mapCamera->gameObject();
    cam.SetPosition(cam.position() - Vec3{0, up * unitsPerPixel, 0});
}

void LevelMap::UpdateMap() {
    for (LevelButton* button : world().FindAll<LevelButton>())
        button->Initialize();
}

void LevelMap::ShowMap() {
    shown_ = true;
    if (content) content->SetActive(true);
    if (mapCamera) mapCamera->gameObject().SetActive(true);
    if (!data || data->locations.empty() || !content || !mapCamera) return;
    // Returning from a page that kept the map in place finds the sections still there, and the
    // player's scroll position is kept.
    if (content->childCount() > 0) return;  // built already

    int target = 1;
    // A returning player meets the map before any level is chosen.
    if (const LevelProfile* level = LevelProfile::main().get())
        target = level->level;
    else if (const UserProfile* user = ProfileAssistant::Profile())
        target = user->current_level;
    const int index = LocationOfLevel(locationLevelNumber, target);
    // Whichever section opens first has its bottom joint at the content's origin. Its neighbours
    // are later placed from its joints.
    MapLocation& location = MakeLocation(index, content->position());
    SceneObject& cam = mapCamera->gameObject();
    const Vec3 at = cam.position();
    const float middle = (location.previousLocationConnector->position().y +
                          location.nextLocationConnector->position().y) /
                         2;
    cam.SetPosition({at.x, middle, at.z});
    // The height was set in world coordinates, but ClampedX works on the local x, so the position
    // is read again in local terms.
    const Vec3 local = cam.localPosition();
    cam.SetLocalPosition({ClampedX(local.x), local.y, local.z});
    // The section's middle may leave the level itself under a panel or off screen (a level at
    // a section's end, or a landscape window): the camera moves just enough to show it.
    if (auto slot = SlotPosition(target, index, location.gameObject().position()))
        BringIntoView(*slot);
}

void LevelMap::HideMap() {
    shown_ = false;
    // Input state is dropped as well, so that a map shown again neither glides on nor continues an
    // old drag.
    drag = false;
    inertion = {};
    touches.clear();
    // The sections must be gone at once: ShowMap takes any remaining child as a sign that the map
    // is already built.
    if (content)
        for (SceneObject* child : content->children())
            world().DestroyImmediate(child);
    locationsList.clear();
    if (content) content->SetActive(false);
    if (mapCamera) mapCamera->gameObject().SetActive(false);
}

// Dereferences `data` and `content` unchecked, so callers make sure of them first.
MapLocation& LevelMap::MakeLocation(int index, Vec3 bottomJoint) {
    MapLocation& location = BuildMapLocation(world(), *data, index, *content, bottomJoint);
    location.map = this;
    return location;
}

void LevelMap::AddLocation(MapLocation& location) {
    locationsList[location.number] = &location;
}

// The entry is erased only if it still refers to this very section; a newer one with the same
// number stays listed.
void LevelMap::RemoveLocation(MapLocation& location) {
    auto it = locationsList.find(location.number);
    if (it != locationsList.end() && it->second.get() == &location) locationsList.erase(it);
}

// With a height of 1920 and a margin of 192, a y of -200 gives 1, 2111 gives 0 and 2112 gives -1.
// Without a camera everything counts as on screen.
int LevelMap::IsVisible(const SceneObject& t) const {
    if (!mapCamera) return 0;
    const float y = mapCamera->WorldToScreenPoint(t.position()).y;
    if (y < -spawnOffset) return 1;
    if (y >= static_cast<float>(world().screen().height) + spawnOffset) return -1;
    return 0;
}

// Returns null past the last section, and the existing section if a live one is listed, so that
// repeated calls do not stack copies. Otherwise the new bottom joint is placed on this section's
// top joint.
MapLocation* LevelMap::ShowNextLocation(MapLocation& location) {
    const int index = location.number + 1;
    if (!data || index < 0 || index >= static_cast<int>(data->locations.size())) return nullptr;
    auto it = locationsList.find(index);
    if (it != locationsList.end() && MapLocation::Live(it->second)) return it->second.get();
    return &MakeLocation(index, location.nextLocationConnector->position());
}

MapLocation* LevelMap::ShowPreviuosLocation(MapLocation& location) {
    const int index = location.number - 1;
    if (!data || index < 0 || index >= static_cast<int>(data->locations.size())) return nullptr;
    auto it = locationsList.find(index);
    if (it != locationsList.end() && MapLocation::Live(it->second)) return it->second.get();
    // Its top joint meets this section's bottom joint.
    const float height = data->locations[static_cast<size_t>(index)].height;
    return &MakeLocation(index,
                         location.previousLocationConnector->position() - Vec3{0, height, 0});
}

// Unscaled time lets the map glide even when game time is slowed or stopped. At 60 frames a second
// a friction of 10 takes 1/6 pixel off the speed each frame, so a release at 5 pixels per frame
// stops after about 30 frames.
void LevelMap::Update() {
    if (!shown_ || !mapCamera) return;
    if (world().input().touchSupported)
        TouchNavigation();
    else
        MouseNavigation();
    if (drag) return;
    // Runs even at zero speed, which reapplies the end limits and lets the sections react in a
    // frame without input.
    Move(inertion);
    float speed = Length(inertion);
    speed = std::max(0.0f, speed - Time::unscaledDeltaTime() * friction);
    // The zero case must be split off, since scaling a zero vector would divide by its length.
    inertion = speed <= 0 ? Vec2{} : inertion * (speed / Length(inertion));
}

void LevelMap::OnBeginDrag() {
    Input& input = world().input();
    const bool touch = input.touchSupported;
    // `drag` stays false for a press on the interface; TouchNavigation reads that as a refusal.
    if (input.IsPointerOverUI(touch ? 0 : -1)) return;
    drag = true;
    inertion = {};
    const Vec2 press =
        touch && input.touchCount() > 0 ? input.GetTouch(0).position : input.mousePosition();
    clickInfo = {press.x, press.y, Time::unscaledTime()};
    // Recording where the fingers stand now makes the first movement measured from them zero, so
    // the map does not jump.
    touches.clear();
    for (const Touch& t : input.touches())
        touches[t.fingerId] = t.position;
}

// By the time a touch ends there is no touch left to ask, so the last position stored while it was
// down is used.
Vec2 LevelMap::ReleasePosition() const {
    return world().input().touchSupported ? lastPosition[0] : world().input().mousePosition();
}

// `drag` is cleared before the tests, so each early return still ends the drag, and the remaining
// inertia carries on in Update. A tap must be both brief and short: on a 1080 pixel side,
// kTapTravel allows 54 pixels.
void LevelMap::OnEndDrag() {
    drag = false;
    Input& input = world().input();
    if (input.IsPointerOverUI(input.touchSupported ? 0 : -1)) return;
    if (Time::unscaledTime() - clickInfo.z > kTapSeconds) return;
    const Vec2 release = ReleasePosition();
    const Screen& s = world().screen();
    const float side = static_cast<float>(std::min(s.width, s.height));
    if (side <= 0 || Length(release - Vec2{clickInfo.x, clickInfo.y}) / side > kTapTravel) return;
    if (!mapCamera) return;
    const Vec3 point = mapCamera->ScreenToWorldPoint(release);
    Collider2D* hit = Physics2D::OverlapPoint(world(), {point.x, point.y});
    if (hit && hit->gameObject().tag == "LevelButton") hit->gameObject().SendMessage("OnClick");
}

void LevelMap::TouchNavigation() {
    Input& input = world().input();
    if (input.touchCount() == 0) {
        if (drag) OnEndDrag();
        return;
    }
    if (!drag) {
        OnBeginDrag();
        if (!drag) return;
    }
    // The map follows the average movement of the fingers, matched by id. A finger that has just
    // landed has no earlier position and adds nothing.
    Vec2 delta;
    for (const Touch& t : input.touches()) {
        auto it = touches.find(t.fingerId);
        if (it != touches.end()) delta += t.position - it->second;
    }
    touches.clear();
    for (const Touch& t : input.touches())
        touches[t.fingerId] = t.position;
    delta = delta / static_cast<float>(input.touchCount());

    const Touch& first = input.GetTouch(0);
    // In its last frame the finger leaves inertia and position as they were, for the glide and for
    // ReleasePosition.
    if (first.phase != TouchPhase::Ended) {
        inertion = delta;
        lastPosition[0] = first.position;
        Move(inertion);
    }
    // Compares the finger distance before and after this frame. Spreading from 200 to 220 pixels
    // at a half-height of 6 gives -0.1 * 6 * 200 = -120 per second, which at 60 frames a second
    // brings the camera 2 units closer.
    if (input.touchCount() >= 2) {
        const Touch& second = input.GetTouch(1);
        const float d0 = Length((first.position - first.deltaPosition) -
                                (second.position - second.deltaPosition));
        const float d1 = Length(first.position - second.position);
        if (d1 != d0 && d0 > 0) Zoom((d0 - d1) / d0 * mapCamera->orthographicSize() * 200);
    }
}

// Press, hold and release are tested in this order, so a click that begins and ends within one
// frame still counts as a tap.
void LevelMap::MouseNavigation() {
    Input& input = world().input();
    if (input.GetMouseButtonDown(0)) {
        lastPosition[0] = input.mousePosition();
        OnBeginDrag();
    }
    if (drag && input.GetMouseButton(0)) {
        inertion = input.mousePosition() - lastPosition[0];
        Move(inertion);
        lastPosition[0] = input.mousePosition();
    }
    if (drag && input.GetMouseButtonUp(0)) OnEndDrag();
    const float w = input.wheelDelta();
    if (w != 0) Zoom(w * 200);
}

// `z` is a change of half-height per second. The sideways limit depends on the size, and the next
// Move applies it.
void LevelMap::Zoom(float z) {
    if (!mapCamera) return;
    mapCamera->SetOrthographicSize(std::clamp(
        mapCamera->orthographicSize() + Time::unscaledDeltaTime() * z, camSizeMin, camSizeMax));
}

// `delta` is how far the map should travel on screen, in pixels; the camera goes the opposite way.
// Each end limit applies only while the section at that end is live.
void LevelMap::Move(Vec2 delta) {
    if (!mapCamera || !data) return;
    const float screenHeight = static_cast<float>(world().screen().height);
    auto screenY = [&](const Ref<SceneObject>& joint) {
        return mapCamera->WorldToScreenPoint(joint->position()).y;
    };
    // The bottom joint of the map never rises above the free area's lower edge (level 1 stays
    // clear of the continue button; in landscape the buttons stand at the side), nor its top
    // joint below the top edge.
    const float bottomRoom = FreeArea().yMin;
    auto first = locationsList.find(0);
    if (first != locationsList.end() && MapLocation::Live(first->second)) {
        const float y = screenY(first->second->previousLocationConnector);
        // With the edge at 200 and the joint at 190, a move of 30 is cut to 10 and the glide
        // stops.
        if (y + delta.y >= bottomRoom) {
            inertion = {};
            delta.y = bottomRoom - y;
        }
    }
    // Tested after the bottom end, so the top edge wins when both limits apply.
    auto last = locationsList.find(static_cast<int>(data->locations.size()) - 1);
    if (last != locationsList.end() && MapLocation::Live(last->second)) {
        const float y = screenY(last->second->nextLocationConnector);
        if (y + delta.y <= screenHeight) {
            inertion = {};
            delta.y = screenHeight - y;
        }
    }
    SceneObject& cam = mapCamera->gameObject();
    const float size = mapCamera->orthographicSize();
    Vec3 at = cam.localPosition() - Vec3{delta.x, delta.y, 0} * (2 * size / screenHeight);
    at.x = ClampedX(at.x);
    cam.SetLocalPosition(at);

    // Sections can be added to or removed from `locationsList` while they react, so a copy is
    // walked. Each is checked again, as an earlier one's reaction may have ended it.
    std::vector<Ref<MapLocation>> live;
    for (auto& [number, location] : locationsList)
        live.push_back(location);
    for (Ref<MapLocation>& location : live)
        if (MapLocation::Live(location)) location->OnPositionChanged();
}

}  // namespace cf
