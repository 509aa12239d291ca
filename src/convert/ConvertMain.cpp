// rezepta-convert: moves recipes between category data files, schema.org
// Recipe JSON-LD, MealMaster and CSV.

#include <iostream>
#include <string>
#include <vector>

#include "convert/Converter.h"
#include "platform/HeadlessPlatform.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    rezepta::HeadlessPlatform platform;
    return rezepta::convert::runConvert(args, platform, std::cout, std::cerr);
}
