// The leak suppressions for third-party libraries that the tests use, also
// for this program when a test starts it (as COM does) under the sanitizers.
#include "SanitizerDefaults.inc"
