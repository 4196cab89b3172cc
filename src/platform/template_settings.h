#pragma once
// The settings a component takes from its content template, as one read-only record: read by
// the template's first instance (its Configure) and shared by every later one (its
// ConfigureLike), so that a template's properties are read once however many instances it
// makes. A component made in code holds the record's defaults.
//
//     struct Settings { float length = 0.28f; };
//     void Configure(const Props& p) override { settings_.Set({p.Float("length", 0.28f)}); }
//     bool ConfiguresLike() const override { return true; }
//     void ConfigureLike(const Component& c) override {
//         settings_.ShareFrom(static_cast<const Self&>(c).settings_);
//     }
//
// ConfigureLike is only right for the very type that read the record: such classes are final.

#include <memory>
#include <utility>

namespace cf {

template <class S>
class TemplateSettings {
  public:
    const S& operator*() const { return p_ ? *p_ : Defaults(); }
    const S* operator->() const { return &**this; }

    void Set(S s) { p_ = std::make_shared<const S>(std::move(s)); }
    void ShareFrom(const TemplateSettings& other) { p_ = other.p_; }

  private:
    static const S& Defaults() {
        static const S defaults{};
        return defaults;
    }

    std::shared_ptr<const S> p_;
};

}  // namespace cf
