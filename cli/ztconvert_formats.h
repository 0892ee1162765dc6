#pragma once
// Turns Markdown or HTML into each of ztconvert's output formats.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "ztconvert_options.h"

// A conversion that cannot be done as asked (a refused form action, HTML too large).
class EZTConvertRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Receives the output in one or more parts, in order.
using TZTConvertSink = std::function<void(std::string_view APart)>;

// Writes the output for the options' format (a PDF's bytes for "pdf") to ASink; raises
// EZTConvertRefused and, for a PDF, EZTPdfError. Markdown to an HTML fragment is read
// and written in pieces, so that a large file never lies in memory as a whole model.
void ZTConvert(const TZTConvertOptions& AOptions, const std::string& AInput,
               const TZTConvertSink& ASink);
