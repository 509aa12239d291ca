#include "convert/JsonFormat.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>

#include "convert/Base64.h"
#include "convert/ByteScan.h"
#include "convert/HtmlText.h"
#include "convert/IngredientSplit.h"
#include "convert/JsonValue.h"
#include "convert/RecipeText.h"
#include "convert/RecordMapping.h"
#include "convert/UnicodeText.h"
#include "records/Category.h"

namespace rezepta::convert {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kContext = "https://schema.org";
// Deeper nesting than any recipe needs is refused before the document is
// parsed, so that nothing that walks it can run out of stack.
constexpr std::size_t kMaxDepth = 64;
constexpr std::string_view kRecordKey = "rezepta:record";
constexpr std::string_view kItemsPerLineKey = "rezepta:ingredientsPerLine";
constexpr std::string_view kYieldTextKey = "rezepta:recipeYield";
constexpr std::string_view kPositionKey = "rezepta:position";

// The single-line fields and their properties.
struct TextProperty {
    int field;
    const char* key;
};
constexpr std::array<TextProperty, 4> kTextProperties{{
    {1, "name"},
    {2, "recipeYield"},
    {3, "recipeCategory"},
    {4, "isBasedOn"},
}};

const std::set<std::string, std::less<>> kKnownKeys{
    "@context",
    "@type",
    "@id",
    "name",
    "recipeYield",
    "yield",
    "recipeCategory",
    "isBasedOn",
    "keywords",
    "recipeIngredient",
    "ingredients",
    "recipeInstructions",
    std::string(kRecordKey),
    std::string(kItemsPerLineKey),
    std::string(kYieldTextKey),
    std::string(kPositionKey),
    // Nextcloud Cookbook's bookkeeping, not part of the recipe.
    "id",
    "dateCreated",
    "dateModified",
    "printImage",
    "imageUrl",
};

// What Nextcloud Cookbook puts into every recipe.json; without a note only
// while it is empty.
const std::set<std::string, std::less<>> kKnownWhenEmpty{
    "description", "url", "image", "tool", "nutrition", "prepTime", "cookTime", "totalTime",
};

Json recipeObject(const Recipe& recipe) {
    Json o = Json::object();
    o["@context"] = kContext;
    o["@type"] = "Recipe";
    for (const TextProperty& p : kTextProperties) {
        const std::vector<std::string>& entries = recipe.fields[p.field];
        o[p.key] = entries.empty() ? std::string() : escapeForHtml(entries.front());
    }
    if (isCategoryNumber(recipe.category)) {
        o["keywords"] = categoryName(recipe.category);
    }
    Json ingredients = Json::array();
    Json itemsPerLine = Json::array();
    bool anyList = false;
    std::vector<std::string_view> items;
    for (const std::string& line : recipe.fields[5]) {
        ingredientItems(line, items);
        anyList = anyList || items.size() > 1;
        itemsPerLine.push_back(items.size());
        for (const std::string_view item : items) {
            ingredients.push_back(escapeForHtml(item));
        }
    }
    o["recipeIngredient"] = std::move(ingredients);
    if (anyList) {
        o[std::string(kItemsPerLineKey)] = std::move(itemsPerLine);
    }
    Json steps = Json::array();
    for (const std::string& line : recipe.fields[6]) {
        steps.push_back(Json{{"@type", "HowToStep"}, {"text", escapeForHtml(line)}});
    }
    o["recipeInstructions"] = std::move(steps);
    if (recipe.stored) {
        o[std::string(kRecordKey)] = base64Encode(recipe.stored->bytes);
    }
    return o;
}

// The number Nextcloud Cookbook keeps as a recipe's yield: the whole number
// that "Menge" starts with ("4 Portionen" is 4), nothing when it starts
// with none.
std::optional<std::uint64_t> yieldNumber(std::string_view text) {
    std::uint64_t n = 0;
    std::size_t digits = 0;
    for (; digits < text.size() && text[digits] >= '0' && text[digits] <= '9'; ++digits) {
        if (digits == 9) {
            return std::nullopt;
        }
        n = n * 10 + static_cast<std::uint64_t>(text[digits] - '0');
    }
    const bool partOfANumber =
        digits < text.size() && (text[digits] == ',' || text[digits] == '.' || text[digits] == '/');
    if (digits == 0 || partOfANumber) {
        return std::nullopt;
    }
    return n;
}

// A JSON value where text is expected: texts as plain text (see
// textOfHtml), numbers as written, lists joined by ", ", a QuantitativeValue
// as its value and unit ("4 Portionen"); nothing for null and objects
// without a name or text.
std::string textOf(const JsonValue& v) {
    switch (v.kind()) {
        case JsonValue::Kind::Null:
            return {};
        case JsonValue::Kind::String:
            return textOfHtml(v.string(), false);
        case JsonValue::Kind::Array: {
            std::string joined;
            for (const JsonValue& item : v.items()) {
                const std::string t = textOf(item);
                if (!t.empty()) {
                    joined += (joined.empty() ? "" : ", ") + t;
                }
            }
            return joined;
        }
        case JsonValue::Kind::Object:
            break;
        default:
            return v.scalarText();
    }
    for (const char* key : {"text", "name", "url"}) {
        if (const JsonValue* named = v.find(key)) {
            return textOf(*named);
        }
    }
    if (const JsonValue* value = v.find("value")) {
        std::string quantity = textOf(*value);
        for (const char* key : {"unitText", "unitCode"}) {
            if (const JsonValue* unitValue = v.find(key)) {
                const std::string unit = textOf(*unitValue);
                quantity += (quantity.empty() || unit.empty() ? "" : " ") + unit;
                break;
            }
        }
        return quantity;
    }
    return {};
}

// A step's or a section's name as a heading of its own: ending in ":", so
// that it still reads as one where steps have to share a line.
std::string headingOf(std::string name) {
    if (!name.empty() && std::string_view(":.!?").find(name.back()) == std::string_view::npos) {
        name += ':';
    }
    return name;
}

bool isType(const JsonValue& o, std::string_view type) {
    const JsonValue* t = o.find("@type");
    if (t == nullptr) {
        return false;
    }
    const auto matches = [&](const JsonValue& name) {
        if (!name.isString()) {
            return false;
        }
        const std::string_view s = name.string();
        for (const std::string_view prefix :
             {"", "schema:", "http://schema.org/", "https://schema.org/"}) {
            if (s.size() == prefix.size() + type.size() && s.starts_with(prefix) &&
                s.ends_with(type)) {
                return true;
            }
        }
        return false;
    };
    const std::span<const JsonValue> names = t->items();
    return t->isArray() ? std::any_of(names.begin(), names.end(), matches) : matches(*t);
}

// The offset of the first "[" or "{" that opens a level deeper than
// kMaxDepth, outside strings; npos when there is none.
std::size_t tooDeepAt(std::string_view text) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) {
                return i;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::string_view::npos;
}

// Where and why nlohmann's parser refuses a text that is no JSON, as its
// messages say it, instead of an exception: a number too large for a
// double (1e999, a 400-digit integer) is an error at its place like a
// syntax error.
class PlacedErrors : public nlohmann::detail::json_sax_acceptor<Json> {
public:
    bool parse_error(std::size_t at, const std::string& lastToken,
                     const nlohmann::detail::exception& e) {
        position = at;
        token = lastToken;
        numberTooLarge = e.id == kNumberOverflow;
        const std::string what = e.what();
        const auto syntax = what.find("syntax error");
        const auto bracket = what.find("] ");
        detail = syntax != std::string::npos    ? what.substr(syntax)
                 : bracket != std::string::npos ? what.substr(bracket + 2)
                                                : what;
        return false;
    }

    std::size_t position = 0;
    std::string token;
    std::string detail;
    bool numberTooLarge = false;

private:
    static constexpr int kNumberOverflow = 406;
};

// The steps of recipeInstructions: one entry per step, a section's name as
// an entry of its own before its steps, a single text one entry per line.
// The text of one step: one entry, or one per line where the site broke it
// with tags ("<br>", "</p>"); a line break typed into the text stays in it,
// as a stored line that holds one comes back whole.
void addStepText(std::string_view html, std::vector<std::string>& out) {
    std::string plain = textOfHtml(html, false);
    const std::string lines = textOfHtml(html, true);
    if (lines == plain) {
        out.push_back(std::move(plain));
        return;
    }
    std::size_t from = 0;
    while (from <= lines.size()) {
        const std::size_t end = std::min(lines.find('\n', from), lines.size());
        if (end > from) {
            out.push_back(lines.substr(from, end - from));
        }
        from = end + 1;
    }
}

void collectSteps(const JsonValue& v, std::vector<std::string>& out) {
    if (v.isString()) {
        const std::string s = textOfHtml(v.string(), true);
        if (s.find('\n') == std::string::npos) {
            out.push_back(s);
            return;
        }
        std::size_t from = 0;
        while (from <= s.size()) {
            std::size_t end = s.find('\n', from);
            if (end == std::string::npos) {
                end = s.size();
            }
            std::string line = s.substr(from, end - from);
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            if (!line.empty()) {
                out.push_back(std::move(line));
            }
            from = end + 1;
        }
        return;
    }
    if (v.isArray()) {
        for (const JsonValue& item : v.items()) {
            collectSteps(item, out);
        }
        return;
    }
    if (!v.isObject()) {
        if (!v.isNull()) {
            out.push_back(textOf(v));
        }
        return;
    }
    const JsonValue* name = v.find("name");
    if (const JsonValue* elements = v.find("itemListElement")) {
        if (name != nullptr && isType(v, "HowToSection")) {
            out.push_back(headingOf(textOf(*name)));
        }
        collectSteps(*elements, out);
        return;
    }
    if (const JsonValue* html = v.find("text"); html != nullptr && html->isString()) {
        const std::string text = textOf(*html);
        if (name != nullptr) {
            // Sites often repeat the start of the text as the name.
            const std::string heading = textOf(*name);
            if (!heading.empty() &&
                !text.starts_with(heading.substr(0, heading.find_last_not_of('.') + 1))) {
                out.push_back(headingOf(heading));
            }
        }
        addStepText(html->string(), out);
        return;
    }
    out.push_back(textOf(v));
}

void collectIngredients(const JsonValue& v, std::vector<std::string>& out) {
    if (v.isArray()) {
        for (const JsonValue& item : v.items()) {
            out.push_back(textOf(item));
        }
    } else if (!v.isNull()) {
        out.push_back(textOf(v));
    }
}

// Puts the items back into the lines they were cut from, when `perLine`
// still counts every item: an item edited elsewhere then stays in its line.
// Items added or removed elsewhere stay one entry each.
void regroupIngredients(const JsonValue& perLine, std::vector<std::string>& entries) {
    if (!perLine.isArray()) {
        return;
    }
    std::vector<std::size_t> counts;
    std::size_t total = 0;
    for (const JsonValue& n : perLine.items()) {
        if (!n.isUnsigned() || n.unsignedNumber() == 0 || n.unsignedNumber() > entries.size()) {
            return;
        }
        counts.push_back(static_cast<std::size_t>(n.unsignedNumber()));
        total += counts.back();
    }
    if (total != entries.size()) {
        return;
    }
    std::vector<std::string> lines;
    auto next = entries.begin();
    for (const std::size_t n : counts) {
        lines.push_back(joinIngredientItems(std::vector<std::string>(next, next + n)));
        next += static_cast<std::ptrdiff_t>(n);
    }
    entries = std::move(lines);
}

// The keywords one by one.
std::vector<std::string> keywordsOf(const JsonValue& v) {
    std::vector<std::string> words;
    if (v.isArray()) {
        for (const JsonValue& item : v.items()) {
            words.push_back(textOf(item));
        }
    } else {
        const std::string all = textOf(v);
        std::size_t from = 0;
        while (from <= all.size()) {
            std::size_t end = std::min(all.find(',', from), all.size());
            std::string word = all.substr(from, end - from);
            const auto first = word.find_first_not_of(' ');
            const auto last = word.find_last_not_of(' ');
            words.push_back(first == std::string::npos ? "" : word.substr(first, last - first + 1));
            from = end + 1;
        }
    }
    return words;
}

// The first keyword that names a category gives the recipe's category; the
// others go after the "Kategorie" text as far as it has room.
void takeKeywords(const JsonValue& v, Recipe& recipe, Notes& notes) {
    std::vector<std::string> others;
    for (std::string& word : keywordsOf(v)) {
        const int named = categoryNumberNamed(word);
        if (named != 0 && recipe.category == 0) {
            recipe.category = named;
        } else if (named == 0 && !word.empty()) {
            others.push_back(std::move(word));
        }
    }
    addToKind(recipe, others, {"Schlagwort", "Schlagw\xC3\xB6rter"}, notes);
}

// The Recipe objects in a document, where sites put them: the document
// itself, a list of them, "@graph" (also inside a list), a page's
// "mainEntity". What is none of these is counted in `skipped`.
void collectRecipes(const JsonValue& v, std::vector<const JsonValue*>& recipes,
                    std::size_t& skipped) {
    if (v.isArray()) {
        for (const JsonValue& item : v.items()) {
            collectRecipes(item, recipes, skipped);
        }
        return;
    }
    if (isType(v, "Recipe")) {
        recipes.push_back(&v);
        return;
    }
    bool holds = false;
    for (const char* key : {"@graph", "mainEntity"}) {
        if (const JsonValue* inner = v.find(key)) {
            collectRecipes(*inner, recipes, skipped);
            holds = true;
        }
    }
    if (!holds) {
        ++skipped;
    }
}

// A single-line field holds no entry rather than an empty one.
void addText(std::string text, std::vector<std::string>& entries) {
    if (!text.empty()) {
        entries.push_back(std::move(text));
    }
}

// Whether a property's value says nothing: null, "", [] or {}.
bool isEmptyValue(const JsonValue& v) {
    return v.isNull() || (v.isString() && v.string().empty()) ||
           ((v.isArray() || v.isObject()) && v.size() == 0);
}

// The recipe of one object; an error text when its stored record is broken.
std::optional<std::string> readRecipe(const JsonValue& o, Recipe& recipe,
                                      std::set<std::string, std::less<>>& unknown, Notes& notes) {
    for (const JsonMember& member : o.members()) {
        if (!kKnownKeys.contains(member.key) &&
            !(kKnownWhenEmpty.contains(member.key) && isEmptyValue(*o.find(member.key)))) {
            unknown.emplace(member.key);
        }
    }
    for (const TextProperty& p : kTextProperties) {
        if (const JsonValue* v = o.find(p.key)) {
            addText(textOf(*v), recipe.fields[p.field]);
        }
    }
    const JsonValue* yield = o.find("recipeYield");
    if (const JsonValue* v = o.find("yield"); v != nullptr && recipe.fields[2].empty()) {
        addText(textOf(*v), recipe.fields[2]);
    }
    if (const JsonValue* v = o.find("keywords")) {
        takeKeywords(*v, recipe, notes);
    }
    if (const JsonValue* v = o.find("recipeIngredient")) {
        collectIngredients(*v, recipe.fields[5]);
    } else if (const JsonValue* older = o.find("ingredients")) {
        collectIngredients(*older, recipe.fields[5]);
    }
    if (const JsonValue* v = o.find(kItemsPerLineKey)) {
        regroupIngredients(*v, recipe.fields[5]);
    }
    if (const JsonValue* v = o.find("recipeInstructions")) {
        collectSteps(*v, recipe.fields[6]);
    }
    if (const JsonValue* v = o.find(kYieldTextKey); v != nullptr && v->isString()) {
        // The text "Menge" had, while the number beside it is still the one
        // written from it; a yield changed elsewhere wins.
        const std::string_view text = v->string();
        const std::optional<std::uint64_t> number = yieldNumber(text);
        const bool unchanged =
            yield == nullptr ? !number
                             : number && yield->isUnsigned() && yield->unsignedNumber() == *number;
        if (unchanged) {
            recipe.fields[2].clear();
            addText(std::string(text), recipe.fields[2]);
        }
    }
    if (const JsonValue* stored = o.find(kRecordKey)) {
        if (stored->isString()) {
            recipe.stored = base64Record(stored->string());
        }
        if (!recipe.stored) {
            return std::string(kRecordKey) + " von Rezept " + inQuotes(recipe.title()) +
                   " ist kein Datensatz von " + std::to_string(kRecordSize) + " Bytes in Base64.";
        }
    }
    return std::nullopt;
}

// Why the document of `block` is no JSON the reader takes, at its line:
// nesting deeper than kMaxDepth anywhere, else the first fault nlohmann's
// parser finds.
std::string parseErrorOf(const JsonBlock& block, std::string_view fileName) {
    const auto place = [&](std::size_t offset) {
        return placeOf(fileName, block.firstLine - 1 + lineAt(block.text, offset));
    };
    if (const std::size_t deep = tooDeepAt(block.text); deep != std::string_view::npos) {
        return place(deep) + "mehr als " + std::to_string(kMaxDepth) +
               " Ebenen ineinander geschachtelt.";
    }
    PlacedErrors parser;
    if (Json::sax_parse(block.text.begin(), block.text.end(), &parser)) {
        return place(0) + "kein g\xC3\xBCltiges JSON.";
    }
    return place(parser.position > 0 ? parser.position - 1 : 0) +
           (parser.numberTooLarge ? "die Zahl " + parser.token + " ist zu gro\xC3\x9F."
                                  : "kein g\xC3\xBCltiges JSON (" + parser.detail + ").");
}

}  // namespace

std::string writeNextcloudRecipe(const Recipe& recipe, std::size_t position) {
    Json o = recipeObject(recipe);
    const std::string yield = recipe.fields[2].empty() ? std::string() : recipe.fields[2].front();
    const std::optional<std::uint64_t> number = yieldNumber(yield);
    o.erase("recipeYield");
    if (number) {
        o["recipeYield"] = *number;
    }
    if (!number || std::to_string(*number) != yield) {
        o[std::string(kYieldTextKey)] = yield;
    }
    // Steps as plain texts, as the Cookbook writes them; a step with a line
    // break stays a HowToStep, as a text would be cut at its breaks.
    Json steps = Json::array();
    for (const Json& step : o["recipeInstructions"]) {
        const std::string text = step["text"].get<std::string>();
        if (text.find_first_of("\r\n") == std::string::npos) {
            steps.push_back(text);
        } else {
            steps.push_back(step);
        }
    }
    o["recipeInstructions"] = std::move(steps);
    for (const char* empty : {"description", "url", "image"}) {
        o[empty] = "";
    }
    o[std::string(kPositionKey)] = position;
    return o.dump(2) + "\n";
}

std::optional<std::size_t> nextcloudPosition(std::string_view recipeJson) {
    const Json o = Json::parse(recipeJson.begin(), recipeJson.end(), nullptr, false);
    if (!o.is_object() || !o.contains(kPositionKey) ||
        !o[std::string(kPositionKey)].is_number_unsigned()) {
        return std::nullopt;
    }
    return o[std::string(kPositionKey)].get<std::size_t>();
}

namespace {

// How a text goes into a JSON string: as it is, or HTML-escaped first
// (escapeForHtml), as schema.org texts are HTML.
enum class JsonText { Plain, Html };

// The bytes appendJsonString acts on, in a word of eight: control
// characters, '"' and '&' (0x22, 0x26: 0x26 with bit 0x04 set), '<' and
// '\\' (0x3C, 0x5C: 0x7C with bits 0x60 set; so is '|', which is looked at
// for nothing).
constexpr auto toLookAt = [](std::uint64_t word) {
    return bytesBelow(word, 0x20) | bytesEqual(word | (kEachByte * 0x04), '&') |
           bytesEqual(word | (kEachByte * 0x60), '|');
};

// A JSON string as nlohmann's dump() writes it without ensure_ascii: the
// two-character escapes, \u00xx for the other control characters, every
// other byte as it is. REQUIRES: text is valid UTF-8.
void appendJsonString(std::string& out, std::string_view text, JsonText kind = JsonText::Plain) {
    static constexpr std::string_view kHex = "0123456789abcdef";
    out += '"';
    std::size_t plain = 0;
    for (std::size_t i = skipPlainWords(text, 0, toLookAt); i < text.size();
         i = skipPlainWords(text, i + 1, toLookAt)) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\' && c != '&' && c != '<') {
            continue;
        }
        if (c == '&' || c == '<') {
            // What HTML escaping puts in place needs no JSON escape.
            const std::string_view escaped =
                kind == JsonText::Html ? htmlEscapeAt(text, i) : std::string_view();
            if (!escaped.empty()) {
                out.append(text.substr(plain, i - plain));
                out += escaped;
                plain = i + 1;
            }
            continue;
        }
        out.append(text.substr(plain, i - plain));
        plain = i + 1;
        out += '\\';
        switch (c) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '\b':
                out += 'b';
                break;
            case '\f':
                out += 'f';
                break;
            case '\n':
                out += 'n';
                break;
            case '\r':
                out += 'r';
                break;
            case '\t':
                out += 't';
                break;
            default:
                out += "u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
        }
    }
    out.append(text.substr(plain));
    out += '"';
}

// What one recipe object needs besides the output, kept from one recipe to
// the next so that their memory is reused.
struct ObjectScratch {
    std::vector<std::string_view> items;    // of one ingredient line
    std::vector<std::size_t> itemsPerLine;  // of every line
};

// One recipe object as an element of the top-level array, laid out as
// recipeObject(recipe) in the whole array's dump(2): the same members in the
// same order, two more blanks of indent at every level.
void appendRecipeText(std::string& out, const RecipeText& recipe, ObjectScratch& s) {
    using namespace std::string_view_literals;
    const auto key = [&](std::string_view name) {
        out += ",\n    \""sv;
        out += name;
        out += "\": "sv;
    };
    out += "{\n    \"@context\": "sv;
    appendJsonString(out, kContext);
    key("@type");
    out += "\"Recipe\""sv;
    for (const TextProperty& p : kTextProperties) {
        key(p.key);
        appendJsonString(out, recipe.first(p.field), JsonText::Html);
    }
    if (isCategoryNumber(recipe.category())) {
        key("keywords");
        appendJsonString(out, categoryName(recipe.category()));
    }
    // The elements `each` appends, "[]" when it appends none: `each` is
    // given what starts an element.
    const auto array = [&](const auto& each) {
        const std::size_t before = out.size();
        out += '[';
        bool first = true;
        each([&] {
            out += first ? "\n      "sv : ",\n      "sv;
            first = false;
        });
        if (first) {
            out.resize(before);
            out += "[]"sv;
        } else {
            out += "\n    ]"sv;
        }
    };
    key("recipeIngredient");
    s.itemsPerLine.clear();
    std::size_t itemCount = 0;
    array([&](const auto& element) {
        for (const std::string_view line : recipe.field(5)) {
            ingredientItems(line, s.items);
            s.itemsPerLine.push_back(s.items.size());
            itemCount += s.items.size();
            for (const std::string_view item : s.items) {
                element();
                appendJsonString(out, item, JsonText::Html);
            }
        }
    });
    if (itemCount > s.itemsPerLine.size()) {
        key(kItemsPerLineKey);
        array([&](const auto& element) {
            for (const std::size_t n : s.itemsPerLine) {
                element();
                out += std::to_string(n);
            }
        });
    }
    key("recipeInstructions");
    array([&](const auto& element) {
        for (const std::string_view step : recipe.field(6)) {
            element();
            out += "{\n        \"@type\": \"HowToStep\",\n        \"text\": "sv;
            appendJsonString(out, step, JsonText::Html);
            out += "\n      }"sv;
        }
    });
    if (const Record* stored = recipe.stored()) {
        key(kRecordKey);
        appendJsonString(out, base64Encode(stored->bytes));
    }
    out += "\n  }"sv;
}

// Whether every text that goes into the recipe's object is valid UTF-8, as
// appendRecipeText requires.
bool allValidUtf8(const Recipe& recipe) {
    return std::all_of(recipe.fields.begin(), recipe.fields.end(), [](const auto& entries) {
        return std::all_of(entries.begin(), entries.end(), [](const std::string& e) {
            return invalidUtf8At(e) == std::string_view::npos;
        });
    });
}

class JsonEncoder : public RecipeEncoder {
public:
    void add(const Recipe& recipe, std::string& out, Notes&) override {
        startElement(out);
        if (allValidUtf8(recipe)) {
            text_.view(recipe);
            appendRecipeText(out, text_, scratch_);
            return;
        }
        // Laid out as the whole array's dump(2) would be: each line of the
        // object indented by two more. dump() refuses what is not UTF-8.
        const std::string object = recipeObject(recipe).dump(2);
        std::string_view rest = object;
        for (std::size_t end = rest.find('\n'); end != std::string_view::npos;
             end = rest.find('\n')) {
            out.append(rest.substr(0, end + 1));
            out += "  ";
            rest.remove_prefix(end + 1);
        }
        out.append(rest);
    }
    // A record's lines are Windows-1252, so their UTF-8 is always valid.
    void addRecord(const Record& record, int category, std::string& out, Notes&) override {
        startElement(out);
        text_.view(record, category);
        appendRecipeText(out, text_, scratch_);
    }
    void finish(std::string& out, Notes&) override { out += count_ == 0 ? "[]\n" : "\n]\n"; }
    std::unique_ptr<RecipeEncoder> continuing(std::size_t before) const override {
        auto encoder = std::make_unique<JsonEncoder>();
        encoder->count_ = before;
        return encoder;
    }

private:
    void startElement(std::string& out) { out += count_++ == 0 ? "[\n  " : ",\n  "; }

    std::size_t count_ = 0;
    RecipeText text_;
    ObjectScratch scratch_;
};

}  // namespace

std::unique_ptr<RecipeEncoder> jsonEncoder() {
    return std::make_unique<JsonEncoder>();
}

std::string writeJson(std::span<const Recipe> recipes) {
    JsonEncoder encoder;
    Notes none;
    return encodeAll(encoder, recipes, none);
}

bool looksLikeJson(std::string_view bytes) {
    const std::string_view text = withoutBom(bytes);
    const auto first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && (text[first] == '[' || text[first] == '{');
}

ReadResult readJson(std::string_view text, std::string_view fileName) {
    const JsonBlock whole{text, 1};
    return readJsonBlocks(std::span(&whole, 1), fileName);
}

ReadResult readJsonBlocks(std::span<const JsonBlock> blocks, std::string_view fileName) {
    ReadResult result;
    std::set<std::string, std::less<>> unknown;
    std::size_t skipped = 0;
    // A broken stored record; reported when the whole text has parsed, as a
    // syntax error anywhere comes first.
    std::optional<std::string> recordError;
    const auto take = [&](const JsonValue& value) {
        std::vector<const JsonValue*> objects;
        collectRecipes(value, objects, skipped);
        for (const JsonValue* o : objects) {
            Recipe recipe;
            if (recordError) {
                return;
            }
            if (std::optional<std::string> error = readRecipe(*o, recipe, unknown, result.notes)) {
                recordError = placeOf(fileName, 1) + *error;
                return;
            }
            result.recipes.push_back(std::move(recipe));
        }
    };
    for (const JsonBlock& block : blocks) {
        if (parseJson(block.text, kMaxDepth, take)) {
            continue;
        }
        result = ReadResult();
        result.error = parseErrorOf(block, fileName);
        return result;
    }
    if (recordError) {
        result.error = std::move(recordError);
        return result;
    }
    if (result.recipes.empty() && skipped > 0) {
        result.error =
            placeOf(fileName, 1) + "enth\xC3\xA4lt kein Objekt mit \"@type\": \"Recipe\".";
        return result;
    }
    if (skipped > 0) {
        result.notes.push_back("Datei " + inQuotes(fileName) + ": " + std::to_string(skipped) +
                               " " + std::string(oneOrMany(skipped, "Objekt", "Objekte")) +
                               " ohne \"@type\": \"Recipe\" \xC3\xBC"
                               "bersprungen.");
    }
    if (!unknown.empty()) {
        std::string names;
        for (const std::string& key : unknown) {
            names += (names.empty() ? "" : ", ") + key;
        }
        result.notes.push_back(
            "Datei " + inQuotes(fileName) + ": " +
            std::string(oneOrMany(unknown.size(), "Eigenschaft", "Eigenschaften")) +
            " ohne Feld nicht \xC3\xBC"
            "bernommen: " +
            names + ".");
    }
    return result;
}

}  // namespace rezepta::convert
