/*
 * Turns a comma-separated text file into a small settings struct. The reader strips line ends and
 * hands each line to the parser, which changes the struct in place, so a later line overrides an
 * earlier one with the same key.
 */
#include "Server/model/DeploymentDefaults.h"

#include "Server/model/base/CNumber.h"
#include "Server/model/base/FileHelpers.h"

#include <climits>
#include <fstream>
#include <vector>

namespace DmData {

namespace {

// Gives at least one field, so fields[0] exists even for an empty line; "a,,b" gives "a", "" and
// "b". The views point into the line's own characters.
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

} // namespace

void ApplyDeploymentDefaultsLine(std::string_view line, DeploymentDefaults& defaults) {
    auto fields = SplitFields(line);
    if (fields[0] == "autosize") {
        defaults.autoSize = !(fields.size() >= 2 && fields[1] == "0");
    } else if (fields[0] == "background") {
        // Set first, so "background" without a transparent level puts back 0.
        defaults.transparencyLevel = 0;
        if (fields.size() >= 3 && fields[1] == "transparent")
            defaults.transparencyLevel = DmData::StrToInt(fields[2]);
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
