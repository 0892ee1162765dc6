// ztconvert: Markdown or HTML in; the editor's Markdown, HTML, a form page or text out.
#include <cerrno>
#include <iostream>
#include <iterator>
#include <system_error>

#include "export/zttextfile.h"
#include "ztconvert_formats.h"
#include "ztconvert_options.h"

namespace {

std::string ReadInput(const std::string& AName) {
    if (AName != "-") return ZTLoadTextFile(AName);
    std::string bytes((std::istreambuf_iterator<char>(std::cin)), {});
    if (std::cin.bad())
        throw std::system_error(errno, std::generic_category(), "cannot read standard input");
    return ZTNormalizeLineEnds(bytes);
}

void WriteOutput(const std::string& AName, const std::string& AText) {
    if (!AName.empty()) {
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
    try {
        WriteOutput(options.Output, ZTConvert(options, ReadInput(options.Input)));
    } catch (const std::system_error& e) {
        std::cerr << "ztconvert: " << e.what() << "\n";
        return 1;
    } catch (const EZTConvertRefused& e) {
        std::cerr << "ztconvert: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
