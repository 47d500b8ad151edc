// For tests that need a file this process cannot open. Root opens anything, because it holds the
// capabilities that override file permissions; dropping them (in a forked child, since it cannot be
// undone) makes permissions apply again, to this process and to any program it then runs.
#pragma once

namespace testsupport {

// Drops CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH from the effective, permitted, inheritable and
// bounding sets. True when file permissions now apply to this process (also true when it never
// had the capabilities); false when they could not be dropped.
bool obeyFilePermissions();

}  // namespace testsupport
