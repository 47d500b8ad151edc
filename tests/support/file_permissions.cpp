/*
 * Strips a root process of two capabilities, first from the bounding set and then, by reading,
 * masking and writing back, from its own sets; any other user returns true at once.
 */
#include "support/file_permissions.h"

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

bool obeyFilePermissions() {
    if (::geteuid() != 0) return true;
    const int dropped[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH};
    for (int cap : dropped) {
        // Failing here only matters to a program run later; the capset below decides for this one.
        ::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0);
    }
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    for (int cap : dropped) {
        // Version 3 spreads each set over two 32-bit words: CAP_DAC_OVERRIDE, number 1, is bit 1
        // of word 0.
        const unsigned bit = 1u << (cap % 32);
        data[cap / 32].effective &= ~bit;
        data[cap / 32].permitted &= ~bit;
        data[cap / 32].inheritable &= ~bit;
    }
    if (::syscall(SYS_capset, &header, data) != 0) return false;
    // This reads 1 if the bounding set still holds the capability, making the result false.
    return ::prctl(PR_CAPBSET_READ, CAP_DAC_OVERRIDE, 0, 0, 0) == 0;
}

}  // namespace testsupport
