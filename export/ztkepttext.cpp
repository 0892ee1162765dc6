#include "export/ztkepttext.h"

#include <algorithm>
#include <utility>

#include <zlib.h>

#include "export/ztzlib.h"

namespace {

// Input packed between two looks at the stop flag: a few milliseconds of deflate, so
// that a key typed right after a load never waits longer for the worker.
constexpr size_t CPieceBytes = size_t(256) << 10;

} // namespace

TZTKeptText::~TZTKeptText() {
    StopWorker();
}

void TZTKeptText::StopWorker() {
    FStop = true;
    if (FWorker.joinable()) FWorker.join();
    FStop = false;
}

void TZTKeptText::Keep(std::string AText) {
    Clear();
    if (AText.empty()) return;
    FSize = AText.size();
    FText = std::move(AText);
    FWorker = std::thread([this] { Pack(); });
}

void TZTKeptText::Clear() {
    StopWorker();
    // Swapped out, since assigning an empty string keeps the buffer.
    std::string().swap(FText);
    std::string().swap(FPacked);
    FSize = 0;
}

// Runs on the worker; the GUI side touches FText and FPacked only after joining it.
void TZTKeptText::Pack() {
    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) return;
    std::string out;
    out.resize(std::max<size_t>(FText.size() / 3, 4096));
    size_t done = 0; // bytes of out written
    size_t from = 0; // bytes of FText given to zlib
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        if (FStop) {
            deflateEnd(&z);
            return;
        }
        const size_t piece = std::min(CPieceBytes, FText.size() - from);
        z.next_in = reinterpret_cast<Bytef*>(FText.data() + from);
        z.avail_in = uInt(piece);
        from += piece;
        const int flush = from == FText.size() ? Z_FINISH : Z_NO_FLUSH;
        // As zlib's own example: deflate again while it fills all the room it is given.
        do {
            if (done == out.size()) out.resize(out.size() * 2);
            z.next_out = reinterpret_cast<Bytef*>(out.data() + done);
            z.avail_out = uInt(out.size() - done);
            rc = deflate(&z, flush);
            done = out.size() - z.avail_out;
        } while (z.avail_out == 0);
        if (rc == Z_STREAM_ERROR) {
            // Kept as it is: the text only stays larger.
            deflateEnd(&z);
            return;
        }
    }
    deflateEnd(&z);
    out.resize(done);
    out.shrink_to_fit();
    FPacked = std::move(out);
    std::string().swap(FText);
}

std::string TZTKeptText::Take() {
    StopWorker();
    std::string text = FText.empty() ? ZTZInflate(FPacked, int64_t(FSize)) : std::move(FText);
    Clear();
    return text;
}

bool TZTKeptText::WaitPacked() {
    if (FWorker.joinable()) FWorker.join();
    return !FPacked.empty();
}
