#pragma once
// The registry of named content templates from which every board object is made. The templates
// themselves are the world's content (data/content.json).

#include <string>

#include "platform/component.h"
#include "platform/errors.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/scene_object.h"

namespace cf {

class ContentAssistant : public Component {
  public:
    static ContentAssistant* main();

    Ref<SceneObject> zObj;   // the object made by the last request
    Ref<SceneObject> stack;  // a container under the assistant

    // A new copy of the template `key` (an unknown key is a DataError), told "SetPropsKey"
    // with the key.
    SceneObject& GetItem(const std::string& key);
    SceneObject& GetItem(const std::string& key, Vec3 position);
    SceneObject& GetItem(const std::string& key, Vec3 position, float rotation);
    // The copy's component of type T; a template without one is a DataError.
    template <class T>
    T& GetItem(const std::string& key) {
        return ComponentOf<T>(GetItem(key), key);
    }
    template <class T>
    T& GetItem(const std::string& key, Vec3 position) {
        return ComponentOf<T>(GetItem(key, position), key);
    }

    // Through `main` when there is one, else straight from the world's content.
    static SceneObject& GetItemOf(const std::string& key, Vec3 position);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    template <class T>
    static T& ComponentOf(SceneObject& o, const std::string& key) {
        if (T* t = o.GetComponent<T>()) return *t;
        throw DataError("content: template '" + key + "' lacks a component this use needs");
    }
};

}  // namespace cf
