#pragma once
// A block packed into one string of bytes: every field, runs and table cells
// included, in a fraction of the memory of a block object (one allocation instead of
// one per run and per longer text). For copies kept a long time, such as the
// recovery journal's copy of the document.
#include <memory>
#include <string>
#include <string_view>

#include "model/ztmodel.h"

std::string ZTPackBlock(const TZTBlock& ABlock);
// The block again, equal to the packed one field by field. Bytes that were not made
// by ZTPackBlock give some block (cut short where they end), never a failure.
std::unique_ptr<TZTBlock> ZTUnpackBlock(std::string_view APacked);
