#pragma once
// The key overview's table: every shortcut, typing shortcut and mouse gesture of the
// editor, in German, grouped. The overview shows a header row before each new group.
#include <cstdint>
#include <string>

struct TZTKeyInfo {
    std::string Group;
    std::string Keys; // empty for things done only by typing
    std::string Action;
    std::string Typing; // the faster way by typing, empty when there is none
};

int32_t ZTKeyCount();
// One entry; an index outside the table gives an empty entry.
TZTKeyInfo ZTKeyInfo(int32_t AIndex);

// Display rows: the entries plus one header row before each new group.
int32_t ZTKeyRowCount();
// The entry index a display row shows; AIsHeader when the row is that entry's group
// header. -1 past the end.
int32_t ZTKeyRowEntry(int32_t ARow, bool& AIsHeader);
