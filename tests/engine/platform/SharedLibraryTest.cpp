/*
 * Opens real system libraries by name, looks functions up in them and calls some, then does the
 * same through the SDL and mixer function tables. Failures come back as an empty result plus a
 * message in an optional error string, and the tests check that the message names the library or
 * the function at fault. The tests need libm, SDL and its mixer installed on the machine that runs
 * them.
 */
#include "engine/platform/SharedLibrary.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/MixerApi.h"
#include "engine/platform/SdlApi.h"

namespace {

using eng::SharedLibrary;

TEST(SharedLibrary, ASystemLibraryOpensByItsSonameAndItsFunctionsCanBeCalled) {
    std::string error;
    auto library = SharedLibrary::open("libm.so.6", &error);
    ASSERT_TRUE(library) << error;
    EXPECT_EQ(library->name(), "libm.so.6");
    // The variable's own type says how the symbol will be called; nothing checks it against the
    // library, so the signature here must match the real one.
    double (*cosine)(double) = nullptr;
    ASSERT_TRUE(library->resolve(cosine, "cos", &error)) << error;
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_DOUBLE_EQ(cosine(3.141592653589793), -1.0);

    // A moved library still resolves; the moved-from one says it is not open.
    SharedLibrary moved = std::move(*library);
    EXPECT_NE(moved.symbol("sqrt"), nullptr);
    EXPECT_EQ(library->symbol("sqrt", &error), nullptr);
    EXPECT_NE(error.find("not open"), std::string::npos) << error;
}

TEST(SharedLibrary, WhatCannotBeHadIsAnErrorThatNamesIt) {
    std::string error;
    EXPECT_FALSE(SharedLibrary::open("libskyrace-no-such-library.so.7", &error));
    EXPECT_NE(error.find("libskyrace-no-such-library.so.7: cannot open"), std::string::npos) << error;
    // The file name is that of a library that does exist, so this fails only if the folder is
    // respected and no search by bare name follows.
    EXPECT_FALSE(SharedLibrary::open("/no/such/folder/libm.so.6", &error));
    EXPECT_NE(error.find("/no/such/folder/libm.so.6"), std::string::npos) << error;
    EXPECT_FALSE(SharedLibrary::open("", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(SharedLibrary::open("libskyrace-no-such-library.so.7"));  // no error wanted: still no crash

    auto library = SharedLibrary::open("libm.so.6", &error);
    ASSERT_TRUE(library) << error;
    // Starts as a non-null junk value, so the null check below proves that a failed lookup clears
    // the pointer and does not merely leave it alone.
    void (*missing)() = reinterpret_cast<void (*)()>(1);
    EXPECT_FALSE(library->resolve(missing, "skyrace_no_such_symbol", &error));
    EXPECT_EQ(missing, nullptr);
    EXPECT_NE(error.find("libm.so.6 lacks skyrace_no_such_symbol"), std::string::npos) << error;
    EXPECT_EQ(library->symbol(nullptr, &error), nullptr);
}

// The function tables fill from the installed libraries, and a library that
// is not the one they want (here the maths library) fails naming a function.
TEST(SharedLibrary, TheSdlAndMixerTablesFillFromTheirLibrariesOrSayWhatIsMissing) {
    std::string error;
    const auto sdl = eng::SdlApi::load(eng::SdlApi::kLibrary, &error);
    ASSERT_TRUE(sdl) << error;
    EXPECT_NE(sdl->GetError, nullptr);
    EXPECT_NE(sdl->ConvertAudio, nullptr);
    EXPECT_EQ(sdl->WasInit(SDL_INIT_VIDEO), 0u);  // callable, and loading started nothing
    const auto mix = eng::MixerApi::load(eng::MixerApi::kLibrary, &error);
    ASSERT_TRUE(mix) << error;
    EXPECT_NE(mix->Playing, nullptr);

    // libm opens without trouble, so this failure comes from the function lookup; the missing
    // mixer library further down fails earlier, at opening.
    EXPECT_FALSE(eng::SdlApi::load("libm.so.6", &error));
    EXPECT_NE(error.find("libm.so.6 lacks SDL_"), std::string::npos) << error;
    EXPECT_FALSE(eng::MixerApi::load("libm.so.6", &error));
    EXPECT_NE(error.find("libm.so.6 lacks Mix_"), std::string::npos) << error;
    EXPECT_FALSE(eng::MixerApi::load("libskyrace-no-such-mixer.so.2", &error));
    EXPECT_NE(error.find("libskyrace-no-such-mixer.so.2"), std::string::npos) << error;
}

}  // namespace
