#pragma once

// Permissions that hold in tests run as root too: root reads any folder whatever its mode, so a
// test of a folder that cannot be listed would test nothing there.
namespace verbarium::fixtures {

// For its lifetime, the calling thread (and every thread it starts meanwhile) obeys file
// permissions even as root: the capabilities that let root read and search anything are lowered
// (not given up: they come back afterwards). Does nothing for other users, who obey them anyway.
class ObeyingPermissions {
  public:
    ObeyingPermissions();
    ~ObeyingPermissions();
    ObeyingPermissions(const ObeyingPermissions&) = delete;
    ObeyingPermissions& operator=(const ObeyingPermissions&) = delete;

    // Whether a folder of mode 000 now cannot be listed by this thread.
    bool Holds() const { return mHolds; }

  private:
    bool mLowered = false;
    bool mHolds = false;
    unsigned mSaved[2] = {0, 0};
};

}  // namespace verbarium::fixtures
