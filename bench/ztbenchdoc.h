#pragma once
// The realistic benchmark document: sections of headings, paragraphs with
// emphasis and links, nested lists, quotes, code blocks and tables.
#include <cstddef>
#include <string>

// Deterministic Markdown of about ABytes bytes.
std::string ZTBenchMarkdown(size_t ABytes);

// The PDF benchmark's document: ZTBenchMarkdown(ABytes) with, after every fourth section,
// a paragraph holding the picture "sample.png" and a line of two form gaps.
std::string ZTBenchPdfMarkdown(size_t ABytes);
// The size whose PDF document fills about 100 A4 pages.
constexpr size_t ZT_BENCH_PDF_100_PAGES = 268000;
