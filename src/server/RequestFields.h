#pragma once
// Strict reading of a JSON request body: it must be one object, hold no
// field it should not, and each field must have its type and range. Every
// refusal is a 400 that names the field.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace server {

class RequestFields {
public:
    // Parses `body`; an object whose keys are all among `allowed`.
    RequestFields(const std::string& body, std::initializer_list<std::string_view> allowed);

    std::int64_t integer(const char* name, std::int64_t least, std::int64_t most) const;
    std::string text(const char* name, std::size_t maxBytes) const;
    std::vector<std::int64_t> integers(const char* name, std::size_t maxCount, std::int64_t least,
                                       std::int64_t most) const;

private:
    const nlohmann::json& field(const char* name) const;
    nlohmann::json object_;
};

}  // namespace server
