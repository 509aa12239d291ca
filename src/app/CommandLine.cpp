/*
 * Sorts the program's arguments into no file, one data file or a refusal, and turns a named file
 * into the absolute Windows-1252 path the program stores. Parsing keeps the name as typed;
 * conversion and the length limit come in the second step, where an empty result means failure.
 */
#include "app/CommandLine.h"

#include "base/Charset.h"
#include "base/FilePaths.h"
#include "base/FixedText.h"

namespace rezepta {

CommandLine parseCommandLine(std::span<const char* const> arguments) {
    // A first "--" ends the options: a name after it may begin with "-".
    const bool optionsEnded = !arguments.empty() && std::string_view(arguments[0]) == "--";
    if (optionsEnded) {
        arguments = arguments.subspan(1);
    }
    if (arguments.empty()) {
        return {};
    }
    // An empty argument is refused, and so is a lone "-" unless "--" came before it.
    if (arguments.size() == 1 && arguments[0][0] != '\0' &&
        (optionsEnded || arguments[0][0] != '-')) {
        return {CommandLine::Kind::DataFile, arguments[0]};
    }
    return {CommandLine::Kind::Refused, {}};
}

std::string dataFilePath(std::string_view argument, std::string_view currentDirectory) {
    if (!argument.starts_with('/') && !currentDirectory.starts_with('/')) {
        return {};
    }
    // Joined before expansion, so that a name beginning with "~" stays a name.
    const std::string joined =
        argument.starts_with('/') ? std::string(argument) : joinPath(currentDirectory, argument);
    std::string ansi;
    // The length is measured after conversion, so an umlaut counts as one character, not as its
    // two UTF-8 bytes.
    if (!utf8ToAnsi(expandPath(joined, "/", "/"), ansi) || ansi.size() > PathBuffer::capacity()) {
        return {};
    }
    return ansi;
}

std::string unusableDataFileText(std::string_view argument) {
    return "rezepta: " + printableName(argument) +
           ": Der Dateiname ist zu lang (mehr als 79 Zeichen) oder enth\xC3\xA4lt Zeichen,\n"
           "die Rezepta nicht speichern kann.\n";
}

}  // namespace rezepta
