/*
 * Reads the command line in one pass from left to right and puts together the help text. The pass
 * ends at the first wrong argument and gives back a sentence about it in place of the options
 * gathered so far. Options and inputs may be mixed, and an option given twice keeps its last
 * value. The list of formats in the help comes from formats().
 */
#include "convert/Options.h"

#include "records/Category.h"

namespace rezepta::convert {

namespace {

constexpr std::string_view kUsage =
    "Aufruf: rezepta-convert [--to FORMAT] [--category N] [--zeichensatz Z] EINGABE...\n"
    "                        [-o AUSGABE]\n";

constexpr std::string_view kHelpBeforeFormats =
    "\n"
    "Wandelt Rezepte zwischen den Rubrikdateien von Rezepta und den\n"
    "Austauschformaten um. Das Format jeder Eingabe wird am Inhalt erkannt,\n"
    "nicht an der Endung.\n"
    "\n"
    "Formate:\n";

// A \x escape takes in every hex digit after it, so a literal must be split where a digit or a
// letter from a to f follows one.
constexpr std::string_view kHelpAfterFormats =
    "\n"
    "Optionen:\n"
    "  --to FORMAT    Zielformat; ohne die Angabe gilt die Endung von AUSGABE\n"
    "  --category N   Rubrik 1 bis 6 f\xC3\xBCr Rezepte, die keine nennen\n"
    "                 (MealMaster, JSON anderer Programme)\n"
    "  --zeichensatz Z  dos, ansi oder utf8: der Zeichensatz der Textdateien\n"
    "                 (MealMaster); ohne die Angabe wird er je Datei erkannt\n"
    "  -o AUSGABE     Zieldatei; ohne die Angabe die erste EINGABE mit der\n"
    "                 Endung des Zielformats\n"
    "  -h, --help     diese Hilfe\n"
    "\n"
    "In eine Rubrikdatei passen 250 Rezepte; mehr werden auf name-1.rzm,\n"
    "name-2.rzm, \xE2\x80\xA6 verteilt. Was nicht in die Zeilen eines Feldes passt, wird an\n"
    "Wortgrenzen umbrochen und, wenn es dann noch nicht passt, gek\xC3\xBCrzt; jede\n"
    "K\xC3\xBCrzung und jedes Zeichen, das Windows-1252 nicht kennt, wird gemeldet.\n"
    "\n"
    "Beispiele:\n"
    "  rezepta-convert --to json suppen.rzs          schreibt suppen.json\n"
    "  rezepta-convert suppen.json -o suppen.rzs\n"
    "  rezepta-convert --to rzk --category 5 omas.mmf -o kuchen.rzk\n"
    "\n"
    "Exit-Status: 0 erfolgreich, 1 fehlerhafte Eingabe oder Schreibfehler,\n"
    "2 falscher Aufruf.\n";

}  // namespace

std::variant<Options, std::string> parseOptions(std::span<const std::string> args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // "--to=json" gives "json", and "--to=" an empty string for the caller to judge. "--to"
        // alone takes the next argument, even one that looks like an option, and moves i past it
        // so that the loop does not read it again as an input.
        const auto value = [&](std::string_view name) -> std::optional<std::string> {
            if (a.size() > name.size() && a.starts_with(name) && a[name.size()] == '=') {
                return a.substr(name.size() + 1);
            }
            if (a == name && i + 1 < args.size()) {
                return args[++i];
            }
            return std::nullopt;
        };
        // Parsing goes on, so a wrong argument after --help is still reported.
        if (a == "-h" || a == "--help") {
            o.help = true;
        } else if (a == "--to" || a.starts_with("--to=")) {
            const std::optional<std::string> v = value("--to");
            if (!v) {
                return std::string("--to ohne FORMAT.");
            }
            o.to = targetNamed(*v);
            if (!o.to) {
                return "unbekanntes Format " + inQuotes(*v) + ".";
            }
            // OutputWriter calls the encoder without asking whether there is one, so a format
            // without one must stop here.
            if (o.to->format->encoder == nullptr) {
                return "das Format " + inQuotes(*v) + " wird nur gelesen.";
            }
        } else if (a == "--category" || a.starts_with("--category=")) {
            const std::optional<std::string> v = value("--category");
            // Without the length check "12" would pass as 1. "5" gives 5; "a" gives 49, outside
            // the range.
            if (!v || v->size() != 1 || !isCategoryNumber((*v)[0] - '0')) {
                return std::string("--category verlangt eine Rubrik von 1 bis 6.");
            }
            o.category = (*v)[0] - '0';
        } else if (a == "--zeichensatz" || a.starts_with("--zeichensatz=")) {
            const std::optional<std::string> v = value("--zeichensatz");
            o.codePage = v ? codePageNamed(*v) : std::nullopt;
            if (!o.codePage) {
                return std::string("--zeichensatz verlangt dos, ansi oder utf8.");
            }
        } else if (a == "-o" || a.starts_with("-o=")) {
            const std::optional<std::string> v = value("-o");
            if (!v || v->empty()) {
                return std::string("-o ohne AUSGABE.");
            }
            o.output = *v;
        } else if (a.size() > 1 && a[0] == '-') {
            // A lone "-" is too short for this and counts as an input, while "--" is refused.
            return "unbekannte Option " + inQuotes(a) + ".";
        } else {
            o.inputs.push_back(a);
        }
    }
    return o;
}

std::string_view usage() {
    return kUsage;
}

// Begins with a blank line, to stand below usage(). Nothing is put between the formats, so each
// help text must bring its own line end.
std::string help() {
    std::string text(kHelpBeforeFormats);
    for (const Format& format : formats()) {
        text += format.help;
    }
    return text + std::string(kHelpAfterFormats);
}

}  // namespace rezepta::convert
