/*
 * Builds the two exception types, passing the message to their common base and keeping the code
 * beside it.
 */
#include "Platform/automation/DispatchException.h"

namespace Automation {

// The base is built before the members, so it copies the text before description_ moves it away.
DispatchException::DispatchException(std::string description, std::int32_t code, std::string source)
    : Exception(description), description_(std::move(description)), code_(code), source_(std::move(source)) {}

OleException::OleException(std::int32_t status, const std::string& what) : Exception(what), status_(status) {}

} // namespace Automation
