#pragma once
// The debug overlay, toggled with F1: the registered debug actions as buttons ("Complete the
// level", "Clear Data", ...), the values reported this frame, and the log's lines of one
// category (a button cycles through the categories). It is built in code on a canvas of its
// own, drawn over every page, and refreshes twice a second while it shows.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"

namespace cf {

class SceneObject;
class TextRenderer;

class DebugPanel : public Component {
  public:
    static constexpr float kRefresh = 0.5f;
    static constexpr size_t kLogLines = 14;

    bool shown() const;
    void Toggle();
    // The category the log list shows; empty shows every line.
    const std::string& category() const { return category_; }
    void NextCategory();
    // The log categories seen so far, in order of first appearance.
    std::vector<std::string> Categories() const;

  protected:
    void Awake() override;
    void Update() override;

  private:
    void Build();
    void Refresh();
    Ref<SceneObject> content_;
    Ref<TextRenderer> values_, log_, categoryLabel_;
    std::string category_;
    float lastRefresh_ = -1;
    float maxWidth_ = 500, valuesWidth_ = 250;
};

}  // namespace cf
