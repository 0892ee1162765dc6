#pragma once
// Command-line options of ztconvert.
#include <string>
#include <utility>
#include <vector>

struct TZTConvertOptions {
    std::string From = "md"; // md or html
    std::string Format = "md";
    std::string Input = "-";
    std::string Output; // empty or "-": standard output
    bool HasTitle = false;
    std::string Title;  // page and form title; defaults to the input's file name
    std::string Action; // where the form posts to
    std::string Submit; // caption of the form's submit button
    // Pinned values of the built-in fields; empty: the real date, time, user.
    std::string Date;
    std::string Time; // "hh:mm"
    std::string User;
    // Reads only the editor's dialect: setext headings, indented code and reference
    // links, which Markdown from elsewhere uses, stay text.
    bool DialectOnly = false;
    // Markdown output keeps the input's text for every block that was not changed.
    bool KeepSource = false;
    // Gap values by name, filled in before anything is written.
    std::vector<std::pair<std::string, std::string>> Fills;
    // PDF: gaps as fillable fields, the author, page-number footers, base text size.
    bool Form = false;
    std::string Author;
    bool PageNumbers = false;
    double FontSize = 11.0;
    bool Help = false;
    bool Version = false;
};

// Parses the arguments after the program name; false and a message on bad input.
bool ZTParseConvertOptions(const std::vector<std::string>& AArgs, TZTConvertOptions& AOptions,
                           std::string& AError);
std::string ZTConvertUsage();
