/*
 * Reads JSON into trees of ObjectTemplate, validates them and builds scene objects from them.
 * Loading gathers problems and throws them together, and templates enter the map only if reading
 * them added no problem. Building makes the whole tree with its components configured but not
 * awoken, then wakes it; if anything throws, what was built is destroyed. The template map is
 * copied before a write when it is shared. Templates point into their JSON document, so each one
 * holds the document as well.
 */
#include "platform/content.h"

#include <algorithm>
#include <iterator>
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

// The fields of a template; "clips" and the three beside it are the Animation's.
constexpr const char* kTemplateFields[] = {
    "name",       "tag",       "active",   "position",    "rotation",          "scale",
    "components", "children",  "template", "sprite",      "collider",          "text",
    "line",       "particles", "clips",    "defaultClip", "playAutomatically", "unscaled"};
constexpr size_t kAnimationFields = 4;  // the last ones of kTemplateFields
// What an Animation read from a template's "clips" does not see of the template.
constexpr std::span<const char* const> kNotAnimation(kTemplateFields,
                                                     std::size(kTemplateFields) - kAnimationFields);
// A component of a "components" list: its type is the list's, not a property.
constexpr const char* kTypeField[] = {"type"};

// A file broken a thousand times over lists as many problems as a document does, and a line
// that says more follow: one more than that is collected, to know that more do.
bool Full(const std::vector<std::string>& problems) {
    return problems.size() > JsonDoc::kMaxProblems;
}

// Cuts a full list back to the limit and puts the closing line in the place of the extra problem.
// The result is still one over the limit, so Full stays true for it.
void Summarise(std::vector<std::string>& problems, const std::string& source) {
    if (!Full(problems)) return;
    problems.resize(JsonDoc::kMaxProblems);
    problems.push_back(source + ": more problems follow; mend these first");
}

void AddOnce(std::vector<std::string>& problems, std::string line) {
    if (!Full(problems) && std::find(problems.begin(), problems.end(), line) == problems.end())
        problems.push_back(std::move(line));
}

}  // namespace

ConfiguredPart::~ConfiguredPart() = default;

// Gives every part in the tree a holder for what MakeComponent learns about it. An existing holder
// is kept, and copies of a template share it through the pointer. A part without one still works,
// but is read again for each instance.
void Content::Prepare(ObjectTemplate& t) {
    for (auto& part : t.components)
        if (!part.configured) part.configured = std::make_shared<ConfiguredPart>();
    for (auto& child : t.children)
        Prepare(child);
}

std::string ObjectTemplate::Part::where() const {
    return doc->Where(*props) + ": " + context;
}

std::string ObjectTemplate::where() const {
    // A template made in code has no document, so only its context can be named.
    return doc ? doc->Where(*at) + ": " + context : context;
}

// Returns the problems instead of throwing: MakeComponent throws them for one part, while
// ValidateOne goes on to collect those of the others.
std::vector<std::string> ConfigureFromPart(Component& c, const ObjectTemplate::Part& part) {
    return ReadProps(
        *part.doc, *part.props, part.context, [&](const Props& p) { c.Configure(p); }, part.hidden);
}

// Reads one template and, by recursion, its children. Mistakes are added to `problems` and reading
// goes on, so the result may be only partly filled; the caller must drop it if the list has grown.
// The template keeps the addresses of `j` and of values inside it, so `j` must belong to `doc` and
// not be a temporary.
ObjectTemplate Content::Parse(const std::shared_ptr<const JsonDoc>& doc, const nlohmann::json& j,
                              const std::string& context, std::vector<std::string>& problems,
                              int depth) {
    ObjectTemplate t;
    t.doc = doc;
    t.at = &j;
    t.context = context;
    auto problem = [&](const nlohmann::json& at, const std::string& what) {
        // A value the document already complained about while parsing is not reported a second
        // time.
        if (!Full(problems) && !doc->ReportedWhileParsing(at))
            problems.push_back(doc->Where(at) + ": " + context + ": " + what);
    };
    // The bound that building has: deeper trees could never be made.
    if (depth > kMaxDepth) {
        problem(j, "children nest more than " + std::to_string(kMaxDepth) + " deep");
        return t;
    }
    if (!j.is_object()) {
        problem(j, "expected an object");
        return t;
    }
    PropsReport report;
    const Props p(*doc, j, context, report);
    p.CheckKnown(kTemplateFields);
    t.name = p.String("name", "");
    t.tag = p.String("tag", "");
    t.active = p.Bool("active", true);
    t.position = p.Vector("position", {});
    t.rotation = p.Float("rotation", 0);
    t.scale = p.Vector("scale", {1, 1, 1});
    // A scale of two numbers, such as [2, 3], says nothing about depth, so z is set to 1.
    if (p.Has("scale") && j["scale"].size() == 2) t.scale.z = 1;
    t.embed = p.String("template", "");
    // Records which fields were written, since a default value cannot be told from the same value
    // given on purpose. Build needs this to let an embedding template override only what it
    // states.
    t.given = {j.contains("position"), j.contains("rotation"), j.contains("scale"),
               j.contains("active")};
    for (const std::string& line : report.lines())
        if (!Full(problems)) problems.push_back(line);
    // CheckKnown accepts these three names anywhere in a template, so their dependence on "clips"
    // has to be checked here.
    if (!j.contains("clips"))
        for (const char* k : {"defaultClip", "playAutomatically", "unscaled"})
            if (j.contains(k))
                problem(j[k], std::string("field '") + k + "' needs 'clips' beside it");

    auto part = [&](const std::string& type, const nlohmann::json& props,
                    std::span<const char* const> hidden) {
        t.components.push_back(
            {type, doc, &props, hidden, context + ": component '" + type + "'", nullptr});
    };
    // Components are added in the order they are collected here: shorthands in table order, then
    // the Animation, then the "components" list.
    for (auto& sh : kShorthands) {
        if (!j.contains(sh[0])) continue;
        if (!j[sh[0]].is_object())
            problem(j[sh[0]], std::string("field '") + sh[0] + "': expected an object");
        else
            part(sh[1], j[sh[0]], {});
    }
    // The Animation's settings sit directly among the template's own fields, so it is given the
    // whole object, with the fields that are not its own hidden.
    if (j.contains("clips")) part("Animation", j, kNotAnimation);
    if (j.contains("components")) {
        const auto& list = j["components"];
        if (!list.is_array()) problem(list, "field 'components': expected a list");
        // The array test is repeated in the condition so that a value of another kind, already
        // reported above, is passed over. The bad entries of a real list are reported one by one
        // and the good ones are kept.
        for (size_t i = 0; list.is_array() && i < list.size(); ++i) {
            const auto& c = list[i];
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                problem(c,
                        "component " + std::to_string(i) + ": expected an object with a \"type\"");
            else
                part(c["type"].get<std::string>(), c, kTypeField);
        }
    }
    if (j.contains("children")) {
        const auto& list = j["children"];
        if (!list.is_array()) problem(list, "field 'children': expected a list");
        for (size_t i = 0; list.is_array() && i < list.size(); ++i) {
            // Messages name a child by its name or, lacking one, by its index, as in "template
            // 'board' > child '0'".
            std::string cname =
                list[i].is_object() && list[i].contains("name") && list[i]["name"].is_string()
                    ? list[i]["name"].get<std::string>()
                    : std::to_string(i);
            t.children.push_back(
                Parse(doc, list[i], context + " > child '" + cname + "'", problems, depth + 1));
        }
    }
    return t;
}

void Content::LoadFile(const std::string& path) {
    auto doc = std::make_shared<JsonDoc>(JsonDoc::ReadFile(path));
    // Starts from the parser's own problems, so that one throw reports those together with the
    // templates' mistakes.
    std::vector<std::string> problems = doc->problems();
    if (doc->parsed()) {
        const nlohmann::json& j = doc->root();
        if (!j.is_object() || !j.contains("templates") || !j["templates"].is_object())
            problems.push_back(doc->Where(j) + ": expected an object with \"templates\"");
        else
            LoadTemplates(doc, j["templates"], problems);
    }
    ThrowProblems(problems);
}

void Content::LoadJson(const nlohmann::json& j, const std::string& source) {
    if (!j.is_object() || !j.contains("templates") || !j["templates"].is_object())
        throw DataError(source + ": expected an object with \"templates\"");
    auto doc = std::make_shared<const JsonDoc>(JsonDoc::FromValue(j, source));
    std::vector<std::string> problems;
    // The templates are taken from the document's own root, not from `j`: they keep pointers into
    // the JSON, and only the document is held alive with them.
    LoadTemplates(doc, doc->root()["templates"], problems);
    ThrowProblems(problems);
}

void Content::LoadTemplates(const std::shared_ptr<const JsonDoc>& doc,
                            const nlohmann::json& templates, std::vector<std::string>& problems) {
    // The list may already hold parse problems from LoadFile. Comparing with this count tells
    // whether the templates themselves added some, in which case none of them is stored.
    const size_t before = problems.size();
    std::map<std::string, ObjectTemplate> parsed;
    for (auto it = templates.begin(); it != templates.end(); ++it) {
        if (Full(problems)) break;
        ObjectTemplate t = Parse(doc, it.value(), "template '" + it.key() + "'", problems);
        // A template without a name takes its key, so an embedding template that gives no name
        // also renames the embedded object to its own key.
        if (t.name.empty()) t.name = it.key();
        parsed[it.key()] = std::move(t);
    }
    Summarise(problems, doc->source());
    if (problems.size() != before) return;
    Templates& own = Own();
    for (auto& [k, t] : parsed) {
        Prepare(t);
        own[k] = std::move(t);
    }
}

void Content::Add(const std::string& key, ObjectTemplate t) {
    if (t.name.empty()) t.name = key;
    if (t.context.empty()) t.context = "template '" + key + "'";
    Prepare(t);
    Own()[key] = std::move(t);
}

// Copy on write. After a copy, a reference obtained earlier from Get still points into the old
// map, which lives only while another holder keeps it, so fetch templates again after adding or
// loading.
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
    if (parent && !Ref<SceneObject>(parent)) throw GameError(t.where() + ": parent is destroyed");
    // A parent on its way down takes no new tree: built aside, it goes down with the scaffold.
    if (parent && parent->Dying()) return InstantiateAside(t, parent);
    // Built in place: the components join unawoken, so no Awake runs before the whole tree is
    // configured; then the tree wakes in order, as if it had just been made active.
    SceneObject* root = nullptr;
    try {
        // Build sets `root` as soon as the first object exists, so the handler below can destroy a
        // half-built tree even though Build never returned.
        Build(t, parent, 0, root);
        // Under an inactive parent, or with a template that is itself inactive, nothing wakes now.
        if (root->activeInHierarchy()) root->PropagateActivation(true);
    } catch (...) {
        if (root) world_->DestroyImmediate(root);
        throw;
    }
    return *root;
}

// Builds under an inactive holder, so nothing wakes during the work, and then moves the finished
// tree to its parent. The holder is destroyed on success and on failure alike.
SceneObject& Content::InstantiateAside(const ObjectTemplate& t, SceneObject* parent) {
    SceneObject& holder = world_->CreateObject("~building", nullptr);
    holder.SetActive(false);
    SceneObject* root = nullptr;
    try {
        Build(t, &holder, 0, root);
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

// Makes the object for `t` and everything below it. A template that embeds another does not add an
// object: the embedded one is built first and `t` is then laid over the same object, so the
// embedded components and children come before those of `t`. `depth` counts child levels and
// embeddings together.
SceneObject& Content::Build(const ObjectTemplate& t, SceneObject* parent, int depth,
                            SceneObject*& root) {
    if (depth > kMaxDepth) throw DataError(t.where() + ": templates embed each other too deeply");
    SceneObject* o;
    bool embedded = !t.embed.empty();
    if (embedded) {
        if (!Has(t.embed))
            throw DataError(t.where() + ": embeds unknown template '" + t.embed + "'");
        o = &Build(Get(t.embed), parent, depth + 1, root);
        if (!t.name.empty()) o->SetName(t.name);
        if (!t.tag.empty()) o->tag = t.tag;
    } else {
        o = &world_->CreateObject(t.name, parent);
        // Only the first object made becomes the root; the nested calls find it already set.
        if (!root) root = o;
        o->tag = t.tag;
    }
    // An embedding template that gives only "scale" keeps the position and rotation of the
    // embedded one. Without embedding, the defaults are applied.
    if (!embedded || t.given.position) o->SetLocalPosition(t.position);
    if (!embedded || t.given.rotation) o->SetLocalRotation(t.rotation);
    if (!embedded || t.given.scale) o->SetLocalScale(t.scale);
    for (const auto& part : t.components)
        o->AddComponent(MakeComponent(part), false);
    for (const auto& child : t.children)
        Build(child, o, depth + 1, root);
    // Left until the components and children are in place. An embedding template that does not
    // mention "active" keeps the embedded one's state.
    if (!embedded || t.given.active) {
        o->active_ = t.active;
        o->RefreshActive();
    }
    return *o;
}

// Makes and configures one component, reading the template as seldom as it can. A type known to
// read nothing is returned as made, a type that answers ConfiguresLike copies from one instance
// configured earlier, and the others read their properties each time. The component has no object
// yet, so Configure must not use gameObject().
std::unique_ptr<Component> Content::MakeComponent(const ObjectTemplate::Part& part) const {
    const ComponentTypes::Factory* make = world_->componentTypes().Find(part.type);
    if (!make) throw DataError(part.where() + ": unknown component type");
    auto configure = [&](Component& c) {
        std::vector<std::string> problems = ConfigureFromPart(c, part);
        Summarise(problems, part.doc->source());
        ThrowProblems(problems);
    };
    auto c = (*make)();
    if (!part.configured) {
        configure(*c);
        return c;
    }
    if (part.configured->ReadsNothing(typeid(*c))) return c;
    if (!c->ConfiguresLike()) {
        configure(*c);
        // readsNothing() turns true only once the base Configure has run, so the first instance
        // has to go through it. The answer is stored with the exact type, as another world may
        // give the same name to a different one.
        if (c->readsNothing()) part.configured->SetReadsNothing(typeid(*c));
        return c;
    }
    // This first instance only serves as a source for the others and is not added to an object.
    const Component& configured = part.configured->Get([&] {
        auto first = (*make)();
        configure(*first);
        return first;
    });
    // Two worlds may name different types alike (tests do): only the very type is taken from.
    if (typeid(configured) == typeid(*c))
        c->ConfigureLike(configured);
    else
        configure(*c);
    return c;
}

void Content::Validate(std::vector<std::string>& problems) const {
    // A list of its own keeps the limit and the search for duplicates from counting what the
    // caller had already collected.
    std::vector<std::string> found;
    for (const auto& [key, t] : *templates_) {
        ValidateOne(t, 0, found);
        if (Full(found)) {
            Summarise(found, t.doc ? t.doc->source() : "templates");
            break;
        }
    }
    for (std::string& line : found)
        problems.push_back(std::move(line));
}

void Content::Validate() const {
    std::vector<std::string> problems;
    Validate(problems);
    ThrowProblems(problems);
}

// An embedded template is checked again inside each that embeds it: each problem is listed once.
void Content::ValidateOne(const ObjectTemplate& t, int depth,
                          std::vector<std::string>& problems) const {
    // This is what ends the walk for a template that embeds itself: it is checked at depths 0 to
    // 16 and stopped at 17. Build refuses the same depth.
    if (depth > kMaxDepth) {
        AddOnce(problems, t.where() + ": templates embed each other too deeply");
        return;
    }
    if (!t.embed.empty()) {
        if (!Has(t.embed))
            AddOnce(problems, t.where() + ": embeds unknown template '" + t.embed + "'");
        else
            ValidateOne(Get(t.embed), depth + 1, problems);
    }
    for (const auto& part : t.components) {
        if (!world_->componentTypes().Has(part.type)) {
            AddOnce(problems, part.where() + ": unknown component type");
            continue;
        }
        // A throwaway instance, made only to run Configure over the properties and see what it
        // reports; it is dropped at the end of the pass.
        auto c = world_->componentTypes().Create(part.type);
        for (std::string& line : ConfigureFromPart(*c, part))
            AddOnce(problems, std::move(line));
    }
    // A child costs one level just as an embedding does, so three nested children leave thirteen
    // levels for embeddings below them.
    for (const auto& child : t.children)
        ValidateOne(child, depth + 1, problems);
}

}  // namespace cf
