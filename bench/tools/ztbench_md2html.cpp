// ztbench_md2html IN.md: md4c's HTML renderer as a whole process, the way its
// md2html tool works (Debian ships the library but not that program): one read of
// the file, one md_html() call into a buffer, one write to standard output.
// GitHub's dialect, so that tables and strike-through are read as ours are.
#include <md4c-html.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ztbench_md2html IN.md\n");
        return 2;
    }
    std::FILE* in = std::fopen(argv[1], "rb");
    if (!in || std::fseek(in, 0, SEEK_END) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    std::string text(size_t(std::ftell(in)), '\0');
    std::rewind(in);
    if (std::fread(text.data(), 1, text.size(), in) != text.size()) {
        std::perror(argv[1]);
        return 1;
    }
    std::fclose(in);
    std::string html;
    html.reserve(text.size() + text.size() / 8 + 64);
    const auto append = [](const MD_CHAR* AText, MD_SIZE ASize, void* AHtml) {
        static_cast<std::string*>(AHtml)->append(AText, ASize);
    };
    if (md_html(text.data(), MD_SIZE(text.size()), append, &html, MD_DIALECT_GITHUB, 0) != 0)
        return 1;
    return std::fwrite(html.data(), 1, html.size(), stdout) == html.size() ? 0 : 1;
}
