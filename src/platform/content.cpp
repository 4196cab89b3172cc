#include "platform/content.h"

#include <typeinfo>

#include "platform/errors.h"
#include "platform/props.h"
#include "platform/world.h"

namespace cf {

namespace {

constexpr int kMaxDepth = 16;  // embedded templates: guards against a template embedding itself

const char* kShorthands[][2] = {{"sprite", "SpriteRenderer"},
                                {"collider", "Collider2D"},
                                {"text", "TextRenderer"},
                                {"line", "LineRenderer"},
                                {"particles", "ParticleSystem"}};

// Gives every component of a template, and of its children, its place for the read-once
// settings.
void PrepareParts(ObjectTemplate& t) {
    for (auto& part : t.components)
        if (!part.configured)
            part.configured =
                std::make_shared<ConfiguredPart>(t.where + ": component '" + part.type + "'");
    for (auto& child : t.children)
        PrepareParts(child);
}

}  // namespace

ConfiguredPart::~ConfiguredPart() = default;

ObjectTemplate Content::Parse(const nlohmann::json& j, const std::string& where, int depth) {
    // The bound that building has: deeper trees could never be made.
    if (depth > kMaxDepth)
        throw DataError(where + ": children nest more than " + std::to_string(kMaxDepth) + " deep");
    if (!j.is_object()) throw DataError(where + ": expected an object");
    ObjectTemplate t;
    t.where = where;
    static const char* known[] = {"name",
                                  "tag",
                                  "active",
                                  "position",
                                  "rotation",
                                  "scale",
                                  "components",
                                  "children",
                                  "template",
                                  "clips",
                                  "sprite",
                                  "collider",
                                  "text",
                                  "line",
                                  "particles",
                                  "defaultClip",
                                  "playAutomatically",
                                  "unscaled",
                                  "comment"};
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* k : known)
            if (it.key() == k) ok = true;
        if (!ok) throw DataError(where + ": unknown field '" + it.key() + "'");
    }
    Props p(j, where);
    t.name = p.String("name", "");
    t.tag = p.String("tag", "");
    t.active = p.Bool("active", true);
    t.position = p.Vector("position", {});
    t.rotation = p.Float("rotation", 0);
    t.scale = p.Vector("scale", {1, 1, 1});
    if (p.Has("scale") && j["scale"].size() == 2) t.scale.z = 1;
    t.embed = p.String("template", "");
    t.given = {j.contains("position"), j.contains("rotation"), j.contains("scale"),
               j.contains("active")};
    if (!j.contains("clips"))
        for (const char* k : {"defaultClip", "playAutomatically", "unscaled"})
            if (j.contains(k))
                throw DataError(where + ": field '" + k + "' needs 'clips' beside it");

    for (auto& sh : kShorthands) {
        if (!j.contains(sh[0])) continue;
        if (!j[sh[0]].is_object())
            throw DataError(where + ": field '" + sh[0] + "': expected an object");
        t.components.push_back({sh[1], j[sh[0]], nullptr});
    }
    if (j.contains("clips")) {
        nlohmann::json props = nlohmann::json::object();
        props["clips"] = j["clips"];
        if (j.contains("defaultClip")) props["defaultClip"] = j["defaultClip"];
        if (j.contains("playAutomatically")) props["playAutomatically"] = j["playAutomatically"];
        if (j.contains("unscaled")) props["unscaled"] = j["unscaled"];
        t.components.push_back({"Animation", props, nullptr});
    }
    if (j.contains("components")) {
        const auto& list = j["components"];
        if (!list.is_array()) throw DataError(where + ": field 'components': expected a list");
        for (size_t i = 0; i < list.size(); ++i) {
            const auto& c = list[i];
            std::string cw = where + ": component " + std::to_string(i);
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                throw DataError(cw + ": expected an object with a \"type\"");
            nlohmann::json props = c;
            props.erase("type");
            t.components.push_back({c["type"].get<std::string>(), std::move(props), nullptr});
        }
    }
    if (j.contains("children")) {
        const auto& list = j["children"];
        if (!list.is_array()) throw DataError(where + ": field 'children': expected a list");
        for (size_t i = 0; i < list.size(); ++i) {
            std::string cname =
                list[i].is_object() && list[i].contains("name") && list[i]["name"].is_string()
                    ? list[i]["name"].get<std::string>()
                    : std::to_string(i);
            t.children.push_back(Parse(list[i], where + " > child '" + cname + "'", depth + 1));
        }
    }
    return t;
}

void Content::LoadFile(const std::string& path) {
    nlohmann::json j = ReadJsonFile(path);
    std::string source = path;
    auto slash = source.find_last_of('/');
    if (slash != std::string::npos) source = source.substr(slash + 1);
    LoadJson(j, source);
}

void Content::LoadJson(const nlohmann::json& j, const std::string& source) {
    if (!j.is_object() || !j.contains("templates") || !j["templates"].is_object())
        throw DataError(source + ": expected an object with \"templates\"");
    std::map<std::string, ObjectTemplate> parsed;
    for (auto it = j["templates"].begin(); it != j["templates"].end(); ++it) {
        ObjectTemplate t = Parse(it.value(), source + ": template '" + it.key() + "'");
        if (t.name.empty()) t.name = it.key();
        parsed[it.key()] = std::move(t);
    }
    Templates& own = Own();
    for (auto& [k, t] : parsed) {
        PrepareParts(t);
        own[k] = std::move(t);
    }
}

void Content::Add(const std::string& key, ObjectTemplate t) {
    if (t.name.empty()) t.name = key;
    if (t.where.empty()) t.where = "template '" + key + "'";
    PrepareParts(t);
    Own()[key] = std::move(t);
}

Content::Templates& Content::Own() {
    if (templates_.use_count() > 1) templates_ = std::make_shared<const Templates>(*templates_);
    // Never shared from here until the next copy: no other content sees it change.
    return const_cast<Templates&>(*templates_);
}

const ObjectTemplate& Content::Get(const std::string& key) const {
    auto it = templates_->find(key);
    if (it == templates_->end()) throw DataError("content: no template named '" + key + "'");
    return it->second;
}

std::vector<std::string> Content::keys() const {
    std::vector<std::string> out;
    for (auto& [k, t] : *templates_)
        out.push_back(k);
    return out;
}

SceneObject& Content::Instantiate(const std::string& key, SceneObject* parent) {
    return Instantiate(Get(key), parent);
}

SceneObject& Content::Instantiate(const ObjectTemplate& t, SceneObject* parent) {
    WorldScope scope(*world_);
    // Built under an inactive holder, so that no Awake runs before the whole tree is
    // configured; moving it to its parent then wakes the tree in order.
    SceneObject& holder = world_->CreateObject("~building", nullptr);
    holder.SetActive(false);
    if (parent && !Ref<SceneObject>(parent)) throw GameError(t.where + ": parent is destroyed");
    SceneObject* root = nullptr;
    try {
        root = &Build(t, &holder, 0);
        root->SetParent(parent, false);
    } catch (...) {
        // An Awake that throws has already moved the tree out of the scaffold: take it back.
        if (root && root->parent() != &holder) world_->DestroyImmediate(root);
        world_->DestroyImmediate(&holder);
        throw;
    }
    world_->DestroyImmediate(&holder);
    return *root;
}

SceneObject& Content::Build(const ObjectTemplate& t, SceneObject* parent, int depth) {
    if (depth > kMaxDepth) throw DataError(t.where + ": templates embed each other too deeply");
    SceneObject* o;
    bool embedded = !t.embed.empty();
    if (embedded) {
        if (!Has(t.embed)) throw DataError(t.where + ": embeds unknown template '" + t.embed + "'");
        o = &Build(Get(t.embed), parent, depth + 1);
        if (!t.name.empty()) o->SetName(t.name);
        if (!t.tag.empty()) o->tag = t.tag;
    } else {
        o = &world_->CreateObject(t.name, parent);
        o->tag = t.tag;
    }
    if (!embedded || t.given.position) o->SetLocalPosition(t.position);
    if (!embedded || t.given.rotation) o->SetLocalRotation(t.rotation);
    if (!embedded || t.given.scale) o->SetLocalScale(t.scale);
    for (const auto& part : t.components)
        o->AddComponent(MakeComponent(part, t.where), false);
    for (const auto& child : t.children)
        Build(child, o, depth + 1);
    if (!embedded || t.given.active) {
        o->active_ = t.active;
        o->ForgetActive();  // a new subtree: nothing outside it asked about it yet
    }
    return *o;
}

std::unique_ptr<Component> Content::MakeComponent(const ObjectTemplate::Part& part,
                                                  const std::string& where) const {
    const ComponentTypes& types = world_->componentTypes();
    if (!part.configured) {
        std::string at = where + ": component '" + part.type + "'";
        if (!types.Has(part.type)) throw DataError(at + ": unknown component type");
        auto c = types.Create(part.type);
        c->Configure(Props(part.props, at));
        return c;
    }
    const std::string& at = part.configured->where();
    if (!types.Has(part.type)) throw DataError(at + ": unknown component type");
    auto c = types.Create(part.type);
    if (!c->ConfiguresLike()) {
        c->Configure(Props(part.props, at));
        return c;
    }
    const Component& configured = part.configured->Get([&] {
        auto first = types.Create(part.type);
        first->Configure(Props(part.props, at));
        return first;
    });
    // Two worlds may name different types alike (tests do): only the very type is taken from.
    if (typeid(configured) == typeid(*c))
        c->ConfigureLike(configured);
    else
        c->Configure(Props(part.props, at));
    return c;
}

void Content::Validate() const {
    for (const auto& [key, t] : *templates_)
        ValidateOne(t, 0);
}

void Content::ValidateOne(const ObjectTemplate& t, int depth) const {
    if (depth > kMaxDepth) throw DataError(t.where + ": templates embed each other too deeply");
    if (!t.embed.empty()) {
        if (!Has(t.embed)) throw DataError(t.where + ": embeds unknown template '" + t.embed + "'");
        ValidateOne(Get(t.embed), depth + 1);
    }
    for (const auto& part : t.components) {
        std::string where = t.where + ": component '" + part.type + "'";
        if (!world_->componentTypes().Has(part.type))
            throw DataError(where + ": unknown component type");
        auto c = world_->componentTypes().Create(part.type);
        c->Configure(Props(part.props, where));
    }
    for (const auto& child : t.children)
        ValidateOne(child, depth + 1);
}

}  // namespace cf
