#include "Server/model/DeploymentDefaults.h"

#include "Server/model/FileHelpers.h"

#include <climits>
#include <fstream>
#include <vector>

namespace DmData {

namespace {

std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos)
            return fields;
        start = comma + 1;
    }
}

// atoi in the C locale, clamped instead of overflowing.
int LeadingInt(std::string_view text) {
    size_t p = 0;
    while (p < text.size() && (text[p] == ' ' || (text[p] >= '\t' && text[p] <= '\r')))
        ++p;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-'))
        negative = text[p++] == '-';
    long long n = 0;
    for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p)
        if (n <= INT_MAX)
            n = n * 10 + (text[p] - '0');
    n = negative ? -n : n;
    return n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : static_cast<int>(n);
}

} // namespace

void ApplyDeploymentDefaultsLine(std::string_view line, DeploymentDefaults& defaults) {
    auto fields = SplitFields(line);
    if (fields[0] == "autosize") {
        defaults.autoSize = !(fields.size() >= 2 && fields[1] == "0");
    } else if (fields[0] == "background") {
        defaults.transparencyLevel = 0;
        if (fields.size() >= 3 && fields[1] == "transparent")
            defaults.transparencyLevel = LeadingInt(fields[2]);
    }
}

DeploymentDefaults ReadDeploymentDefaults(const std::string& path) {
    DeploymentDefaults defaults;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (in && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back(); // a line end written on Windows
        ApplyDeploymentDefaultsLine(line, defaults);
    }
    return defaults;
}

const DeploymentDefaults& LoadDeploymentDefaults() {
    static const DeploymentDefaults defaults = ReadDeploymentDefaults(GetModuleFolder() + "dioramix.pdtl");
    return defaults;
}

} // namespace DmData
