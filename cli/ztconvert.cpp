// ztconvert: Markdown or HTML in; the editor's Markdown, HTML, a form page, text or PDF out.
#include <cerrno>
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

void WriteOutput(const std::string& AName, const std::string& AText) {
    if (!AName.empty() && AName != "-") {
        ZTSaveTextFile(AName, AText);
        return;
    }
    std::cout << AText << std::flush;
    if (!std::cout)
        throw std::system_error(EIO, std::generic_category(), "cannot write standard output");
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
        WriteOutput(options.Output,
                    ZTConvert(options, ReadInput(options.Input, options.KeepSource)));
    } catch (const std::runtime_error& e) { // file errors, a refused action, a PDF failure
        std::cerr << "ztconvert: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
