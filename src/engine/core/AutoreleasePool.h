// Holds newly created objects until the end of the frame, then lets go of them.
#pragma once

#include <cstddef>
#include <vector>

namespace zen {

class Ref;

// Main thread only (checked in debug builds), like the reference counts it serves.
class AutoreleasePool {
public:
    static AutoreleasePool& shared();

    void add(Ref* object);
    // Releases every object added so far (objects added while draining wait for the next drain).
    void drain();
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

}  // namespace zen
