/*
 * Checks that convert::textOfHtml decodes entities and drops tags, and leaves whatever is neither
 * exactly as it was.
 */
#include "convert/HtmlText.h"

#include <gtest/gtest.h>

#include <string>

namespace rezepta::test {
namespace {

TEST(HtmlTextTest, DecodesEntitiesAndDropsTags) {
    // Decimal and hex numbers must agree: 232 is 0xE8. "6A" without the x is no decimal number,
    // and a "<" before a blank opens no tag.
    const struct {
        const char* html;
        const char* text;
    } cases[] = {
        {"Mac &amp; Cheese", "Mac & Cheese"},
        {"Cr&#232;me, Cr&#xE8;me", "Cr\xC3\xA8me, Cr\xC3\xA8me"},
        {"&#x1F600; zum Schluss", "\xF0\x9F\x98\x80 zum Schluss"},
        {"&#6A; ist keine Zahl", "&#6A; ist keine Zahl"},
        // Numbers that name no character, and an "&" without its ";".
        {"&#; &#x; &#0; &#xD800; &#x110000;", "&#; &#x; &#0; &#xD800; &#x110000;"},
        {"Salz &amp Pfeffer", "Salz &amp Pfeffer"},
        {"<b>2</b> Eier", "2 Eier"},
        {"<a href=\"x.html\">Link</a>", "Link"},
        {"1 < 2 > 0", "1 < 2 > 0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(convert::textOfHtml(c.html, false), c.text) << c.html;
    }
}

}  // namespace
}  // namespace rezepta::test
