// ztconvert: Markdown or HTML in; the editor's Markdown, HTML, a form page, text or PDF out.
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <system_error>
#include <unistd.h>

#include "export/zttextfile.h"
#include "ztconvert_formats.h"
#include "ztconvert_options.h"

namespace {

// AAsIs keeps the line breaks and a byte-order mark.
std::string ReadInput(const std::string& AName, bool AAsIs) {
    if (AName != "-") return AAsIs ? ZTLoadFileBytes(AName) : ZTLoadTextFile(AName);
    std::string bytes((std::istreambuf_iterator<char>(std::cin)), {});
    if (std::cin.bad())
        throw std::system_error(errno, std::generic_category(), "cannot read standard input");
    return AAsIs ? bytes : ZTNormalizeLineEnds(bytes);
}

// Writes the output to standard output, or to the file through a temporary file
// that takes its place only when the whole conversion succeeded.
void Convert(const TZTConvertOptions& AOptions, const std::string& AInput) {
    if (!AOptions.Output.empty() && AOptions.Output != "-") {
        TZTTextFileWriter file(AOptions.Output);
        ZTConvert(AOptions, AInput, [&](std::string_view APart) { file.Write(APart); });
        file.Commit();
        return;
    }
    ZTConvert(AOptions, AInput, [](std::string_view APart) {
        if (std::fwrite(APart.data(), 1, APart.size(), stdout) != APart.size())
            throw std::system_error(errno, std::generic_category(), "cannot write standard output");
    });
    if (std::fflush(stdout) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot write standard output");
}

} // namespace

int main(int argc, char** argv) {
    TZTConvertOptions options;
    std::string error;
    if (!ZTParseConvertOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::cerr << "ztconvert: " << error << "\n" << ZTConvertUsage();
        return 2;
    }
    if (options.Help) {
        std::cout << ZTConvertUsage();
        return 0;
    }
    if (options.Version) {
        std::cout << "ztconvert " << ZT_VERSION << "\n";
        return 0;
    }
    if (options.Format == "pdf" && options.Output.empty() && isatty(STDOUT_FILENO)) {
        std::cerr
            << "ztconvert: not writing a PDF to a terminal; use -o FILE (or -o - to insist)\n";
        return 2;
    }
    try {
        Convert(options, ReadInput(options.Input, options.KeepSource));
    } catch (const std::runtime_error& e) { // file errors, a refused action, a PDF failure
        std::cerr << "ztconvert: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
