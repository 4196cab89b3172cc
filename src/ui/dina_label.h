#pragma once
// A text that formats named game values into a template: "关卡 {0}" with the key
// "CurrentLevel". The key table is filled once per world, the first time a label is made; a
// label refreshes whenever it is enabled and, with an update delay, every `updateDelay` seconds
// of real time, and only re-formats when one of its values changed. A template that names a
// placeholder without a key is a data error when the label is read from data; at run time the
// placeholder shows empty and the problem is logged once per label.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "ui/composite_format.h"

namespace cf {

class TextRenderer;

class DinaLabel : public Component {
  public:
    // A value provider: numbers stay numbers so that number formats apply to them.
    using Word = std::function<FormatValue()>;

    static std::map<std::string, Word>& words();
    static bool& initialized();
    // Fills the key table (once).
    static void Initialize();
    // The value of one key now; the empty text for a key the table lacks.
    static FormatValue Value(const std::string& key);

    // What the table asks of subsystems built beside it.
    struct Links {
        // The selected booster's item id (boosters); empty when none is selected.
        std::function<std::string()> boosterSelectedId;
    };
    static Links& links();

    std::string text;
    float updateDelay = 0;
    float lastTime = 0;
    std::vector<std::string> keys;

    void UpdateLabel();
    // Reads "text", "keys" and "updateDelay"; a placeholder without a key is a DataError.
    void Configure(const Props& p) override;

  protected:
    void Awake() override;
    void OnEnable() override { UpdateLabel(); }
    void Update() override;

  private:
    Ref<TextRenderer> label_;
    std::vector<FormatValue> last_;
    std::string lastTemplate_;
    bool shown_ = false;
    bool warned_ = false;
};

}  // namespace cf
