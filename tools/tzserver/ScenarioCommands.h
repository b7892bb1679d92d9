// The commands the client's test scenarios drive the server with (echo, envelopes, failed
// replies, error codes, unknown ids, statistics, a close, scripted game strings); the list
// is at the top of main.cpp.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <string>

#include "tools/tzserver/Session.h"

namespace tzserver {

// Answers one request; unknownId is an id the message map does not hold.
void handleScenarioCommand(Session& session, int32_t msgId, const std::string& command,
                           const Json::Value& args, int32_t unknownId);

}  // namespace tzserver
