// The chart tests' scenes read charts as the application's do.
#include "Server/charting/ChartReader.h"

namespace {

struct Installed {
    Installed() { DmData::InstallChartReader(); }
} installed;

} // namespace
