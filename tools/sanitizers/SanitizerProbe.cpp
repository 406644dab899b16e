// Commits one fault on purpose, named on the command line, so the sanitizer tree can show that it
// still reports each kind with the options the tests run under.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Kept out of the optimiser's sight so the fault really happens at run time.
volatile int sink = 0;

int leak() {
    int* lost = new int[16];
    lost[0] = 1;
    sink = lost[0];
    lost = nullptr;
    return 0;
}

int useAfterFree() {
    int* block = new int[4];
    block[0] = 1;
    delete[] block;
    sink = block[sink];
    return 0;
}

int signedOverflow() {
    int big = std::numeric_limits<int>::max() - sink;
    sink = big + 1;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* fault = argc > 1 ? argv[1] : "";
    if (std::strcmp(fault, "leak") == 0) return leak();
    if (std::strcmp(fault, "use-after-free") == 0) return useAfterFree();
    if (std::strcmp(fault, "signed-overflow") == 0) return signedOverflow();
    std::fprintf(stderr, "usage: sanitizer_probe leak|use-after-free|signed-overflow\n");
    return 2;
}
