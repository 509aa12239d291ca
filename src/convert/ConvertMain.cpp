// rezepta-convert: moves recipes between category data files, schema.org
// Recipe JSON-LD, MealMaster, RezKonv, CSV and Nextcloud Cookbook.

#include <malloc.h>

#include <iostream>
#include <string>
#include <vector>

#include "convert/Converter.h"
#include "platform/HeadlessPlatform.h"

int main(int argc, char** argv) {
    // The inputs are read one after another into buffers of much the same
    // size: the memory freed after one is kept for the next, instead of
    // going back to the system and being faulted in and cleared again. 32 MB
    // is the most that mallopt(3) documents for the first.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
    const std::vector<std::string> args(argv + 1, argv + argc);
    rezepta::HeadlessPlatform platform;
    return rezepta::convert::runConvert(args, platform, std::cout, std::cerr);
}
