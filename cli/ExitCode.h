#pragma once

namespace cli {

// The runner's exit codes, as --help lists them.
enum class ExitCode : int {
    Ok = 0,
    OtherError = 1,
    Usage = 2,
    FilterRefused = 3,
    Database = 4,
    File = 5,
};

} // namespace cli
