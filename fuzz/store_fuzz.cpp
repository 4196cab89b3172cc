// The store catalogue: items and offers.
#include "fuzz_support.h"
#include "platform/json_reader.h"
#include "progress/store_catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cf::JsonDoc doc(cf::fuzz::Text(data, size), "store.json");
    std::vector<std::string> warnings;
    const cf::StoreCatalogue c = cf::ParseStoreCatalogue(doc, warnings);
    // What is refused is left out: every kept id can be written into a saved inventory.
    for (const auto& item : c.items)
        cf::fuzz::Require(item.id.find_first_of(":;") == std::string::npos,
                          "a kept id holds : or ;");
    return 0;
}
