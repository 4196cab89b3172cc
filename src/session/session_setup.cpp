/*
 * Connects the session's components and rules to a world. Loading and checking go through the same
 * reader and checks: loading stores the rules in the world and throws, while checking leaves the
 * stored rules alone and fills a report. Functions that rely on the current world first open a
 * WorldScope on the one they were given.
 */
#include "session/session_setup.h"

#include <optional>

#include "board/level_profile.h"
#include "platform/data_report.h"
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

// The folder's rules, or none with the problem in the report.
std::optional<SessionRules> ReadRulesFor(const std::string& dataDir, DataReport& report) {
    // The reader throws one DataError for the whole file, so a bad file adds one report entry; the
    // empty result tells callers to skip their checks.
    try {
        return ReadRulesFile(RulesPath(dataDir));
    } catch (const DataError& e) {
        report.errors.push_back(e.what());
        return std::nullopt;
    }
}
}  // namespace

void RegisterSessionTypes(World& world) {
    world.componentTypes().Register<SessionAssistant>("SessionAssistant");
    world.componentTypes().Register<AnimationAssistant>("AnimationAssistant");
    world.componentTypes().Register<ControlAssistant>("ControlAssistant");
}

void LoadSessionData(World& world, const std::string& dataDir) {
    // Must come before LoadRules, which writes to the current world rather than to a parameter.
    WorldScope scope(world);
    LoadRules(RulesPath(dataDir));
    DataReport report;
    CheckRulesAgainstData(world.Get<SessionRules>(), report);
    // The rules are already stored at this point, so a world whose check fails still holds them.
    if (!report.ok()) throw DataError(report.errors.front());
}

void ShareSessionData(World& loaded, World& world) {
    // Copies the whole struct, so later changes to one world's rules do not reach the other.
    world.Get<SessionRules>() = loaded.Get<SessionRules>();
}

void CheckSessionData(World& world, const std::string& dataDir, DataReport& report) {
    WorldScope scope(world);
    if (std::optional<SessionRules> rules = ReadRulesFor(dataDir, report))
        CheckRulesAgainstData(*rules, report);
}

void CheckLevelsAgainstSessionData(const std::string& dataDir,
                                   const std::vector<std::shared_ptr<LevelProfile>>& levels,
                                   DataReport& report) {
    // The file is read once for all levels.
    if (std::optional<SessionRules> rules = ReadRulesFor(dataDir, report))
        for (const auto& level : levels)
            CheckLevelAgainstRules(*level, *rules, report);
}

// The rules must be in the world before this call, because the session component copies them when
// it is made.
void AddSessionToGameScene(World& world, SceneObject& root) {
    WorldScope scope(world);
    world.CreateObject("SessionAssistant", &root).AddComponent<SessionAssistant>();
    world.CreateObject("AnimationAssistant", &root).AddComponent<AnimationAssistant>();
    world.CreateObject("ControlAssistant", &root).AddComponent<ControlAssistant>();
}

}  // namespace cf
