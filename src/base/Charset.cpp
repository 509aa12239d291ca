#include "base/Charset.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "base/CodePageTables.h"

namespace rezepta {

namespace {

// The code points of a committed table. A byte that the table leaves
// undefined stands for the code point of its own value (for Windows-1252 the
// five C1 controls), so that every byte survives a round trip.
constexpr std::array<char32_t, 256> codePointsOf(const std::array<char16_t, 256>& table) {
    std::array<char32_t, 256> codePoints{};
    for (std::size_t b = 0; b < table.size(); ++b) {
        codePoints[b] = table[b] == kUndefinedByte ? static_cast<char32_t>(b) : table[b];
    }
    return codePoints;
}

// A character that a code page lacks, and the one that stands for it.
struct LookAlike {
    char32_t codePoint;
    char replacement;
};

// Windows-1252 characters that code page 850 lacks.
constexpr std::array kOemLookAlikes{
    LookAlike{0x201E, '"'},  LookAlike{0x201C, '"'},  LookAlike{0x201D, '"'},
    LookAlike{0x201A, '\''}, LookAlike{0x2018, '\''}, LookAlike{0x2019, '\''},
    LookAlike{0x2013, '-'},  LookAlike{0x2014, '-'},  LookAlike{0x2026, '.'},
    LookAlike{0x0160, 'S'},  LookAlike{0x0161, 's'},  LookAlike{0x017D, 'Z'},
    LookAlike{0x017E, 'z'},  LookAlike{0x0152, 'O'},  LookAlike{0x0153, 'o'},
    LookAlike{0x0178, 'Y'},  LookAlike{0x2039, '<'},  LookAlike{0x203A, '>'},
    LookAlike{0x02C6, '^'},  LookAlike{0x02DC, '~'},  LookAlike{0x2030, '%'},
};

// Characters that Windows-1252 lacks and that neither a range of box drawing
// or blocks nor a decomposition stands for, and what does.
constexpr std::array kAnsiLookAlikes{
    LookAlike{0x2550, '='},  LookAlike{0x2500, '-'},    LookAlike{0x2502, '|'},
    LookAlike{0x2551, '|'},  LookAlike{0x0131, 'i'},    LookAlike{0x2017, '_'},
    LookAlike{0x0141, 'L'},  LookAlike{0x0142, 'l'},    LookAlike{0x0110, 'D'},
    LookAlike{0x0111, 'd'},  LookAlike{0x0126, 'H'},    LookAlike{0x0127, 'h'},
    LookAlike{0x0166, 'T'},  LookAlike{0x0167, 't'},    LookAlike{0x2010, '-'},
    LookAlike{0x2011, '-'},  LookAlike{0x2012, '-'},    LookAlike{0x2015, '-'},
    LookAlike{0x2212, '-'},  LookAlike{0x2032, '\''},   LookAlike{0x2033, '"'},
    LookAlike{0x201B, '\''}, LookAlike{0x201F, '"'},    LookAlike{0x2044, '/'},
    LookAlike{0x2215, '/'},  LookAlike{0x2009, ' '},    LookAlike{0x200A, ' '},
    LookAlike{0x2002, ' '},  LookAlike{0x2003, ' '},    LookAlike{0x202F, ' '},
    LookAlike{0x2007, ' '},  LookAlike{0x2008, ' '},    LookAlike{0x2190, '<'},
    LookAlike{0x2192, '>'},  LookAlike{0x2022, '\x95'}, LookAlike{0x00A0, '\xA0'},
};

// The Windows-1252 character that stands for u where Windows-1252 lacks it.
constexpr char lookAlikeInAnsi(char32_t u) {
    for (const LookAlike& l : kAnsiLookAlikes) {
        if (l.codePoint == u) {
            return l.replacement;
        }
    }
    if (u >= 0x2500 && u <= 0x257F) {
        return '+';
    }
    if ((u >= 0x2580 && u <= 0x259F) || u == 0x25A0) {
        return '#';
    }
    return '?';
}

// Worked out by the compiler: nothing of it is computed when the program
// runs.
struct Tables {
    std::array<char32_t, 256> ansiToUnicode{};
    std::array<char32_t, 256> oemToUnicode{};
    std::array<char32_t, 256> dos437ToUnicode{};
    std::array<char, 256> ansiToOem{};
    std::array<char, 256> oemToAnsi{};
    std::array<char, 256> ansiUpper{};

    constexpr Tables() {
        ansiToUnicode = codePointsOf(kWindows1252CodePoints);
        oemToUnicode = codePointsOf(kCodePage850CodePoints);
        dos437ToUnicode = codePointsOf(kCodePage437CodePoints);
        for (int a = 0; a < 256; ++a) {
            ansiToOem[a] = lookUp(ansiToUnicode[a], oemToUnicode, '?');
            for (const LookAlike& l : kOemLookAlikes) {
                if (l.codePoint == ansiToUnicode[a]) {
                    ansiToOem[a] = l.replacement;
                }
            }
        }
        for (int o = 0; o < 256; ++o) {
            const char32_t u = oemToUnicode[o];
            oemToAnsi[o] = lookUp(u, ansiToUnicode, lookAlikeInAnsi(u));
        }
        for (int a = 0; a < 256; ++a) {
            ansiUpper[a] = static_cast<char>(upperOf(static_cast<unsigned char>(a)));
        }
    }

    // The byte whose code point is u in `table`, or `fallback`. The five
    // undefined Windows-1252 bytes have no counterpart anywhere.
    static constexpr char lookUp(char32_t u, const std::array<char32_t, 256>& table,
                                 char fallback) {
        const bool undefinedAnsi = u == 0x81 || u == 0x8D || u == 0x8F || u == 0x90 || u == 0x9D;
        if (undefinedAnsi) {
            return fallback;
        }
        for (int b = 0; b < 256; ++b) {
            if (table[b] == u) {
                return static_cast<char>(b);
            }
        }
        return fallback;
    }

    static constexpr unsigned char upperOf(unsigned char c) {
        if (c >= 'a' && c <= 'z') {
            return static_cast<unsigned char>(c - 0x20);
        }
        if (c >= 0xE0 && c <= 0xFE && c != 0xF7) {
            return static_cast<unsigned char>(c - 0x20);
        }
        switch (c) {
            case 0x9A:
                return 0x8A;  // š
            case 0x9C:
                return 0x8C;  // œ
            case 0x9E:
                return 0x8E;  // ž
            case 0xFF:
                return 0x9F;  // ÿ
            default:
                return c;
        }
    }
};

constexpr Tables kTables;

const Tables& tables() {
    return kTables;
}

std::size_t index(char c) {
    return static_cast<unsigned char>(c);
}

// Appends `text` to `out`, each byte through `table`.
template <typename Table>
void appendMapped(std::string& out, std::string_view text, const Table& table) {
    const std::size_t at = out.size();
    out.resize(at + text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        out[at + i] = table[index(text[i])];
    }
}

template <typename Table>
std::string mapped(std::string_view text, const Table& table) {
    std::string out;
    appendMapped(out, text, table);
    return out;
}

// The smallest code point that a UTF-8 sequence with this many continuation
// bytes may carry.
constexpr std::array<char32_t, 4> kSmallestOfLength{0, 0x80, 0x800, 0x10000};

// Both code pages write ASCII as ASCII (and so the Windows-1252 to code page
// 850 table keeps it), so runs of it are copied unchanged.
constexpr bool keepsAscii(const std::array<char16_t, 256>& table) {
    for (char16_t b = 0; b < 0x80; ++b) {
        if (table[b] != b) {
            return false;
        }
    }
    return true;
}
static_assert(keepsAscii(kWindows1252CodePoints) && keepsAscii(kCodePage850CodePoints));

// Writes `text` to `out`: eight ASCII bytes at a time as they stand, every
// other byte as `put` writes it; the end of what was written.
template <typename Put>
char* copyAsciiRuns(std::string_view text, char* out, Put put) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    std::size_t i = 0;
    while (i < text.size()) {
        std::uint64_t word;
        if (i + sizeof word <= text.size()) {
            std::memcpy(&word, text.data() + i, sizeof word);
            if ((word & kHighBits) == 0) {
                std::memcpy(out, &word, sizeof word);
                out += sizeof word;
                i += sizeof word;
                continue;
            }
        }
        const std::size_t end = std::min(text.size(), i + sizeof word);
        for (; i < end; ++i) {
            out = put(text[i], out);
        }
    }
    return out;
}

char* putUtf8(char32_t u, char* out) {
    if (u < 0x80) {
        *out++ = static_cast<char>(u);
    } else if (u < 0x800) {
        *out++ = static_cast<char>(0xC0 | (u >> 6));
        *out++ = static_cast<char>(0x80 | (u & 0x3F));
    } else {
        *out++ = static_cast<char>(0xE0 | (u >> 12));
        *out++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (u & 0x3F));
    }
    return out;
}

// The UTF-8 form of `text`, each byte decoded through `table`, into `out`,
// which holds 3 * text.size() bytes (no byte takes more); the end of what
// was written.
char* encodeUtf8(std::string_view text, const std::array<char32_t, 256>& table, char* out) {
    return copyAsciiRuns(text, out,
                         [&table](char c, char* to) { return putUtf8(table[index(c)], to); });
}

void appendUtf8(std::string& out, std::string_view text, const std::array<char32_t, 256>& table) {
    const std::size_t at = out.size();
    out.resize(at + 3 * text.size());
    char* const begin = out.data();
    out.resize(static_cast<std::size_t>(encodeUtf8(text, table, begin + at) - begin));
}

std::string toUtf8(std::string_view text, const std::array<char32_t, 256>& table) {
    std::string out;
    appendUtf8(out, text, table);
    return out;
}

}  // namespace

char ansiLookAlikeOf(char32_t u) {
    return lookAlikeInAnsi(u);
}

char ansiToOem(char c) {
    return tables().ansiToOem[index(c)];
}
std::string ansiToOem(std::string_view text) {
    std::string out;
    appendAnsiToOem(out, text);
    return out;
}
void appendAnsiToOem(std::string& out, std::string_view text) {
    const std::size_t at = out.size();
    out.resize(at + text.size());
    copyAnsiToOem(text, out.data() + at);
}
char* copyAnsiToOem(std::string_view text, char* to) {
    const std::array<char, 256>& table = tables().ansiToOem;
    return copyAsciiRuns(text, to, [&table](char c, char* at) {
        *at = table[index(c)];
        return at + 1;
    });
}
char oemToAnsi(char c) {
    return tables().oemToAnsi[index(c)];
}
std::string oemToAnsi(std::string_view text) {
    return mapped(text, tables().oemToAnsi);
}
char ansiUpper(char c) {
    return tables().ansiUpper[index(c)];
}
std::string ansiUpper(std::string_view text) {
    return mapped(text, tables().ansiUpper);
}
char32_t ansiToUnicode(char c) {
    return tables().ansiToUnicode[index(c)];
}
void ansiToUtf16(std::string_view text, char16_t* out) {
    const std::array<char32_t, 256>& table = tables().ansiToUnicode;
    for (const char c : text) {
        *out++ = static_cast<char16_t>(table[index(c)]);
    }
}
char32_t oemToUnicode(char c) {
    return tables().oemToUnicode[index(c)];
}

char32_t dos437ToUnicode(char c) {
    return tables().dos437ToUnicode[index(c)];
}

bool unicodeToAnsi(char32_t codePoint, char& out) {
    if (codePoint < 0x80) {
        out = static_cast<char>(codePoint);
        return true;
    }
    const auto& table = tables().ansiToUnicode;
    // Most of Windows-1252 is Latin-1, whose bytes are their code points.
    if (codePoint < 0x100 && table[codePoint] == codePoint) {
        out = static_cast<char>(codePoint);
        return true;
    }
    for (int b = 0x80; b < 256; ++b) {
        if (table[b] == codePoint) {
            out = static_cast<char>(b);
            return true;
        }
    }
    return false;
}

std::string ansiToUtf8(std::string_view ansi) {
    return toUtf8(ansi, tables().ansiToUnicode);
}

char* ansiToUtf8(std::string_view ansi, char* out) {
    return encodeUtf8(ansi, tables().ansiToUnicode, out);
}

void appendAnsiToUtf8(std::string& out, std::string_view ansi) {
    appendUtf8(out, ansi, tables().ansiToUnicode);
}

std::string oemToUtf8(std::string_view oem) {
    return toUtf8(oem, tables().oemToUnicode);
}

char* oemToUtf8(std::string_view oem, char* out) {
    return encodeUtf8(oem, tables().oemToUnicode, out);
}

std::string dos437ToUtf8(std::string_view dos437) {
    return toUtf8(dos437, tables().dos437ToUnicode);
}

bool utf8ToAnsi(std::string_view utf8, std::string& ansi) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        char32_t u = 0;
        if (lead < 0x80) {
            u = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            u = lead & 0x1F;
            extra = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            u = lead & 0x0F;
            extra = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            u = lead & 0x07;
            extra = 3;
        } else {
            return false;
        }
        if (i + extra >= utf8.size() && extra > 0) {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cont = static_cast<unsigned char>(utf8[i + k]);
            if ((cont & 0xC0) != 0x80) {
                return false;
            }
            u = (u << 6) | (cont & 0x3F);
        }
        // Overlong forms would smuggle in a NUL or a slash; surrogates are no
        // characters.
        if (u < kSmallestOfLength[extra] || (u >= 0xD800 && u <= 0xDFFF)) {
            return false;
        }
        char c = 0;
        if (!unicodeToAnsi(u, c)) {
            return false;
        }
        out += c;
        i += 1 + extra;
    }
    ansi = std::move(out);
    return true;
}

}  // namespace rezepta
