#pragma once

// Base64 (RFC 4648, with padding) for the stored bytes of records.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/Record.h"

namespace rezepta::convert {

std::string base64Encode(std::span<const char> bytes);
// Nothing when the text is not well-formed Base64.
std::optional<std::vector<char>> base64Decode(std::string_view text);

// The record whose bytes the text holds; nothing when it is not well-formed
// Base64 of exactly kRecordSize bytes.
std::optional<Record> base64Record(std::string_view text);

}  // namespace rezepta::convert
