#pragma once
#include "Platform/automation/Transport.h"

#include <string>
#include <string_view>

namespace Automation {

// Byte encoding of requests and replies (little-endian, length-prefixed).
// Decoding checks every length and raises OleException on malformed input.
std::string EncodeRequest(const Request& request);
Request DecodeRequest(std::string_view bytes);
std::string EncodeReply(const Reply& reply);
Reply DecodeReply(std::string_view bytes);
// Cuts a text answer to the request's limit (see Request::textLimit).
void LimitReply(const Request& request, Reply& reply);

} // namespace Automation
