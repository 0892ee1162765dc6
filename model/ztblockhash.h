#pragma once
// A 128-bit fingerprint of a block's content: every field the Markdown writer
// reads, so two blocks with the same fingerprint are written alike in the same
// place. Kept-source saving compares it with the fingerprint taken when the
// block was read, to tell an unchanged block from an edited one.
#include <cstdint>
#include <string>

#include "model/ztmodel.h"

struct TZTBlockHash {
    uint64_t Low = 0;
    uint64_t High = 0;
    bool operator==(const TZTBlockHash&) const = default;
};

// AScratch is reused from call to call, so hashing a document allocates little.
TZTBlockHash ZTBlockHash(const TZTBlock& ABlock, std::string& AScratch);
