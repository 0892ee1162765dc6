// ztbenchdoc OUT.md [SIZE]: writes the realistic benchmark document (10 MiB, or a
// prefix of about SIZE bytes) to a file, so other programs can read the same input.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ztbenchdoc.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: ztbenchdoc OUT.md [SIZE]\n");
        return 2;
    }
    size_t bytes = size_t(10) << 20;
    if (argc == 3) {
        char* end = nullptr;
        bytes = std::strtoull(argv[2], &end, 10);
        if (*end != '\0' || bytes == 0) {
            std::fprintf(stderr, "ztbenchdoc: SIZE must be a positive number of bytes\n");
            return 2;
        }
    }
    const std::string text = ZTBenchMarkdown(bytes);
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size() ||
        std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
