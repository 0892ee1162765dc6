#pragma once
// ztbench_qt --json: loads the 10 MB document cold and warm, presses keys during the
// background layout and after it, types into one long paragraph and one long code block,
// and prints every figure as one JSON object; with --peer also Qt's QTextEdit holding
// the same text. Returns the exit code.
int ZTBenchJson(int argc, char** argv);
