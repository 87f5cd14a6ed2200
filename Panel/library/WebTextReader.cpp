/*
 * Fetches a web resource into memory over one reusable curl handle. Read sets the handle up afresh
 * and runs the transfer, during which OnHeader and OnBody fill the caller's text and headers_
 * through a ReadState on the stack. Status, headers and error text stay in the object for the
 * getters. A reader keeps the state of one transfer, so it can't serve two threads at once.
 */
#include "Panel/library/WebTextReader.h"

#include <curl/curl.h>

#include <cstring>

namespace DioramixPanel {

namespace {

// What the callbacks share during one transfer. It points into the caller's text and the reader's
// headers, so it must not outlive Read.
struct ReadState {
    std::string* text;
    std::string* headers;
    std::uint64_t received = 0;
    std::uint64_t maxBytes = 0;
    bool tooLarge = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<ReadState*>(user);
    const size_t n = size * count;
    // Counts the bytes received, including those dropped after a zero byte, so the limit applies
    // to the transfer and not to the text kept.
    state->received += n;
    if (state->received > state->maxBytes) {
        state->tooLarge = true;
        // Taking fewer bytes than offered makes curl stop with a write error; tooLarge lets Read
        // tell this from other failures.
        return 0;
    }
    // A chunk counts as text up to its first zero byte.
    const void* zero = std::memchr(data, 0, n);
    state->text->append(data, zero ? static_cast<const char*>(zero) - data : n);
    return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    static_cast<ReadState*>(user)->headers->append(data, size * count);
    return size * count;
}

} // namespace

WebTextReader::~WebTextReader() {
    CloseSession();
}

void WebTextReader::CloseSession() {
    if (session_)
        curl_easy_cleanup(static_cast<CURL*>(session_));
    session_ = nullptr;
}

bool WebTextReader::Read(const std::string& url, std::string& text) {
    // Cleared first, so that a failed read doesn't show the last one's status or headers.
    headers_.clear();
    statusCode_ = 0;
    text.clear();
    if (!session_) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        session_ = curl_easy_init();
        if (!session_) {
            errorText_ = "The internet session could not be opened.";
            return false;
        }
    }
    CURL* curl = static_cast<CURL*>(session_);
    // Drops the options of the last read, which pointed at its stack variables, but keeps open
    // connections for reuse.
    curl_easy_reset(curl);
    ReadState state{&text, &headers_, 0, maxBytes_, false};
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 30000L);
    // Gives up after 60 seconds below one byte a second. There is no limit on the total time, so a
    // slow but steady transfer may finish.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    // Refuses a resource whose announced length is too large before its body is read; OnBody
    // catches one that announces none.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes_));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &state);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    statusCode_ = static_cast<unsigned>(status);
    // The buffer is local, and the handle lives on after this call.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    if (result != CURLE_OK) {
        if (state.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
            errorText_ = "The resource is larger than " + std::to_string(maxBytes_) + " bytes.";
        else
            errorText_ =
                (error[0] ? std::string(error) : std::string(curl_easy_strerror(result))).substr(0, 255);
        // Part of the body may have arrived before the failure.
        text.clear();
        return false;
    }
    return true;
}

} // namespace DioramixPanel
