// A shared library with none of the functions its file name promises: built
// as libSDL2-2.0.so.0 and libSDL2_mixer-2.0.so.0 in folders the program is
// then pointed at (LD_LIBRARY_PATH), to stand for a broken install.
extern "C" {
__attribute__((visibility("default"))) int skyrace_fake_library = 1;
}
