// The disk readiness check before file operations.
#pragma once

namespace files {

enum class DiskCheck { ready = 0, aborted = 1 };
DiskCheck check_disk_ready();

}  // namespace files
