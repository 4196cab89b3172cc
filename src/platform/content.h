#pragma once
// Content templates: named object descriptions, read from data/content.json, from which every
// board object and page element is made. A template names its components by registered type
// with their properties, and may carry a sprite, a collider, animation clips, a text and
// children. The file:
//
//   { "templates": {
//       "SimpleChipRed": {
//         "components": [ {"type": "Chip", "id": 0, "powerId": 0}, {"type": "SimpleChip"} ],
//         "sprite": {"shape": "circle", "color": "#c04c4c"},
//         "clips": {"Minimizing": {...}},
//         "children": [ {"name": "Glow", "sprite": {...}} ]
//       } } }
//
// "sprite", "collider", "clips" and "text" are shorthands for the components "SpriteRenderer",
// "Collider2D", "Animation" (with "clips" as its property) and "TextRenderer". A child may be
// {"template": "OtherKey", ...} to embed another template: under the template's own name unless
// it gives one, with the placement it gives and the template's for the rest, plus any
// components and children it adds.

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/component.h"
#include "platform/json_reader.h"
#include "platform/math.h"
#include "platform/props.h"

namespace cf {

class World;
class SceneObject;

// A component of a template read once: its properties as a configured component of its type,
// made on first use and kept read-only from then on, so that every later instance takes its
// settings from it (Component::ConfigureLike) instead of reading the properties again. Shared by
// the copies of a template and by worlds that share their templates, whatever thread they run on.
class ConfiguredPart {
  public:
    ConfiguredPart() = default;
    ConfiguredPart(const ConfiguredPart&) = delete;
    ConfiguredPart& operator=(const ConfiguredPart&) = delete;
    ~ConfiguredPart();

    // The configured component, made by `make` the first time; a `make` that throws leaves
    // nothing behind, so the next caller meets the same error.
    template <class Make>
    const Component& Get(Make&& make) {
        if (const Component* c = ready_.load(std::memory_order_acquire)) return *c;
        std::lock_guard<std::mutex> lock(mutex_);
        if (!prototype_) {
            prototype_ = make();
            ready_.store(prototype_.get(), std::memory_order_release);
        }
        return *prototype_;
    }

    // Whether instances of `type` need no configuring, their type reading nothing (see
    // Component::readsNothing); the first instance configured tells.
    bool ReadsNothing(const std::type_info& type) const {
        const std::type_info* t = readsNothing_.load(std::memory_order_acquire);
        return t && *t == type;
    }
    void SetReadsNothing(const std::type_info& type) {
        readsNothing_.store(&type, std::memory_order_release);
    }

  private:
    std::mutex mutex_;
    std::atomic<const std::type_info*> readsNothing_{nullptr};
    std::unique_ptr<Component> prototype_;
    std::atomic<const Component*> ready_{nullptr};
};

struct ObjectTemplate {
    struct Part {
        std::string type;
        // The file the template was read from, kept for the places of its values; `props` is
        // one of them.
        std::shared_ptr<const JsonDoc> doc;
        const nlohmann::json* props = nullptr;
        // Fields of `props` that belong to the template around the component ("type").
        std::span<const char* const> hidden;
        std::string context;  // "template 'X': component 'Y'"
        // Set when the template is added to a Content; a template built by hand and made at
        // once reads its properties each time.
        std::shared_ptr<ConfiguredPart> configured;

        // "file:line:column: template 'X': component 'Y'", for messages.
        std::string where() const;
    };
    std::string name;
    std::string tag;
    bool active = true;
    Vec3 position{};
    float rotation = 0;
    Vec3 scale{1, 1, 1};
    std::vector<Part> components;
    std::vector<ObjectTemplate> children;
    std::string embed;  // key of a template to embed here, or empty
    // Which placement fields the description gives. An embed changes only those of the
    // embedded template; an ordinary template always applies its own.
    struct Given {
        bool position = false, rotation = false, scale = false, active = false;
    } given;
    // The description and its file (none for a template built by hand), and its name in
    // messages ("template 'X' > child 'Y'").
    std::shared_ptr<const JsonDoc> doc;
    const nlohmann::json* at = nullptr;
    std::string context;
    // "file:line:column: template 'X'", for messages.
    std::string where() const;
};

// Configures `c` from `part`'s properties; every problem of the read, each once (none: done).
std::vector<std::string> ConfigureFromPart(Component& c, const ObjectTemplate::Part& part);

class Content {
  public:
    explicit Content(World& world) : world_(&world) {}

    // Adds the templates of a file (or a JSON value read from `source`); a template of an
    // existing key replaces it. Throws one DataError listing every problem: bad JSON at its
    // file, line and column, a bad template at its place with the template and field. Nothing
    // is added then.
    void LoadFile(const std::string& path);
    void LoadJson(const nlohmann::json& j, const std::string& source);
    // The same for `templates`, an object of named templates inside `doc`; the problems go onto
    // `problems` instead.
    void LoadTemplates(const std::shared_ptr<const JsonDoc>& doc, const nlohmann::json& templates,
                       std::vector<std::string>& problems);
    void Add(const std::string& key, ObjectTemplate t);
    void Clear() { templates_ = std::make_shared<const Templates>(); }
    // Every template of `other`, in place of this one's (a copy of a world's board, a world of
    // the simulator): shared read-only, until either side adds one.
    void CopyTemplates(const Content& other) { templates_ = other.templates_; }

    bool Has(const std::string& key) const { return templates_->count(key) != 0; }
    const ObjectTemplate& Get(const std::string& key) const;
    std::vector<std::string> keys() const;

    // A new object made from the template, under `parent` (a root when null). The whole tree is
    // built and configured before any Awake runs. An unknown key is a DataError naming it.
    SceneObject& Instantiate(const std::string& key, SceneObject* parent = nullptr);
    SceneObject& Instantiate(const ObjectTemplate& t, SceneObject* parent = nullptr);

    // Configures every component of every template without making objects; `chipfall check`
    // runs it. Every problem onto `problems`, or all of them thrown as one DataError.
    void Validate(std::vector<std::string>& problems) const;
    void Validate() const;

    // A template description, a value of `doc`, named `context` in messages ("template 'X'").
    // Every problem goes onto `problems`; what cannot be read is left out. `depth`: of children
    // inside children; past the building bound is a problem.
    static ObjectTemplate Parse(const std::shared_ptr<const JsonDoc>& doc, const nlohmann::json& j,
                                const std::string& context, std::vector<std::string>& problems,
                                int depth = 0);
    // Gives every component of `t` and of its children its read-once settings (which the
    // templates of a content have): for a template kept outside a content, made many times.
    static void Prepare(ObjectTemplate& t);

  private:
    using Templates = std::map<std::string, ObjectTemplate>;

    // Builds `t` under `parent`; `root` is set to the first object made, the tree's root.
    SceneObject& Build(const ObjectTemplate& t, SceneObject* parent, int depth, SceneObject*& root);
    // Instantiate under an inactive scaffold, moved to `parent` once built.
    SceneObject& InstantiateAside(const ObjectTemplate& t, SceneObject* parent);
    std::unique_ptr<Component> MakeComponent(const ObjectTemplate::Part& part) const;
    void ValidateOne(const ObjectTemplate& t, int depth, std::vector<std::string>& problems) const;
    // This content's own templates, copied first when they are shared.
    Templates& Own();

    World* world_;
    std::shared_ptr<const Templates> templates_ = std::make_shared<const Templates>();
};

}  // namespace cf
