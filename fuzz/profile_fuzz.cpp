// The profile's packed strings: the inventory ("live:3;seed:120") and the scores, read, written
// and read again unchanged, counts never below 0; and packed date-times, which round-trip for
// every moment from year 1 to 9999.
#include <cstring>

#include "fuzz_support.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "progress/date_time.h"
#include "progress/user_profile_utils.h"

namespace {

int64_t Int64(const uint8_t* data, size_t size) {
    uint64_t v = 0;
    std::memcpy(&v, data, size < sizeof v ? size : sizeof v);
    return static_cast<int64_t>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace cf;
    const std::string text = fuzz::Text(data, size);
    const size_t cut = text.find('\n');
    const std::string inventory = text.substr(0, cut);
    const std::string score = cut == std::string::npos ? "" : text.substr(cut + 1);

    World world(1);
    WorldScope scope(world);
    world.SetPrefs(std::make_unique<MemoryPrefStore>());
    world.prefs().SetString(ProfileKeys::kInventory, inventory);
    world.prefs().SetString(ProfileKeys::kScore, score);
    world.prefs().SetString(ProfileKeys::kLastSave, std::to_string(Int64(data, size)));
    UserProfile read = UserProfileUtils::ReadProfileFromDevice();
    for (const auto& [id, count] : read.inventory)
        fuzz::Require(count >= 0, "a count below 0 after reading");
    UserProfileUtils::WriteProfileOnDevice(read);
    const UserProfile again = UserProfileUtils::ReadProfileFromDevice();
    fuzz::Require(again.inventory == read.inventory, "the inventory changes in a write and read");
    fuzz::Require(again.score == read.score, "the scores change in a write and read");
    fuzz::Require(again.current_level == read.current_level, "the level changes");

    // Any packed number that names a moment packs back to it.
    if (auto d = DateTime::FromBinary(Int64(data, size))) {
        auto back = DateTime::FromBinary(d->ToBinary());
        fuzz::Require(back && *back == *d && back->kind == d->kind,
                      "a date-time does not round-trip");
    }
    // Every moment of years 1 to 9999, UTC or local.
    const auto ticks = static_cast<Ticks>(static_cast<uint64_t>(Int64(data, size)) %
                                          (static_cast<uint64_t>(DateTime::kMaxTicks) + 1));
    for (const DateTime d : {DateTime::Utc(ticks), DateTime::Local(ticks)}) {
        auto back = DateTime::FromBinary(d.ToBinary());
        fuzz::Require(back && back->kind == d.kind,
                      "a moment of years 1..9999 does not round-trip");
        if (d.kind == DateTimeKind::Utc) fuzz::Require(*back == d, "a UTC moment changes");
    }
    return 0;
}
