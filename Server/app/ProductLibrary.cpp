/*
 * C linkage and default visibility let dlsym find DmRunProduct by name.
 */
#include "Server/app/ProductProgram.h"

extern "C" __attribute__((visibility("default"))) int DmRunProduct(int argc, char** argv) {
    return DmControl::RunProduct(argc, argv);
}
