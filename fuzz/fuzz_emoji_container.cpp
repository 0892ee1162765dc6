// Reads arbitrary bytes as an emoji glyph container and looks pictures up in it.
#include "render/ztemojigfx.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    const std::string_view bytes(reinterpret_cast<const char*>(AData), ASize);
    const TZTEmojiContainer container(bytes);
    if (container.Valid() != (container.Count() > 0)) std::abort();
    for (std::string_view name : {"emoji_u1f600", "emoji_u2764", "a", ""}) {
        const auto data = container.Find(name);
        // Every picture lies inside the bytes it was read from.
        if (data &&
            (data->data() < bytes.data() || data->data() + data->size() > bytes.data() + ASize))
            std::abort();
    }
    return 0;
}
