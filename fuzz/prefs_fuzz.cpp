// The preference file: read as the file store reads it; what reads must survive a save and a
// second read unchanged.
#include <cmath>

#include "fuzz_support.h"
#include "platform/file_prefs.h"
#include "platform/json_reader.h"

namespace {

// Decodes the input to preference values, encodes them as JSON text, decodes that text and aborts
// unless both maps match, with Same comparing each pair. Input that fails the first read is
// dropped; the second decode has no catch, so an error there is a finding.
bool Same(const cf::PrefValue& a, const cf::PrefValue& b) {
    if (a.index() != b.index()) return false;
    if (auto* f = std::get_if<float>(&a)) {
        const float g = std::get<float>(b);
        // NaN is unequal to itself, so a plain == would report a kept NaN as changed.
        return (std::isnan(*f) && std::isnan(g)) || *f == g;
    }
    return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cf::JsonDoc doc(cf::fuzz::Text(data, size), "prefs.json");
    if (!doc.ok()) return 0;
    std::map<std::string, cf::PrefValue> values;
    try {
        values = cf::DecodePrefValues(doc.root(), "prefs.json");
    } catch (const cf::DataError&) {
        return 0;
    }
    const std::string saved = cf::EncodePrefValues(values).dump(2);
    cf::JsonDoc again(saved, "prefs.json");
    cf::fuzz::Require(again.ok(), "a saved file does not read");
    const auto back = cf::DecodePrefValues(again.root(), "prefs.json");
    // Equal sizes, plus every key found below, rule out added keys.
    cf::fuzz::Require(back.size() == values.size(), "a save loses or adds values");
    for (const auto& [key, value] : values) {
        auto it = back.find(key);
        cf::fuzz::Require(it != back.end() && Same(value, it->second), "a value changes in a save");
    }
    return 0;
}
