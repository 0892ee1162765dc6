/*
 * Writes documents to PDF for the tests and runs the external PDF tools on them through the shell.
 * ZTRunTool is the single way into the tools: it reads standard output through a pipe and standard
 * error through a temporary file, and the page-text, page-count and complaint helpers parse what
 * it returns. ZTPdfBytes renders into a string stream, and ZTWriteTestPdf saves those bytes under
 * the test's temporary folder.
 */
#include "ztpdftools.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

std::string ReadAll(const std::string& AFile) {
    std::ifstream in(AFile, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

} // namespace

TZTToolRun ZTRunTool(const std::string& ACommand) {
    // CTest runs each test in its own process, all sharing the temp folder: the process id keeps
    // one test's tool messages out of another's.
    static int counter = 0;
    const std::string errFile = ::testing::TempDir() + "tool_err_" + std::to_string(getpid()) +
                                "_" + std::to_string(++counter);
    TZTToolRun run;
    FILE* pipe = popen((ACommand + " 2>" + errFile).c_str(), "r");
    // A command that cannot be started leaves Exit at -1 and both outputs empty.
    if (!pipe) return run;
    char buf[4096];
    size_t n = 0;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) run.Out.append(buf, n);
    const int status = pclose(pipe);
    // Exit is also -1 when the tool was ended by a signal.
    run.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Standard error is read only after pclose, when the shell has finished writing it.
    run.Err = ReadAll(errFile);
    std::remove(errFile.c_str());
    return run;
}

std::string ZTPdfBytes(const TZTDocument& ADoc, const TZTPdfOptions& AOptions, TZTPdfMode AMode) {
    std::ostringstream out;
    ZTWritePdf(ADoc, out, AOptions, AMode);
    return std::move(out).str();
}

std::string ZTWriteTestPdf(const TZTDocument& ADoc, const TZTPdfOptions& AOptions, TZTPdfMode AMode,
                           const std::string& AName) {
    const std::string file = ::testing::TempDir() + AName + ".pdf";
    std::ofstream(file, std::ios::binary) << ZTPdfBytes(ADoc, AOptions, AMode);
    return file;
}

std::string ZTPdfPageText(const std::string& AFile, int APage) {
    const std::string p = std::to_string(APage);
    return ZTRunTool("pdftotext -enc UTF-8 -f " + p + " -l " + p + " '" + AFile + "' -").Out;
}

int ZTPdfPageCount(const std::string& AFile) {
    const std::string info = ZTRunTool("pdfinfo '" + AFile + "'").Out;
    const size_t at = info.find("Pages:");
    // stoi skips the spaces after the label, so "Pages:   3" gives 3; -1 when pdfinfo printed no
    // such line.
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

std::string ZTPdfToolComplaints(const std::string& AFile) {
    std::string said;
    const TZTToolRun check = ZTRunTool("qpdf --check '" + AFile + "'");
    // qpdf must exit 0 and print its all-clear line; if either fails, everything it said is kept.
    if (check.Exit != 0 ||
        check.Out.find("No syntax or stream encoding errors") == std::string::npos)
        said += "qpdf: " + check.Out + check.Err;
    const TZTToolRun render =
        ZTRunTool("pdftoppm -r 20 -png '" + AFile + "' '" + AFile + ".render'");
    if (render.Exit != 0 || !render.Err.empty()) said += "pdftoppm: " + render.Err;
    ZTRunTool("rm -f '" + AFile + ".render'*");
    return said;
}
