#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

namespace Automation {

// Status codes carried by the exceptions.
namespace Status {
constexpr std::int32_t MemberNotFound = static_cast<std::int32_t>(0x80020003);
constexpr std::int32_t TypeMismatch = static_cast<std::int32_t>(0x80020005);
constexpr std::int32_t Exception = static_cast<std::int32_t>(0x80020009);
constexpr std::int32_t BadParamCount = static_cast<std::int32_t>(0x8002000E);
constexpr std::int32_t InvalidArgument = static_cast<std::int32_t>(0x80070057);
constexpr std::int32_t NotImplemented = static_cast<std::int32_t>(0x80004001);
constexpr std::int32_t Disconnected = static_cast<std::int32_t>(0x80010108);
constexpr std::int32_t Fail = static_cast<std::int32_t>(0x80004005);
constexpr std::int32_t CallFailed = static_cast<std::int32_t>(0x800706BE);
} // namespace Status

// Base of every failure of an automation call.
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The server reported an error: its code, description and source.
class DispatchException : public Exception {
public:
    DispatchException(std::string description, std::int32_t code = Status::Exception,
                      std::string source = {});

    const std::string& GetDescription() const { return description_; }
    std::int32_t GetCode() const { return code_; }
    const std::string& GetSource() const { return source_; }

private:
    std::string description_;
    std::int32_t code_;
    std::string source_;
};

// Any other failure: the server is gone, the call could not be delivered.
class OleException : public Exception {
public:
    OleException(std::int32_t status, const std::string& what);
    std::int32_t GetStatus() const { return status_; }

private:
    std::int32_t status_;
};

} // namespace Automation
