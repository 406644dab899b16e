// Libraries opened at run time: found functions are callable, and what is missing says which.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/base/SharedLibrary.h"

using zen::SharedLibrary;

// Opens the C library, which a Linux process can load by this name, to call a real function
// through the resolved pointer, then asks for an invented function and an invented library to
// check the error texts.
TEST(SharedLibraryTest, FunctionsAreFoundAndWhatIsMissingIsNamed) {
    SharedLibrary libc("libc.so.6");
    ASSERT_TRUE(libc.isOpen()) << libc.error();
    size_t (*length)(const char*) = nullptr;
    ASSERT_TRUE(libc.resolve("strlen", length));
    EXPECT_EQ(length("zintra"), 6u);
    EXPECT_TRUE(libc.error().empty());

    void (*nothing)() = nullptr;
    EXPECT_FALSE(libc.resolve("zintra_no_such_function", nothing));
    EXPECT_EQ(nothing, nullptr);
    EXPECT_NE(libc.error().find("libc.so.6 has no zintra_no_such_function"), std::string::npos);

    // Resolving from a library that never opened fails too, and the error still names the failed
    // load, not the function.
    SharedLibrary absent("libzintra-not-installed.so.9");
    EXPECT_FALSE(absent.isOpen());
    EXPECT_FALSE(absent.resolve("strlen", length));
    EXPECT_NE(absent.error().find("cannot load libzintra-not-installed.so.9"), std::string::npos)
        << absent.error();
}
