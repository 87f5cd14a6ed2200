#pragma once
#include "Panel/library/LibraryMessages.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace DioramixPanel {

// Downloads one file at a time over HTTP for the library. Get opens the
// request, checks the answer and follows one redirect to the same host; when
// the answer is 200 a worker thread streams the body into a private temporary
// file beside the target and moves it over the target only when the whole
// body arrived, then posts WM_DOWNLOAD_NEXT (done) or WM_DOWNLOAD_FINISHED
// (failed or cancelled), after a WM_DOWNLOAD_PROGRESS for every chunk read.
// Every message carries the transfer's number as lParam.
//
// Each transfer owns its connection, request and file; cancelling one only
// tells its worker to stop, so a new transfer may begin at once.
class GetWebFile {
public:
    static constexpr std::size_t ChunkSize = 1999;
    static constexpr std::uint64_t DefaultMaxBytes = 512ull << 20;

    explicit GetWebFile(MessagePoster post);
    // Cancels every worker still running and waits for them; nothing is
    // posted after it.
    ~GetWebFile();
    GetWebFile(const GetWebFile&) = delete;
    GetWebFile& operator=(const GetWebFile&) = delete;

    // 0 when refused (an executable's extension in any letter case, a bad
    // redirect, a connection failure), otherwise the HTTP status of the last
    // answer. Only 200 means that a message will be posted. The agent name
    // goes with the first request only; an empty one sends the default.
    int Get(const std::string& agentName, const std::string& server, int port, const std::string& objectName,
            const std::string& targetPath);

    // The number of the transfer Get began last (0 before the first).
    std::uint64_t CurrentTransfer() const { return current_; }
    // Whether the last transfer's worker still runs and was not cancelled.
    bool IsBusy() const;
    // Tells the last transfer's worker to stop before its next chunk; it then
    // posts WM_DOWNLOAD_FINISHED and leaves the target untouched.
    void Cancel();

    // Bodies larger than this fail (WM_DOWNLOAD_FINISHED).
    void SetMaxBytes(std::uint64_t bytes) { maxBytes_ = bytes; }
    static bool IsRefusedExtension(const std::string& objectName);

    struct Transfer;

private:
    void ReapFinished();

    MessagePoster post_;
    std::uint64_t maxBytes_ = DefaultMaxBytes;
    std::uint64_t current_ = 0;
    std::shared_ptr<Transfer> last_;
    struct Worker {
        std::shared_ptr<Transfer> transfer;
        std::thread thread;
    };
    std::vector<Worker> workers_;
};

} // namespace DioramixPanel
