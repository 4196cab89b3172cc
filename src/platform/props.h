#pragma once
// Typed, checked access to the properties of a component in a content template: a view of a
// value of the template file's document. Every problem names the place, "file:line:column:",
// then the template, the component and the field.
//
// The getters report a wrong type, a number out of range or an unknown field and go on with the
// default, so that one read lists every problem of a component; `Fail`, for what the component
// itself finds wrong, throws. The boundary that configures a component (`ConfigureFromPart`)
// turns all of them into one list.

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/json_reader.h"
#include "platform/math.h"

namespace cf {

// The problems of one read of a component's properties, each once.
class PropsReport {
  public:
    void Add(const nlohmann::json& at, std::string line);
    // The thrown problem of a read, after those it reported.
    void AddThrown(std::string line);
    // The line already reported about `at`, or null.
    const std::string* About(const nlohmann::json& at) const;
    const std::vector<std::string>& lines() const { return lines_; }
    std::vector<std::string> TakeLines() { return std::move(lines_); }

  private:
    std::vector<std::string> lines_;
    std::vector<const nlohmann::json*> at_;  // beside lines_: the value each is about
};

class Props {
  public:
    // `j` is a value of `doc`; `context` names it in messages ("template 'X': component 'Y'");
    // the fields named in `hidden` belong to the template around it and are not seen.
    Props(const JsonDoc& doc, const nlohmann::json& j, std::string context, PropsReport& report,
          std::span<const char* const> hidden = {})
        : doc_(&doc), j_(&j), context_(std::move(context)), report_(&report), hidden_(hidden) {}

    bool Has(const char* key) const;
    // The value as it stands, hidden fields included.
    const nlohmann::json& raw() const { return *j_; }
    // "file:line:column: context" of this value, for messages.
    std::string where() const { return Where(*j_); }
    // The same for a value inside this one.
    std::string Where(const nlohmann::json& inside) const;

    int Int(const char* key, int def) const;
    float Float(const char* key, float def) const;
    bool Bool(const char* key, bool def) const;
    std::string String(const char* key, const std::string& def) const;
    Vec3 Vector(const char* key, Vec3 def) const;    // [x, y] or [x, y, z]
    Color Colour(const char* key, Color def) const;  // [r, g, b] or [r, g, b, a], or "#rrggbb[aa]"
    std::vector<std::string> Strings(const char* key) const;
    // A list of colours; `expected` says what the list is when it is none ("expected a list of
    // colours, one per level").
    std::vector<Color> Colours(const char* key, const char* expected) const;
    // A nested object, for components that read structured values.
    Props Child(const char* key) const;
    // A value inside this one (an element of a list, a clip of an object), named `name` after
    // this one's context; `hidden` as for the constructor.
    Props Element(const nlohmann::json& inside, const std::string& name,
                  std::span<const char* const> hidden = {}) const;
    // Reports every property not in `known`, so that a misspelt field is an error rather than
    // silently ignored.
    void CheckKnown(std::initializer_list<const char*> known) const {
        CheckKnown(std::span<const char* const>(known.begin(), known.size()));
    }
    void CheckKnown(std::span<const char* const> known) const;

    // Throws "field 'key': what" at the field's place (the object's when it is missing). A
    // field already reported is not reported a second time in other words.
    [[noreturn]] void Fail(const char* key, const std::string& what) const;

  private:
    bool Hidden(const std::string& key) const;
    const nlohmann::json* Field(const char* key) const { return Has(key) ? &j_->at(key) : nullptr; }
    // The field read by `read` (which says what is wrong, or nothing), or `def`, reported.
    template <class T>
    T Read(const char* key, T def, std::string (*read)(const nlohmann::json&, T&)) const;
    // Reports "field 'key': what" at the field's value, unless the parser said it already.
    void Report(const char* key, const nlohmann::json& v, const std::string& what) const;

    const JsonDoc* doc_;
    const nlohmann::json* j_;
    std::string context_;
    PropsReport* report_;
    std::span<const char* const> hidden_;
};

// Reads `j`, a value of `doc` named `context`, through `read` given its Props: every problem the
// read reported or threw, each once (none: all is well).
template <class Read>
std::vector<std::string> ReadProps(const JsonDoc& doc, const nlohmann::json& j, std::string context,
                                   Read&& read, std::span<const char* const> hidden = {}) {
    PropsReport report;
    try {
        read(Props(doc, j, std::move(context), report, hidden));
    } catch (const DataError& e) {
        report.AddThrown(e.what());
    }
    return report.TakeLines();
}

Color ParseColour(const nlohmann::json& j, const std::string& where);
// A number as a float; one that a float cannot hold (1e39) is a DataError at `where`.
float FiniteFloat(const nlohmann::json& v, const std::string& where);
Vec3 ParseVector(const nlohmann::json& j, const std::string& where);

}  // namespace cf
