/*
 * Runs the html5check.py script once over a batch of cases, parses its report, and builds the text
 * a page is expected to show. CheckHtml packs every case into one input and hands it to
 * RunChecker. RunChecker writes that input to a temporary file, runs the script on it and reads
 * all of its output through a pipe. CheckHtml then maps the report's case lines back to the cases.
 * ShownText flattens a document into single paragraphs, rewrites their runs with PrepareRuns,
 * fills the fields and renders plain text.
 */
#include "zthtml5check.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "export/ztplaintext.h"

namespace {

std::string RunChecker(const std::string& AInput) {
    // The counter and the process id together keep temporary names apart, both between calls in
    // one test process and between processes.
    static std::atomic<int> counter{0};
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("zthtml5check-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    {
        // The stream closes at the end of this inner scope, so the whole input is on disk before
        // the script reads it.
        std::ofstream out(file, std::ios::binary);
        out << AInput;
    }
    const std::filesystem::path script =
        std::filesystem::path(ZT_TEST_DATA).parent_path() / "export" / "html5check.py";
    // stderr is merged into the output, so a missing html5lib or a script error shows up in
    // CheckHtml's failure message.
    const std::string command =
        "/usr/bin/python3 " + script.string() + " " + file.string() + " 2>&1";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
        ::pclose(pipe);
    }
    std::filesystem::remove(file);
    return output;
}

// Turns gaps into the words the checker writes for inputs and drops link targets,
// which the page shows only as attributes.
void PrepareRuns(TZTRunList& ARuns, bool AForm) {
    for (const auto& run : ARuns) {
        if (run->Kind == mrText) run->Url.clear();
        if (AForm && run->Kind == mrGap) {
            run->Kind = mrText;
            run->Text = "[" + run->Text + "=" + run->Value + "]";
        }
    }
}

} // namespace

std::vector<std::string> CheckHtml(const std::vector<THtmlCheckCase>& ACases) {
    std::string input;
    for (const THtmlCheckCase& c : ACases)
        input += std::string(c.Strict ? "strict " : "loose ") + std::to_string(c.Html.size()) +
                 " " + std::to_string(c.Expected.size()) + "\n" + c.Html + c.Expected;
    const std::string output = RunChecker(input);
    std::vector<std::string> results(ACases.size());
    std::istringstream lines(output);
    std::string line;
    size_t reported = 0;
    std::string* current = nullptr;
    while (std::getline(lines, line)) {
        if (line.starts_with("case ")) {
            const size_t index = std::stoul(line.substr(5));
            if (index >= results.size()) break;
            reported = index + 1;
            // Only failing cases collect the lines that follow their case line. A passing case
            // leaves its entry empty, and a case number outside the batch stops the reading.
            current = line.ends_with("FAIL") ? &results[index] : nullptr;
            if (current) *current = ACases[index].Label + ":";
        } else if (current) {
            *current += "\n" + line;
        }
    }
    // reported is one past the number of the last case line read, so output that stops early, or
    // no output at all, fails the test.
    EXPECT_EQ(reported, ACases.size()) << "html5check.py did not check every case:\n" << output;
    return results;
}

std::string ShownText(const TZTDocument& ADoc, bool AForm, const TZTFieldResolver& AResolver) {
    // Every text becomes a paragraph of its own, so the plain text holds no list,
    // quote or table markers.
    TZTDocument flat;
    for (int32_t i = 0; i < ADoc.Count(); ++i) {
        const TZTBlock& block = ADoc.Blocks(i);
        // A code block is copied whole because its text is not held in runs. Other blocks give
        // their runs, and each table cell its runs, as separate paragraphs.
        if (block.Kind == mbCodeBlock) flat.InsertBlockObject(flat.Count(), block.Clone());
        if (block.HasRuns()) flat.AddBlock(mbParagraph).Runs.Assign(block.Runs);
        for (const auto& row : block.Rows)
            for (const auto& cell : row->Cells) flat.AddBlock(mbParagraph).Runs.Assign(cell->Runs);
    }
    for (int32_t i = 0; i < flat.Count(); ++i) PrepareRuns(flat.Blocks(i).Runs, AForm);
    ZTFlattenFields(flat, AResolver, ZT_GAP_BLANK);
    return ZTToPlainText(flat);
}
