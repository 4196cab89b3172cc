// `chipfall profile`: shows the saved player profile of --save-dir, or resets it.

#include <memory>

#include "app/commands.h"

namespace cf::app {

namespace {

struct ProfileOptions {
    bool reset = false;
};

int RunProfile(const CommonOptions& common, const ProfileOptions& options) {
    (void)common;
    (void)options;
    return NotBuiltYet("profile");
}

}  // namespace

Command AddProfileCommand(CLI::App& app, const CommonOptions& common) {
    auto* sub = app.add_subcommand("profile", "Show the saved player profile");
    auto options = std::make_shared<ProfileOptions>();
    sub->add_flag("--reset", options->reset, "Start the profile afresh");
    return {sub, [options, &common] { return RunProfile(common, *options); }};
}

}  // namespace cf::app
