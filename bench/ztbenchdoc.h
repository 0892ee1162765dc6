#pragma once
// The realistic benchmark document: sections of headings, paragraphs with
// emphasis and links, nested lists, quotes, code blocks and tables.
#include <cstddef>
#include <string>

// Deterministic Markdown of about ABytes bytes.
std::string ZTBenchMarkdown(size_t ABytes);
