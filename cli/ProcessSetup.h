#pragma once

namespace cli {

// Process-wide settings of a one-shot report run (the runner and the
// benchmark that measures its phases), applied before anything else starts.
void setUpProcess();

} // namespace cli
