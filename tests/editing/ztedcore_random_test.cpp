// Random editing sessions over random and hand-built documents; every step is
// checked against the oracles of TZTCheckedSession. ZT_SEEDS runs more seeds.
#include <gtest/gtest.h>

#include "support/ztrandomdoc.h"
#include "ztedscript.h"
#include "ztedsession.h"

class EditSessionTest : public ::testing::TestWithParam<uint32_t> {};

TEST_P(EditSessionTest, OraclesHoldAfterEveryStep) {
    const uint32_t seed = GetParam();
    std::vector<std::string> lines;
    const std::string failure = ZTRandomSession(seed, lines);
    if (failure.empty()) return;
    const std::vector<std::string> shrunk = ZTShrinkSession(seed, lines);
    ADD_FAILURE() << "seed " << seed << ": " << failure << "\nshrunk script ("
                  << ZTRunSession(seed, shrunk) << "):\n{" << seed << ", {\n"
                  << ZTScriptLiterals(shrunk) << "}},";
}

INSTANTIATE_TEST_SUITE_P(Seeds, EditSessionTest, ::testing::ValuesIn(ZTTestSeeds(400)));
