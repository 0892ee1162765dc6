#include "export/ztkepttext.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include <zlib.h>

#include "export/ztzlib.h"

namespace {

// Input packed between two looks at the stop flag: a few milliseconds of deflate.
constexpr size_t CPieceBytes = size_t(256) << 10;

// The zlib stream of AText, or empty when AStop was raised first.
std::string Deflate(std::string_view AText, const std::atomic<bool>& AStop) {
    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) return {};
    std::string out(std::max<size_t>(AText.size() / 3, 4096), '\0');
    size_t done = 0; // bytes of out written
    size_t from = 0; // bytes of AText given to zlib
    int rc = Z_OK;
    while (rc != Z_STREAM_END && rc != Z_STREAM_ERROR && !AStop) {
        const size_t piece = std::min(CPieceBytes, AText.size() - from);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(AText.data() + from));
        z.avail_in = uInt(piece);
        from += piece;
        const int flush = from == AText.size() ? Z_FINISH : Z_NO_FLUSH;
        // As zlib's own example: deflate again while it fills all the room it is given.
        do {
            if (done == out.size()) out.resize(out.size() * 2);
            z.next_out = reinterpret_cast<Bytef*>(out.data() + done);
            z.avail_out = uInt(out.size() - done);
            rc = deflate(&z, flush);
            done = out.size() - z.avail_out;
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    if (rc != Z_STREAM_END) return {};
    out.resize(done);
    out.shrink_to_fit();
    return out;
}

} // namespace

// What the worker and the owner share. The owner reads Text and Packed only once
// Finished is set; a worker whose owner let go frees the text itself.
struct TZTKeptText::TState {
    std::mutex Lock;
    std::condition_variable Ended;
    bool Finished = false;
    std::atomic<bool> Stop{false};
    std::string Text;   // the text while it is not packed
    std::string Packed; // its zlib stream once packed
};

TZTKeptText::~TZTKeptText() {
    Clear();
}

void TZTKeptText::Keep(std::string AText) {
    Clear();
    if (AText.empty()) return;
    FSize = AText.size();
    FState = std::make_shared<TState>();
    FState->Text = std::move(AText);
    const auto pack = [State = FState] {
        std::string packed = Deflate(State->Text, State->Stop);
        const std::lock_guard<std::mutex> guard(State->Lock);
        if (!packed.empty()) {
            State->Packed = std::move(packed);
            // Swapped out, since assigning an empty string keeps the buffer.
            std::string().swap(State->Text);
        }
        State->Finished = true;
        State->Ended.notify_all();
    };
    try {
        std::thread(pack).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the text stays as it is, only larger.
        FState->Finished = true;
    }
}

void TZTKeptText::Clear() {
    if (FState) FState->Stop = true;
    FState.reset();
    FSize = 0;
}

bool TZTKeptText::WaitPacked() {
    if (!FState) return false;
    std::unique_lock<std::mutex> lock(FState->Lock);
    FState->Ended.wait(lock, [&] { return FState->Finished; });
    return !FState->Packed.empty();
}

std::string TZTKeptText::Take() {
    if (!FState) return {};
    FState->Stop = true;
    WaitPacked();
    std::string text = FState->Packed.empty() ? std::move(FState->Text)
                                              : ZTZInflate(FState->Packed, int64_t(FSize));
    Clear();
    return text;
}
