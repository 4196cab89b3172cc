#pragma once
// The two small scenes before the game: the loading scene, whose text cycles "加载中." to
// "加载中..." and back while a random 5 to 11 seconds pass, and the start scene, whose buttons
// depend on the distribution channel.

#include <functional>
#include <string>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace cf {

class TextRenderer;
class SceneObject;

class Loading : public Component {
  public:
    static constexpr const char* kTexts[] = {"加载中.", "加载中..", "加载中...", "加载中"};
    static constexpr int kStartScene = 1;

    Ref<TextRenderer> loadingText;  // the text on the child "Text" when not set
    // The delay drawn for this run, in whole seconds (5..11).
    int delay = 0;

    Routine TextRoutine();
    Routine LoadRoutine();

  protected:
    void Awake() override;
    void Start() override;
};

class StartGame : public Component {
  public:
    static constexpr int kGameScene = 2;

    // What the start scene asks of the channel SDK bridge.
    struct Links {
        std::function<std::string()> getChannel;
        // Calls a bridge operation by its name ("showRate", "showMoreGame", "showExit",
        // "showPrivacyPolicy", "hideBannerAd").
        std::function<void(const std::string&)> call;
    };
    static Links& links();

    // The first objects named "Rate", "More", "Exit" below; the channel rules apply to every copy.
    Ref<SceneObject> btnRate, btnMore, btnExit;
    Ref<TextRenderer> textPrivacyPolicy;  // the label of "ExitOrPrivacy"
    std::string channel;

    void Play();
    void Rate();
    void MoreGame();
    // The exit/privacy button: the privacy policy on "appstore", the exit dialog elsewhere.
    void Exit();
    // btnExit, shown on "appstore" only: leaves the application.
    void Quit();

  protected:
    void Awake() override;
    void Start() override;

  private:
    void Call(const std::string& operation) const;
};

}  // namespace cf
