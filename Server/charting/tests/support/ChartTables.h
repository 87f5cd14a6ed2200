#pragma once
#include <sstream>
#include <string>
#include <vector>

namespace DmTest {

// A "ChartData" element of series (rows "S0", "S1"...) by categories
// (columns "C0", "C1"...), as the panel writes it.
inline std::string ChartTableXml(const std::vector<std::vector<double>>& rows) {
    std::string xml = "<ChartData seriesInRows='1'><ChartValues>";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        xml += "<ChartValues label='S" + std::to_string(r) + "'>";
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            std::ostringstream value;
            value << rows[r][c];
            xml += "<ChartValue label='C" + std::to_string(c) + "' value='" + value.str() + "' valueText='" +
                   value.str() + "'/>";
        }
        xml += "</ChartValues>";
    }
    return xml + "</ChartValues></ChartData>";
}

} // namespace DmTest
