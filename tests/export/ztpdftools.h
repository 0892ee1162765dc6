#pragma once
// Runs the PDF tools a user trusts (qpdf, poppler-utils) on files the tests write.
#include <string>

#include "export/ztpdf.h"

struct TZTToolRun {
    int Exit = -1;
    std::string Out;
    std::string Err;
};

// Runs a shell command; standard output and standard error are kept apart.
TZTToolRun ZTRunTool(const std::string& ACommand);
// A new file under the test's temporary folder holding the PDF of the document.
std::string ZTWriteTestPdf(const TZTDocument& ADoc, const TZTPdfOptions& AOptions, TZTPdfMode AMode,
                           const std::string& AName);
// The PDF bytes themselves.
std::string ZTPdfBytes(const TZTDocument& ADoc, const TZTPdfOptions& AOptions, TZTPdfMode AMode);
// The text of one page (from 1) as pdftotext reads it.
std::string ZTPdfPageText(const std::string& AFile, int APage);
int ZTPdfPageCount(const std::string& AFile);
// Empty when qpdf --check finds nothing and pdftoppm renders every page silently;
// otherwise what the tools said.
std::string ZTPdfToolComplaints(const std::string& AFile);
