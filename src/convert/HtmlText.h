#pragma once

// Texts of web pages: schema.org values that sites write hold HTML, with
// entities ("Mac &amp; Cheese", "Cr&egrave;me") and tags ("<b>2</b> Eier").
// textOfHtml gives the plain text; escapeForHtml writes a plain text so that
// textOfHtml gives it back unchanged, touching only the "&" and "<" that
// would otherwise be read as an entity or a tag.

#include <string>
#include <string_view>

namespace rezepta::convert {

// Named entities (HTML's Latin-1 set and the common typographic ones) and
// numeric ones ("&#228;", "&#xE4;") decoded, tags dropped; a tag that ends
// a line ("<br>", "</p>", "</li>", "</div>", "</h1>" …) becomes "\n" when
// `lines` is set, else a blank. When a tag was dropped the text is trimmed
// of blanks and line breaks at both ends. An "&" or "<" that starts no
// entity or tag stays as it is.
std::string textOfHtml(std::string_view html, bool lines);

// REQUIRES nothing; textOfHtml(escapeForHtml(t), lines) == t for every t.
std::string escapeForHtml(std::string_view text);

// What escapeForHtml puts in place of text[i]: "&amp;" for an "&" that
// would start an entity, "&lt;" for a "<" that would start a tag, nothing
// for any other character. REQUIRES: i < text.size().
std::string_view htmlEscapeAt(std::string_view text, std::size_t i);

}  // namespace rezepta::convert
