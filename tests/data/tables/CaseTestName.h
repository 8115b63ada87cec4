#pragma once
// The table tests' name for the shared case-name generator.
#include "support/CaseNames.h"

namespace kftest {

using CaseTestName = CaseName;

} // namespace kftest
