/*
 * Loads a named fixture from the DM_TESTDATA directory as raw, untranslated bytes.
 */
#pragma once
#include <fstream>
#include <sstream>
#include <string>

inline std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(DM_TESTDATA) + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
