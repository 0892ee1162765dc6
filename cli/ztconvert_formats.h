#pragma once
// Turns Markdown or HTML into each of ztconvert's output formats.
#include <stdexcept>
#include <string>

#include "ztconvert_options.h"

// A conversion that cannot be done as asked (a refused form action, HTML too large).
class EZTConvertRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The output for the options' format (a PDF's bytes for "pdf"); raises EZTConvertRefused
// and, for a PDF, EZTPdfError.
std::string ZTConvert(const TZTConvertOptions& AOptions, const std::string& AInput);
