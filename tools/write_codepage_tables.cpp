// Writes src/base/CodePageTables.h: the Unicode code point of every byte
// of Windows-1252 and of the DOS code pages 850 and 437, as the host's iconv
// has them. Run once; the program uses the committed output and never calls
// iconv itself.
//   ./build-tools/write_codepage_tables > src/base/CodePageTables.h

#include <iconv.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr unsigned long kUndefined = 0xFFFF;

// kUndefined for the bytes that the character set leaves undefined.
std::array<unsigned long, 256> codePointsOf(const char* charset) {
    iconv_t cd = iconv_open("UTF-32LE", charset);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::fprintf(stderr, "write_codepage_tables: iconv lacks %s\n", charset);
        std::exit(1);
    }
    std::array<unsigned long, 256> table{};
    for (int b = 0; b < 256; ++b) {
        char in = static_cast<char>(b);
        unsigned char out[4] = {};
        char* inPtr = &in;
        char* outPtr = reinterpret_cast<char*>(out);
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const bool ok =
            iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
        table[b] = ok && outLeft == 0 ? out[0] | (out[1] << 8) | (out[2] << 16) |
                                            (static_cast<unsigned long>(out[3]) << 24)
                                      : kUndefined;
    }
    iconv_close(cd);
    for (unsigned long u : table) {
        if (u > kUndefined) {
            std::fprintf(stderr, "write_codepage_tables: %s leaves the 16-bit range\n", charset);
            std::exit(1);
        }
    }
    return table;
}

void printTable(const char* comment, const char* name,
                const std::array<unsigned long, 256>& table) {
    std::printf("\n// %s\ninline constexpr std::array<char16_t, 256> %s{\n", comment, name);
    for (int b = 0; b < 256; b += 8) {
        std::printf("   ");
        for (int i = b; i < b + 8; ++i) {
            std::printf(" 0x%04lX,", table[i]);
        }
        std::printf("  // 0x%02X\n", b);
    }
    std::printf("};\n");
}

}  // namespace

int main() {
    const auto ansi = codePointsOf("CP1252");
    const auto oem = codePointsOf("CP850");
    const auto dos437 = codePointsOf("CP437");
    std::printf(
        "#pragma once\n\n"
        "// The Unicode code point of every byte of Windows-1252 and of the DOS code\n"
        "// pages 850 and 437.\n"
        "// Written by tools/write_codepage_tables from iconv's tables; do not edit.\n\n"
        "#include <array>\n\n"
        "namespace rezepta {\n\n"
        "// Where a character set leaves a byte undefined.\n"
        "inline constexpr char16_t kUndefinedByte = 0x%04lX;\n",
        kUndefined);
    printTable("Windows-1252 (\"ANSI\")", "kWindows1252CodePoints", ansi);
    printTable("Code page 850 (\"OEM\")", "kCodePage850CodePoints", oem);
    printTable("Code page 437 (DOS: box drawing and Greek where 850 has accented capitals)",
               "kCodePage437CodePoints", dos437);
    std::printf("\n}  // namespace rezepta\n");
    return 0;
}
