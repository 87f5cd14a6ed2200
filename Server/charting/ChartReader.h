#pragma once

namespace DmData {

// Makes the scene read its chart with Chart::CreateFromXml. Call once at
// start, before a description is read.
void InstallChartReader();

} // namespace DmData
