#include "session/session_setup.h"

#include "board/level_profile.h"
#include "game/game_setup.h"
#include "platform/errors.h"
#include "platform/world.h"
#include "session/animation_assistant.h"
#include "session/control_assistant.h"
#include "session/session_assistant.h"
#include "session/session_rules.h"

namespace cf {

namespace {
std::string RulesPath(const std::string& dataDir) {
    return dataDir + "/rules.json";
}
}  // namespace

void RegisterSessionTypes(World& world) {
    world.componentTypes().Register<SessionAssistant>("SessionAssistant");
    world.componentTypes().Register<AnimationAssistant>("AnimationAssistant");
    world.componentTypes().Register<ControlAssistant>("ControlAssistant");
}

void LoadSessionData(World& world, const std::string& dataDir) {
    WorldScope scope(world);
    LoadRules(RulesPath(dataDir));
    DataReport report;
    CheckRulesAgainstData(world.Get<SessionRules>(), report);
    if (!report.ok()) throw DataError(report.errors.front());
}

void CheckSessionData(World& world, const std::string& dataDir, DataReport& report) {
    WorldScope scope(world);
    SessionRules rules;
    try {
        rules = ReadRulesFile(RulesPath(dataDir));
    } catch (const DataError& e) {
        report.errors.push_back(e.what());
        return;
    }
    CheckRulesAgainstData(rules, report);
}

void CheckLevelsAgainstSessionData(const std::string& dataDir,
                                   const std::vector<std::shared_ptr<LevelProfile>>& levels,
                                   DataReport& report) {
    SessionRules rules;
    try {
        rules = ReadRulesFile(RulesPath(dataDir));
    } catch (const DataError& e) {
        report.errors.push_back(e.what());
        return;
    }
    for (const auto& level : levels)
        CheckLevelAgainstRules(*level, rules, report);
}

void AddSessionToGameScene(World& world, SceneObject& root) {
    WorldScope scope(world);
    world.CreateObject("SessionAssistant", &root).AddComponent<SessionAssistant>();
    world.CreateObject("AnimationAssistant", &root).AddComponent<AnimationAssistant>();
    world.CreateObject("ControlAssistant", &root).AddComponent<ControlAssistant>();
}

}  // namespace cf
