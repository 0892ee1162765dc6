#pragma once
#include <span>

// The catalogue rows in their fixed order, each "category|code|shortcode|keywords" with
// the code written as hexadecimal code points joined by "-".
std::span<const char* const> ZTEmojiSourceRows();
