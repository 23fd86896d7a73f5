#pragma once
// The start of every signed-in form the class screens post ("accountId", "accountToken")
// and the address of an endpoint on the API base.

#include <string>

#include "Platform/Net/FormFields.h"

class SchoolClassRequest {
public:
    static net::FormFields signedInFields();
    static std::string url(const std::string& endpoint);
};
