#pragma once
// The demo server's line for one request: method, path, then the fields it carried, with
// tokens and passwords written as "***" (they are never logged).
//   POST /jx/api/queryAtteList accountId=7 accountToken=*** classId=12 startDate=2026-06-08

#include <string>

#include "Tests/Support/Server/RecordedRequest.h"

namespace support {

std::string demoLogLine(const RecordedRequest& request);
// True for field names whose values are secrets ("accountToken", "password", "oldPassword"...).
bool isSecretField(const std::string& name);

}  // namespace support
