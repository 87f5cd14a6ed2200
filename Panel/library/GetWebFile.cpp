#include "Panel/library/GetWebFile.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <strings.h>
#include <unistd.h>

namespace DioramixPanel {

namespace {

constexpr size_t FlushSize = 256 * 1024;

constexpr const char* AcceptHeader =
    "Accept: audio/x-aiff, audio/basic, audio/midi, audio/mpeg, audio/wav, image/jpeg, image/gif, image/jpg, "
    "image/png, image/mng, image/bmp, text/plain, text/html, text/htm";

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// "http://server[:port]/object" or "/object" (the same server); false for
// anything else.
bool SplitLocation(const std::string& location, std::string& server, int& port, std::string& object) {
    if (!location.empty() && location[0] == '/') {
        object = location.substr(1);
        return true;
    }
    const std::string scheme = "http://";
    if (location.size() <= scheme.size() || Lower(location.substr(0, scheme.size())) != scheme)
        return false;
    const std::string rest = location.substr(scheme.size());
    const size_t slash = rest.find('/');
    std::string authority = rest.substr(0, slash);
    object = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
    if (authority.empty() || authority.find('@') != std::string::npos)
        return false;
    port = 80;
    const size_t colon = authority.rfind(':');
    if (colon != std::string::npos) {
        const std::string digits = authority.substr(colon + 1);
        if (digits.empty() || digits.size() > 5 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        port = std::stoi(digits);
        authority = authority.substr(0, colon);
    }
    server = authority;
    return port > 0 && port < 65536 && !server.empty();
}

} // namespace

struct GetWebFile::Transfer {
    std::uint64_t number = 0;
    std::atomic<bool> running{true};
    std::atomic<bool> done{false};
    std::uint64_t maxBytes = 0;
    MessagePoster post;

    std::string agent, server, object, target;
    int port = 80;

    // The answer of the request under way.
    std::promise<int> status;
    bool statusGiven = false;
    std::string location;
    bool redirected = false;
    bool streaming = false;

    // The body.
    int fd = -1;
    std::string tempPath;
    size_t chunkFill = 0;
    std::string buffer;
    std::uint64_t received = 0;
    int counter = 0;
    bool failed = false;

    void GiveStatus(int value) {
        if (!statusGiven) {
            statusGiven = true;
            status.set_value(value);
        }
    }

    // One chunk read: its progress message. The bytes reach the file in
    // larger writes (Flush).
    bool EndChunk() {
        if (!running.load())
            return false;
        post(WM_DOWNLOAD_PROGRESS, static_cast<std::uintptr_t>(counter), number);
        chunkFill = 0;
        counter = counter + 1 > 10 ? 0 : counter + 1;
        return true;
    }

    bool Flush() {
        size_t at = 0;
        while (at < buffer.size()) {
            const ssize_t n = ::write(fd, buffer.data() + at, buffer.size() - at);
            if (n <= 0)
                return false;
            at += static_cast<size_t>(n);
        }
        buffer.clear();
        return true;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        std::string line(data, n);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        CURL* curl = t->handle;
        if (!line.empty()) {
            const std::string name = "location:";
            if (line.size() >= name.size() && Lower(line.substr(0, name.size())) == name) {
                size_t start = name.size();
                while (start < line.size() && (line[start] == ' ' || line[start] == '\t'))
                    ++start;
                t->location = line.substr(start);
                t->hasLocation = true;
            }
            return n;
        }
        // The end of one answer's headers.
        long code = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
        if (code >= 100 && code < 200) {
            t->location.clear();
            t->hasLocation = false;
            return n;
        }
        t->code = static_cast<int>(code);
        if (code == 200) {
            // The caller goes on now; the end of the body is posted.
            t->streaming = true;
            t->GiveStatus(200);
            return n;
        }
        return 0; // no body wanted: ends the request
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        if (!t->streaming)
            return 0;
        if (!t->opened && !t->OpenFile())
            return 0;
        t->received += n;
        if (t->received > t->maxBytes || !t->running.load())
            return 0;
        size_t at = 0;
        while (at < n) {
            const size_t take = std::min(n - at, ChunkSize - t->chunkFill);
            t->buffer.append(data + at, take);
            t->chunkFill += take;
            at += take;
            if (t->chunkFill == ChunkSize && !t->EndChunk())
                return 0;
        }
        if (t->buffer.size() >= FlushSize && !t->Flush())
            return 0;
        return n;
    }

    bool OpenFile() {
        opened = true;
        const std::filesystem::path folder = std::filesystem::path(target).parent_path();
        std::string pattern = (folder.empty() ? std::string(".") : folder.string()) + "/.DIOXXXXXX";
        fd = ::mkstemp(pattern.data());
        if (fd < 0)
            return false;
        tempPath = pattern;
        return true;
    }

    CURL* handle = nullptr;
    bool hasLocation = false;
    bool opened = false;
    int code = 0;

    // One request; its result code.
    CURLcode Request(const std::string& host, int hostPort, const std::string& objectName, bool withAgent) {
        handle = curl_easy_init();
        if (!handle)
            return CURLE_FAILED_INIT;
        code = 0;
        location.clear();
        hasLocation = false;
        const std::string url = "http://" + host + ":" + std::to_string(hostPort) + "/" + objectName;
        curl_slist* headers = curl_slist_append(nullptr, AcceptHeader);
        if (withAgent && !agent.empty())
            curl_easy_setopt(handle, CURLOPT_USERAGENT, agent.c_str());
        else if (withAgent)
            curl_easy_setopt(handle, CURLOPT_USERAGENT, "GetWebFile/1.0");
        curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
        curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http");
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, 30000L);
        curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, 60L);
        curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, 256L * 1024L);
        curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        curl_easy_setopt(handle, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
        // The worker is told to stop between reads too, when the server is
        // slow: the multi interface wakes it at least every 20 ms.
        CURLM* multi = curl_multi_init();
        curl_multi_add_handle(multi, handle);
        CURLcode result = CURLE_OK;
        for (;;) {
            int still = 0;
            if (curl_multi_perform(multi, &still) != CURLM_OK) {
                result = CURLE_FAILED_INIT;
                break;
            }
            int queued = 0;
            bool finished = false;
            while (CURLMsg* msg = curl_multi_info_read(multi, &queued))
                if (msg->msg == CURLMSG_DONE) {
                    result = msg->data.result;
                    finished = true;
                }
            if (finished || still == 0)
                break;
            if (streaming && !running.load()) {
                result = CURLE_ABORTED_BY_CALLBACK;
                break;
            }
            // Before the answer the caller waits; once it streams, a cancel
            // must take effect quickly.
            curl_multi_poll(multi, nullptr, 0, 20, nullptr);
        }
        curl_multi_remove_handle(multi, handle);
        curl_multi_cleanup(multi);
        curl_easy_cleanup(handle);
        curl_slist_free_all(headers);
        handle = nullptr;
        return result;
    }

    void Run() {
        CURLcode result = Request(server, port, object, true);
        if ((code == 301 || code == 302 || code == 303)) {
            std::string host = server, next;
            int nextPort = port;
            if (!hasLocation || !SplitLocation(location, host, nextPort, next) ||
                Lower(host) != Lower(server) || nextPort != port ||
                next.find_first_of("\r\n \t") != std::string::npos) {
                // No location, one that cannot be split, or another host.
                GiveStatus(0);
                return;
            }
            redirected = true;
            result = Request(server, port, next, false);
        }
        if (code != 200) {
            GiveStatus(code);
            return;
        }
        bool ok = result == CURLE_OK && running.load();
        if (ok && !opened)
            ok = OpenFile(); // an empty body: an empty file
        if (ok && chunkFill > 0)
            ok = EndChunk();
        if (ok)
            ok = Flush();
        if (fd >= 0) {
            if (::fsync(fd) != 0)
                ok = false;
            ::close(fd);
        }
        if (ok && running.load())
            ok = std::rename(tempPath.c_str(), target.c_str()) == 0;
        else
            ok = false;
        if (!ok && !tempPath.empty())
            ::unlink(tempPath.c_str());
        running.store(false);
        post(ok ? WM_DOWNLOAD_NEXT : WM_DOWNLOAD_FINISHED, 0, number);
    }
};

GetWebFile::GetWebFile(MessagePoster post) : post_(std::move(post)) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

GetWebFile::~GetWebFile() {
    for (auto& worker : workers_) {
        worker.transfer->running.store(false);
        if (worker.thread.joinable())
            worker.thread.join();
    }
}

bool GetWebFile::IsRefusedExtension(const std::string& objectName) {
    if (objectName.size() < 3)
        return false;
    const std::string last = Lower(objectName.substr(objectName.size() - 3));
    for (const char* refused : {"exe", "com", "dll", "bat", "sys", "inf"})
        if (last == refused)
            return true;
    return false;
}

bool GetWebFile::IsBusy() const {
    return last_ && last_->running.load() && !last_->done.load();
}

void GetWebFile::Cancel() {
    if (last_)
        last_->running.store(false);
}

void GetWebFile::ReapFinished() {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->transfer->done.load()) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

int GetWebFile::Get(const std::string& agentName, const std::string& server, int port,
                    const std::string& objectName, const std::string& targetPath) {
    ReapFinished();
    if (IsRefusedExtension(objectName) || server.empty() || targetPath.empty() ||
        objectName.find_first_of("\r\n \t") != std::string::npos)
        return 0;
    auto transfer = std::make_shared<Transfer>();
    transfer->number = ++current_;
    transfer->maxBytes = maxBytes_;
    transfer->post = post_;
    transfer->agent = agentName;
    transfer->server = server;
    transfer->port = port;
    transfer->object = objectName;
    transfer->target = targetPath;
    std::future<int> status = transfer->status.get_future();
    last_ = transfer;
    std::thread thread([transfer] {
        transfer->Run();
        transfer->GiveStatus(0);
        transfer->done.store(true);
    });
    workers_.push_back({transfer, std::move(thread)});
    const int result = status.get();
    if (result != 200)
        last_->running.store(false);
    return result;
}

} // namespace DioramixPanel
