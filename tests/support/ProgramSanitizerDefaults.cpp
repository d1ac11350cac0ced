// The leak suppressions for third-party libraries that the tests use, also
// for every program of a sanitizer build, so that a program that did its job
// exits 0 in scripts and in the tests that start it. Our own code is never
// suppressed: the list names only outside libraries.
#include "SanitizerDefaults.inc"
