#pragma once
// Turns Markdown into each of ztconvert's output formats.
#include <stdexcept>
#include <string>

#include "ztconvert_options.h"

// A conversion that cannot be done as asked (a refused form action).
class EZTConvertRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The output text for the options' format; raises EZTConvertRefused.
std::string ZTConvert(const TZTConvertOptions& AOptions, const std::string& AMarkdown);
