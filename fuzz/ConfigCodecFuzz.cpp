// Feeds arbitrary bytes, cut or padded with zeros to 329, to the
// configuration codec. A second reader inside the target
// (ReferenceDecoders.h) says whether they are a configuration and what it
// holds; the decoded values must agree field by field, and encoding them
// again must give the same bytes, except for zeros in the reserved bytes and
// behind the file name.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "ReferenceDecoders.h"
#include "storage/ConfigCodec.h"

namespace {

using namespace rezepta;
using namespace rezepta::fuzz;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ConfigBytes image{};
    std::memcpy(image.data(), data, std::min(size, image.size()));
    const std::string_view bytes(reinterpret_cast<const char*>(image.data()), image.size());

    const std::optional<ReferenceConfig> reference = referenceConfig(bytes);
    const std::optional<Configuration> config = decodeConfiguration(image);
    check(config.has_value() == reference.has_value());
    if (!config) {
        return 0;
    }
    check(config->category == reference->category);
    check(config->position == reference->position);
    check(sameSearch(config->search, reference->search));
    check(sameSort(config->sort, reference->sort));
    check(samePrint(config->print, reference->print));
    check(config->fileName.view() == reference->fileName);

    const ConfigBytes encoded = encodeConfiguration(*config);
    std::string expected(bytes.substr(0, 238));
    expected += std::string(11, '\0');
    expected += reference->fileName;
    expected.resize(kConfigFileSize, '\0');
    check(std::string_view(reinterpret_cast<const char*>(encoded.data()), encoded.size()) ==
          expected);
    check(decodeConfiguration(encoded) == config);
    return 0;
}
