#include "Server/model/FileVersion.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Dioramix1 %s\n", DmData::GetFileVersionText().c_str());
            return 0;
        }
    }
    std::printf("Dioramix1 %s\n", DmData::GetFileVersionText().c_str());
    std::printf("The interactive editor and the batch modes are not built yet.\n");
    return 0;
}
