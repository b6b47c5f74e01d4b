/*
 * Clears the two override bits from the thread's effective capabilities on construction and puts
 * the saved sets back on destruction. mLowered records that there is something to restore, whereas
 * mHolds is also true for users other than root.
 */
#include "support/FixturesPermissions.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace verbarium::fixtures {

namespace {

constexpr unsigned kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

bool capabilities(__user_cap_data_struct (&data)[2], bool set) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

}  // namespace

ObeyingPermissions::ObeyingPermissions() {
    if (::geteuid() != 0) {
        mHolds = true;
        return;
    }
    __user_cap_data_struct data[2]{};
    if (!capabilities(data, false))
        return;
    mSaved[0] = data[0].effective;
    mSaved[1] = data[1].effective;
    // The permitted set keeps these bits, and that is what allows the destructor to raise them
    // again.
    data[0].effective &= ~kOverrides;
    mLowered = capabilities(data, true);
    mHolds = mLowered;
}

ObeyingPermissions::~ObeyingPermissions() {
    if (!mLowered)
        return;
    __user_cap_data_struct data[2]{};
    if (!capabilities(data, false))
        return;
    data[0].effective = mSaved[0];
    data[1].effective = mSaved[1];
    capabilities(data, true);
}

}  // namespace verbarium::fixtures
