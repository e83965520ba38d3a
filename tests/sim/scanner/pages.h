#pragma once
// Pages as the simulated scanner sends them, for the tests that only need
// some pages to go through: small JPEG pictures, each page one grey level
// of its own, so a test can tell them apart.

#include <QSize>

#include "sim/scanner/scanner_sim.h"

namespace sim::scanner {

// Page `pageNo` (from 1) as a JPEG picture of `size`.
Bytes jpegPage(int pageNo, QSize size = QSize(64, 48));

}  // namespace sim::scanner
