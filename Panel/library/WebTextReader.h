#pragma once
#include <cstdint>
#include <string>

namespace DioramixPanel {

// Reads a whole web resource into a text, synchronously (the library's
// index files). The session opens on the first read and stays until
// CloseSession.
class WebTextReader {
public:
    static constexpr std::uint64_t DefaultMaxBytes = 8ull << 20;

    WebTextReader() = default;
    ~WebTextReader();
    WebTextReader(const WebTextReader&) = delete;
    WebTextReader& operator=(const WebTextReader&) = delete;

    // True when the resource was read to its end, whatever its HTTP status
    // (an error page's body is the text then); false when it could not be
    // opened or read, or is larger than the limit (the text is then empty).
    // Redirects are not followed: their answer is the text.
    bool Read(const std::string& url, std::string& text);
    void CloseSession();

    unsigned GetStatusCode() const { return statusCode_; }
    const std::string& GetErrorText() const { return errorText_; }
    const std::string& GetResponseHeaders() const { return headers_; }
    bool HasSession() const { return session_ != nullptr; }
    void SetMaxBytes(std::uint64_t bytes) { maxBytes_ = bytes; }

private:
    void* session_ = nullptr; // the curl handle, reused between reads
    unsigned statusCode_ = 0;
    std::string errorText_;
    std::string headers_;
    std::uint64_t maxBytes_ = DefaultMaxBytes;
};

} // namespace DioramixPanel
