#pragma once
// What the debug panel shows: actions that can be run by name, and values reported each frame
// under a category and a label.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cf {

class DebugRegistry {
  public:
    void AddAction(std::string name, std::function<void()> action) {
        for (auto& a : actions_)
            if (a.first == name) {
                a.second = std::move(action);
                return;
            }
        actions_.emplace_back(std::move(name), std::move(action));
    }
    bool Run(const std::string& name) {
        for (auto& a : actions_)
            if (a.first == name) {
                a.second();
                return true;
            }
        return false;
    }
    bool HasAction(const std::string& name) const {
        for (auto& a : actions_)
            if (a.first == name) return true;
        return false;
    }
    const std::vector<std::pair<std::string, std::function<void()>>>& actions() const {
        return actions_;
    }

    using Labels = std::map<std::string, std::string, std::less<>>;
    // Reported every frame, mostly unchanged: a value already there costs no copy of its names.
    void SetValue(std::string_view category, std::string_view label, std::string_view value) {
        auto c = values_.find(category);
        if (c == values_.end()) c = values_.emplace(std::string(category), Labels{}).first;
        auto v = c->second.find(label);
        if (v == c->second.end())
            c->second.emplace(std::string(label), std::string(value));
        else if (v->second != value)
            v->second.assign(value);
    }
    const std::map<std::string, Labels, std::less<>>& values() const { return values_; }
    std::string Value(std::string_view category, std::string_view label) const {
        auto c = values_.find(category);
        if (c == values_.end()) return {};
        auto v = c->second.find(label);
        return v == c->second.end() ? std::string{} : v->second;
    }

  private:
    std::vector<std::pair<std::string, std::function<void()>>> actions_;
    std::map<std::string, Labels, std::less<>> values_;
};

}  // namespace cf
