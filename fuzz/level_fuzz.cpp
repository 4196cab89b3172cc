// A level file: read as `run` and `check` read one.
#include "board/level_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cf::fuzz::Guarded([&] { cf::ParseLevelText(cf::fuzz::Text(data, size), "fuzz.json"); });
    return 0;
}
