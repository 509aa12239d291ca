// The floor of the end-to-end export measurement (EndToEndBench.cpp): a plain
// program that writes the lines of SOURCE to a new file TARGET through a
// buffered stream, as a program without windows writes text. It does nothing
// else.

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_plain_writer SOURCE TARGET\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(in.eof() ? line : line + '\n');
    }
    std::FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr) {
        return 1;
    }
    bool written = true;
    for (const std::string& line : lines) {
        written = written && std::fwrite(line.data(), 1, line.size(), out) == line.size();
    }
    return std::fclose(out) == 0 && written ? 0 : 1;
}
